/*
 * Serves account and leaderboard requests over HTTP or HTTPS through two listeners, each with its
 * own port, listening thread and request pool. Start checks the TLS settings, builds and binds
 * both listeners, and only then starts their threads; Stop undoes this and also runs from the
 * destructor. A listener copies the request's parameters and hands them to Handle, which picks an
 * endpoint method by path and verb. That method checks its fields before it calls the store, and
 * answers with a JSON Reply. Both listeners share one store, so its methods are called from
 * several threads at once.
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/RequestRules.h"
#include "server/Token.h"

namespace corvane::server {

namespace {

using nlohmann::json;

// dump() throws if a string is not valid UTF-8; during a request that ends in the listener's
// exception handler as a 500.
Reply Json(int status, const json& j) { return {status, j.dump(), "application/json; charset=utf-8"}; }
// Here errcode repeats the HTTP status. Outcomes sent with status 200 use small codes of their
// own, such as 1 for an unknown openid and 2 for one already taken.
Reply Error(int status, const std::string& message) {
    return Json(status, {{"errcode", status}, {"errmsg", message}});
}
Reply BadRequest(const std::string& message) { return Error(400, message); }

// The value of a field; a field sent several times (query and form) must say the same each time.
bool Field(const Params& p, const std::string& name, std::string& out, std::string& problem) {
    // An absent field also returns true and leaves `out` empty, so the caller has to decide
    // whether empty is allowed. Sending pid=a twice passes; pid=a with pid=b fails.
    out.clear();
    auto [lo, hi] = p.equal_range(name);
    bool seen = false;
    for (auto it = lo; it != hi; ++it) {
        if (seen && it->second != out) {
            problem = name + " is given twice with different values";
            return false;
        }
        out = it->second;
        seen = true;
    }
    return true;
}

// Unix time in milliseconds, used for registrations and saves. Score updates take NowUs instead,
// and the two must not be mixed.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole seconds only: 1500 ms gives "1970-01-01 00:00:01". gmtime_r fills a local struct, where
// gmtime would share one buffer between request threads.
std::string UtcText(int64_t ms) {
    const std::time_t t = std::time_t(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Reads the named text fields, stopping at the first problem.
struct Fields {
    const Params& p;
    // Empty means no problem so far. Once set it stays, and every later Text call returns false
    // without reading its field, so the first message is the one reported.
    std::string problem;
    bool Text(const char* name, std::string& out, size_t max, bool required) {
        if (!problem.empty()) return false;
        if (!Field(p, name, out, problem)) return false;
        problem = CheckText(name, out, max, required);
        return problem.empty();
    }
};

}  // namespace

GameServer::GameServer(GameStore& store, ServerConfig config) : store_(store), config_(std::move(config)) {}

// A std::thread destroyed while still joinable ends the process, so the threads have to be joined
// here if nobody called Stop.
GameServer::~GameServer() { Stop(); }

bool GameServer::IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Every verb but POST counts as a read, including HEAD, which httplib routes to the Get handlers.
// A known path with the wrong verb falls through to the 404.
Reply GameServer::Handle(std::string_view method, std::string_view path, const Params& params) {
    const bool post = method == "POST";
    if (path == "/get_pid_by_openid" && !post) return PidByOpenid(params);
    if (path == "/guest_login" && !post) return GuestLogin(params);
    if (path == "/guest_register" && !post) return GuestRegister(params);
    if (path == "/bind_openid" && !post) return BindOpenid(params);
    if (path == "/save_data" && post) return SaveData(params);
    if (path == "/getLeardBoard" && !post) return LeardBoard(params);
    if (path == "/GetUserInfoByCount" && !post) return UserInfoByCount(params);
    if (path == "/updateLeardBoard" && post) return UpdateLeardBoard(params);
    return Error(404, "no such endpoint");
}

Reply GameServer::PidByOpenid(const Params& p) {
    Fields f{p};
    std::string openid;
    if (!f.Text("openid", openid, Limits::kOpenid, true)) return BadRequest(f.problem);
    // An unknown openid is a normal answer, not an HTTP error: status 200, an empty pid and
    // errcode 1.
    if (auto pid = store_.PidByOpenid(openid)) return Json(200, {{"pid", *pid}, {"errcode", 0}, {"errmsg", ""}});
    return Json(200, {{"pid", ""}, {"errcode", 1}, {"errmsg", "no account for this openid"}});
}

Reply GameServer::GuestLogin(const Params& p) {
    Fields f{p};
    std::string pid;
    if (!f.Text("pid", pid, Limits::kPid, true)) return BadRequest(f.problem);
    auto account = store_.Account(pid);
    if (!account) return Error(404, "no such pid");
    // Neither the stored save nor the openid leaves the server: a pid is no credential.
    return Json(200, {{"pid", account->pid},
                      {"openid", ""},
                      {"uname", account->uname},
                      {"register_time", UtcText(account->registerMs)},
                      {"platform", account->platform},
                      {"data", "{}"}});
}

Reply GameServer::GuestRegister(const Params& p) {
    Fields f{p};
    std::string uname, openid, platform;
    if (!f.Text("uname", uname, Limits::kUname, false) || !f.Text("openid", openid, Limits::kOpenid, true) ||
        !f.Text("platform", platform, Limits::kPlatform, false))
        return BadRequest(f.problem);
    // The pid is drawn before it is known whether the openid is free. There is no lookup first:
    // RegisterGuest itself reports a taken openid, and the new pid is then dropped.
    AccountRecord account{RandomToken("p", 24), openid, uname, platform, NowMs()};
    if (!store_.RegisterGuest(account))
        return Json(200, {{"pid", ""}, {"errcode", 2}, {"errmsg", "this openid already has an account"}});
    return Json(200, {{"pid", account.pid}, {"errcode", 0}, {"errmsg", ""}});
}

Reply GameServer::BindOpenid(const Params& p) {
    Fields f{p};
    std::string openid, pid;
    if (!f.Text("openid", openid, Limits::kOpenid, true) || !f.Text("pid", pid, Limits::kPid, true))
        return BadRequest(f.problem);
    // There is no default case, so a compiler can warn when an outcome is added but not handled;
    // the 500 below catches a value outside the list.
    switch (store_.Bind(pid, openid)) {
        case BindOutcome::Bound: return Json(200, {{"errcode", 0}, {"errmsg", "bound"}});
        case BindOutcome::NoSuchPid: return Error(404, "no such pid");
        case BindOutcome::PidBoundElsewhere: return Error(409, "this pid is bound to another openid");
        case BindOutcome::OpenidBoundElsewhere: return Error(409, "this openid is bound to another pid");
    }
    return Error(500, "unknown binding outcome");
}

Reply GameServer::SaveData(const Params& p) {
    Fields f{p};
    std::string pid, uname, openid, platform, data;
    if (!f.Text("pid", pid, Limits::kPid, true) || !f.Text("uname", uname, Limits::kUname, false) ||
        !f.Text("openid", openid, Limits::kOpenid, false) || !f.Text("platform", platform, Limits::kPlatform, false))
        return BadRequest(f.problem);
    std::string problem;
    // Read with Field, not Text, because CheckSaveData applies its own rules to the save. Its
    // message goes out as 413 if the data exceeds the size limit and as 400 otherwise.
    if (!Field(p, "data", data, problem)) return BadRequest(problem);
    if (auto bad = CheckSaveData(data); !bad.empty()) return Error(data.size() > Limits::kSaveData ? 413 : 400, bad);
    // The openid may be empty in the request, yet it is passed on as it came; the store judges
    // whether it fits the pid.
    switch (store_.StoreSave(pid, openid, uname, platform, data, NowMs())) {
        case SaveOutcome::Stored: return Json(200, {{"errcode", 0}, {"errmsg", "saved"}});
        case SaveOutcome::NoSuchPid: return Error(404, "no such pid");
        case SaveOutcome::OpenidMismatch: return Error(403, "pid and openid do not match");
    }
    return Error(500, "unknown save outcome");
}

Reply GameServer::LeardBoard(const Params& p) {
    std::string beginText, countText, problem;
    if (!Field(p, "begin", beginText, problem) || !Field(p, "count", countText, problem)) return BadRequest(problem);
    const auto begin = ParseBoundedInt(beginText, 0, Limits::kMaxBegin);
    if (!begin) return BadRequest("begin must be a whole number from 0 to " + std::to_string(Limits::kMaxBegin));
    const auto count = ParseBoundedInt(countText, 1, Limits::kMaxRows);
    if (!count) return BadRequest("count must be a whole number from 1 to " + std::to_string(Limits::kMaxRows));
    // Starts as an explicit array so that an empty board is sent as [] and not as null.
    json rows = json::array();
    // The "Pid" sent to clients is filled from the row's rowId.
    for (const auto& r : store_.Board(*begin, *count))
        rows.push_back({{"Pid", r.rowId}, {"Name", r.name}, {"Count", r.count}, {"Head", r.head}});
    return Json(200, rows);
}

Reply GameServer::UserInfoByCount(const Params& p) {
    Fields f{p};
    std::string pid, countText;
    if (!f.Text("pid", pid, Limits::kPid, true)) return BadRequest(f.problem);
    std::string problem;
    if (!Field(p, "count", countText, problem)) return BadRequest(problem);
    // The upper bound is INT32_MAX, and the message below spells that number out, so the two must
    // change together.
    const auto count = ParseBoundedInt(countText, 0, INT32_MAX);
    if (!count) return BadRequest("count must be a whole number from 0 to 2147483647");
    auto row = store_.JustAhead(*count, pid);
    if (!row) return Error(404, "nobody at or above this score");
    return Json(200, {{"Name", row->name}, {"Head", row->head}});
}

Reply GameServer::UpdateLeardBoard(const Params& p) {
    Fields f{p};
    std::string pid, countText, name, head;
    if (!f.Text("pid", pid, Limits::kPid, true) || !f.Text("name", name, Limits::kName, false))
        return BadRequest(f.problem);
    std::string problem;
    // These two skip Fields::Text: count is checked by ParseBoundedInt and head by CheckHead.
    if (!Field(p, "count", countText, problem) || !Field(p, "head", head, problem)) return BadRequest(problem);
    const auto count = ParseBoundedInt(countText, 0, INT32_MAX);
    if (!count) return BadRequest("count must be a whole number from 0 to 2147483647");
    if (auto bad = CheckHead(head); !bad.empty()) return BadRequest(bad);
    // Each call passes a fresh "r" token and a time in microseconds, whether or not the player
    // already has a score.
    if (store_.UpdateScore(pid, name, head, *count, RandomToken("r", 16), NowUs()) == ScoreOutcome::NoSuchPid)
        return Error(404, "no such pid");
    return Json(200, {{"errcode", 0}, {"errmsg", "updated"}});
}

// Builds one configured listener without binding it. `rankService` selects which path list is
// registered, so each port answers only its own endpoints although Handle knows them all.
std::unique_ptr<httplib::Server> GameServer::MakeListener(bool rankService) {
    std::unique_ptr<httplib::Server> s;
    if (tls()) {
        auto ssl = std::make_unique<httplib::SSLServer>(config_.tlsCert.c_str(), config_.tlsKey.c_str());
        // The certificate and key are loaded by the constructor, which does not throw on failure.
        // Checking here stops Start before a port is bound.
        if (!ssl->is_valid()) throw std::runtime_error("cannot load the TLS certificate or key");
        s = std::move(ssl);
    } else {
        s = std::make_unique<httplib::Server>();
    }
    // Zero or less means 8. The number is per listener, so the default gives 16 request threads in
    // all. The lambda copies it because the local is gone when httplib calls it; httplib owns the
    // pool returned.
    const int threads = config_.threads > 0 ? config_.threads : 8;
    s->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    s->set_payload_max_length(Limits::kBody);
    s->set_read_timeout(10, 0);
    s->set_write_timeout(10, 0);
    s->set_keep_alive_timeout(5);
    s->set_tcp_nodelay(true);  // a reply's head and body go out at once, not 40 ms apart
    s->set_keep_alive_max_count(10000);  // a client keeps its connection (and its request thread)
    // Captures `this`, so the listeners must not outlive the GameServer.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Params params(req.params.begin(), req.params.end());
        Reply r = Handle(req.method, req.path, params);
        res.status = r.status;
        res.set_content(r.body, r.contentType.c_str());
    };
    if (rankService) {
        // Both verbs are registered for each path, so a wrong verb still reaches Handle and gets
        // its JSON 404.
        for (const char* path : kRankPaths) {
            s->Get(path, handler);
            s->Post(path, handler);
        }
    } else {
        for (const char* path : kAccountPaths) {
            s->Get(path, handler);
            s->Post(path, handler);
        }
    }
    // The exception is rethrown only to read its message, which goes to stderr; the client is told
    // no more than "internal error".
    s->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown failure";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "corvane-server: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), what.c_str());
        res.status = 500;
        res.set_content(json{{"errcode", 500}, {"errmsg", "internal error"}}.dump(), "application/json; charset=utf-8");
    });
    // httplib calls this for error statuses, including those set by the endpoints. Replies that
    // already have a body are left alone; bare ones get JSON, so an oversized request reads
    // "request too large" and an unregistered path "refused".
    s->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(json{{"errcode", res.status}, {"errmsg", res.status == 413 ? "request too large" : "refused"}}.dump(),
                        "application/json; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    }));
    return s;
}

// Settings are checked before anything is created, and both ports are bound before either thread
// starts, so a failure on the second port leaves no thread running. Failures are thrown as
// std::runtime_error.
void GameServer::Start() {
    if (tls() == false && !config_.tlsKey.empty()) throw std::runtime_error("--tls-key given without --tls-cert");
    if (tls() && config_.tlsKey.empty()) throw std::runtime_error("--tls-cert given without --tls-key");
    if (!tls() && !IsLoopback(config_.host) && !config_.allowPlainHttp)
        throw std::runtime_error("plain HTTP is served on loopback only: give --tls-cert and --tls-key for " +
                                 config_.host);
    account_ = MakeListener(false);
    rank_ = MakeListener(true);
    auto bind = [&](httplib::Server& s, int port, const char* what) {
        // Port 0 asks the system for a free port, and the number it chose is returned; a fixed
        // port returns itself, or -1 if it cannot be bound.
        const int got = port == 0 ? s.bind_to_any_port(config_.host) : (s.bind_to_port(config_.host, port) ? port : -1);
        if (got <= 0)
            throw std::runtime_error(std::string("cannot listen on ") + config_.host + ":" + std::to_string(port) +
                                     " for the " + what);
        return got;
    };
    accountPort_ = bind(*account_, config_.accountPort, "account service");
    rankPort_ = bind(*rank_, config_.rankPort, "leaderboard service");
    // listen_after_bind blocks until the listener is stopped, so each one needs its own thread.
    accountThread_ = std::thread([this] { account_->listen_after_bind(); });
    rankThread_ = std::thread([this] { rank_->listen_after_bind(); });
}

// The order matters: stop() makes the listening calls return, join waits for that, and only then
// are the listeners destroyed, as the threads use them until they end. A second call finds null
// pointers and threads already joined, and does nothing.
void GameServer::Stop() {
    if (account_) account_->stop();
    if (rank_) rank_->stop();
    if (accountThread_.joinable()) accountThread_.join();
    if (rankThread_.joinable()) rankThread_.join();
    account_.reset();
    rank_.reset();
}

}  // namespace corvane::server
