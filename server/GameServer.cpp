/*
 * Answers the account, leaderboard and web ports over one GameStore. HttpService calls the
 * functions registered in Start; Serve picks out the service's paths, decodes query and form into
 * one set of fields, and Handle passes them to the endpoint. Endpoints check their fields, and
 * writes must also get past RefuseWrite before they change the store. Leaderboard pages are cached
 * under boardMu_, with a generation number that each stored score raises. ServeQuick answers what
 * needs no store access, including cached pages.
 */
#include "server/GameServer.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/RequestRules.h"
#include "server/ScoreCeiling.h"
#include "server/StaticSite.h"
#include "server/Token.h"

namespace corvane::server {

namespace {

using nlohmann::json;

Reply Json(int status, const json& j) { return {status, j.dump(), "application/json; charset=utf-8"}; }
// The HTTP status is repeated as errcode. Answers that are expected outcomes, such as an unknown
// openid, use status 200 with small codes of their own.
Reply Error(int status, const std::string& message) {
    return Json(status, {{"errcode", status}, {"errmsg", message}});
}
Reply BadRequest(const std::string& message) { return Error(400, message); }

// The value of a field; a field sent several times (query and form) must say the same each time.
bool Field(const Params& p, const std::string& name, std::string& out, std::string& problem) {
    // Cleared first, so a missing field reads as empty and callers cannot tell the two apart.
    out.clear();
    auto [lo, hi] = p.equal_range(name);
    bool seen = false;
    for (auto it = lo; it != hi; ++it) {
        // `seen` is needed because the first value always differs from the cleared `out` unless it
        // is empty. Query "pid=a" with body "pid=b" is a problem; "a" in both is fine.
        if (seen && it->second != out) {
            problem = name + " is given twice with different values";
            return false;
        }
        out = it->second;
        seen = true;
    }
    return true;
}

// Wall-clock time, for stored dates and sign-in proofs. Cache ages use SteadyMs, which does not
// jump when the system clock is set.
int64_t SystemMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
// Goes with a score into the store. It does not pass through config_.clock, so a substituted clock
// has no effect on it.
int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Drops the milliseconds and formats in UTC whatever the machine's time zone: 1700000000000
// becomes "2023-11-14 22:13:20".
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
    std::string problem;
    bool Text(const char* name, std::string& out, size_t max, bool required) {
        // Once a problem is set, later calls fail without touching it, so the reply names the
        // first bad field. Handlers chain the calls with || and return `problem` as a 400.
        if (!problem.empty()) return false;
        if (!Field(p, name, out, problem)) return false;
        problem = CheckText(name, out, max, required);
        return problem.empty();
    }
};

}  // namespace


// credentials_ and writes_ are built from config_, not from the parameter, which has been moved
// from. Members are initialised in the order the class declares them, so config_ must be declared
// before both.
GameServer::GameServer(GameStore& store, ServerConfig config)
    : store_(store),
      config_(std::move(config)),
      credentials_(config_.accountKey, config_.signinKey),
      writes_(config_.writesPerMinute) {
    // A negative maxScore asks for the ceiling to be computed from the default tables; zero or
    // more is taken as given.
    if (config_.maxScore < 0) config_.maxScore = ScoreCeiling::FromTables(ScoreCeiling::DefaultTablesDir());
}

// The registered handlers capture `this`, so the HTTP service is stopped before the members they
// use are destroyed.
GameServer::~GameServer() { Stop(); }

// Compares the text only; no name is resolved. Start uses it to decide whether plain HTTP may be
// served, AddCrossOrigin to accept the other loopback names.
bool GameServer::IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// config_.clock, when set, replaces the system time for proofs, write limits, registrations and
// saves.
int64_t GameServer::NowMs() const { return config_.clock ? config_.clock() : SystemMs(); }

// A known path with the wrong method also ends in the 404 at the bottom. It accepts the paths of
// both services, so keeping them apart is left to Serve.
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

// False with an empty `problem` means no valid proof: a missing one and a wrong one are treated
// alike, and the request goes on as unproven. Callers must test `problem` separately, since only
// contradictory fields fill it.
bool GameServer::ProofGiven(const Params& p, const std::string& openid, std::string& problem) {
    std::string proof;
    if (!Field(p, "proof", proof, problem)) return false;
    if (proof.empty()) return false;
    return credentials_.ProofValid(openid, proof, NowMs() / 1000);
}

// Returns the account's secret, or an empty text when none is to be given. The first valid proof
// on an unproven account sets a new salt, which ends the secret used before; an account without a
// salt gets its first one; a proven account asked for without a proof gets nothing.
std::string GameServer::SecretToHand(const AccountRecord& account, bool proof) {
    std::optional<std::string> salt = account.salt;
    if (proof && !account.proven)
        salt = store_.ResaltAccount(account.pid, RandomToken("", 32), true);
    else if (account.salt.empty())
        salt = store_.ResaltAccount(account.pid, RandomToken("", 32), false);
    else if (account.proven && !proof)
        return {};
    // The salt the store returned is used, not the one generated above, so the secret matches what
    // the store holds. Without a salt the result is empty, and callers then leave "secret" out of
    // the reply.
    if (!salt || salt->empty()) return {};
    return credentials_.SecretFor(account.pid, *salt);
}

Reply GameServer::PidByOpenid(const Params& p) {
    Fields f{p};
    std::string openid;
    if (!f.Text("openid", openid, Limits::kOpenid, true)) return BadRequest(f.problem);
    std::string problem;
    const bool proof = ProofGiven(p, openid, problem);
    if (!problem.empty()) return BadRequest(problem);
    if (auto account = store_.AccountByOpenid(openid)) {
        json reply = {{"pid", account->pid}, {"errcode", 0}, {"errmsg", ""}};
        if (auto secret = SecretToHand(*account, proof); !secret.empty()) reply["secret"] = secret;
        return Json(200, reply);
    }
    // Not knowing an openid is an ordinary answer here, status 200 with errcode 1, unlike the 404
    // for an unknown pid elsewhere.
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
    std::string problem;
    const bool proof = ProofGiven(p, openid, problem);
    if (!problem.empty()) return BadRequest(problem);
    // A new account gets its salt at once, so it has a secret from the start, and it begins as
    // proven when the request carried a valid proof.
    AccountRecord account{RandomToken("p", 24), openid, uname, platform, NowMs(), RandomToken("", 32), proof};
    // The store decides whether the openid is taken, in the same call that adds the account.
    // Looking it up beforehand would leave a gap for two registrations at once.
    if (!store_.RegisterGuest(account))
        return Json(200, {{"pid", ""}, {"errcode", 2}, {"errmsg", "this openid already has an account"}});
    return Json(200, {{"pid", account.pid}, {"errcode", 0}, {"errmsg", ""}, {"secret", SecretOf(account)}});
}

Reply GameServer::BindOpenid(const Params& p) {
    Fields f{p};
    std::string openid, pid;
    if (!f.Text("openid", openid, Limits::kOpenid, true) || !f.Text("pid", pid, Limits::kPid, true))
        return BadRequest(f.problem);
    std::string problem;
    const bool proof = ProofGiven(p, openid, problem);
    if (!problem.empty()) return BadRequest(problem);
    switch (store_.Bind(pid, openid)) {
        case BindOutcome::Bound: {
            json reply = {{"errcode", 0}, {"errmsg", "bound"}};
            // Read again after binding, so that the secret is made from the account as it is now.
            if (auto account = store_.Account(pid))
                if (auto secret = SecretToHand(*account, proof); !secret.empty()) reply["secret"] = secret;
            return Json(200, reply);
        }
        case BindOutcome::NoSuchPid: return Error(404, "no such pid");
        case BindOutcome::PidBoundElsewhere: return Error(409, "this pid is bound to another openid");
        case BindOutcome::OpenidBoundElsewhere: return Error(409, "this openid is bound to another pid");
    }
    // Reached only if the store returns a value the switch does not list.
    return Error(500, "unknown binding outcome");
}

// Null means the write may go on; otherwise the result is the reply to send. SaveData and
// UpdateLeardBoard call it before they change the store.
std::unique_ptr<Reply> GameServer::RefuseWrite(const Params& p, const std::string& pid) {
    std::string secret, problem;
    if (!Field(p, "secret", secret, problem)) return std::make_unique<Reply>(BadRequest(problem));
    // Too long to be right, so it is turned away before the store is asked for the account.
    if (secret.size() > Limits::kSecret) return std::make_unique<Reply>(Error(403, "wrong secret"));
    const auto account = store_.Account(pid);
    if (!account) return std::make_unique<Reply>(Error(404, "no such pid"));
    if (!credentials_.Matches(secret, account->pid, account->salt))
        return std::make_unique<Reply>(Error(403, secret.empty() ? "this write needs the player's secret" : "wrong secret"));
    int retryAfter = 0;
    // Taken last, so requests with a wrong secret do not use up the player's allowance. The 429
    // carries the wait in Retry-After.
    if (!writes_.Take(pid, NowMs(), retryAfter)) {
        auto r = std::make_unique<Reply>(Error(429, "too many writes for this player"));
        r->headers.emplace_back("Retry-After", std::to_string(retryAfter));
        return r;
    }
    return nullptr;
}

Reply GameServer::SaveData(const Params& p) {
    Fields f{p};
    std::string pid, uname, openid, platform, data;
    if (!f.Text("pid", pid, Limits::kPid, true) || !f.Text("uname", uname, Limits::kUname, false) ||
        !f.Text("openid", openid, Limits::kOpenid, false) || !f.Text("platform", platform, Limits::kPlatform, false))
        return BadRequest(f.problem);
    std::string problem;
    // Read without the length check of Fields::Text, because CheckSaveData judges it below and an
    // oversized save gets its own status, 413.
    if (!Field(p, "data", data, problem)) return BadRequest(problem);
    // Comes before the save is examined, so a malformed save from the right player still counts
    // against the write limit.
    if (auto refused = RefuseWrite(p, pid)) return std::move(*refused);
    if (auto bad = CheckSaveData(data); !bad.empty()) return Error(data.size() > Limits::kSaveData ? 413 : 400, bad);
    switch (store_.StoreSave(pid, openid, uname, platform, data, NowMs(), config_.keepVersions)) {
        case SaveOutcome::Stored: return Json(200, {{"errcode", 0}, {"errmsg", "saved"}});
        case SaveOutcome::NoSuchPid: return Error(404, "no such pid");
        case SaveOutcome::OpenidMismatch: return Error(403, "pid and openid do not match");
    }
    return Error(500, "unknown save outcome");
}

// Gives the current generation even when no page is found, so that LeardBoard can tell later
// whether the board changed while it was reading.
std::optional<Reply> GameServer::CachedBoardPage(int begin, int count, uint64_t* generation) {
    std::lock_guard<std::mutex> lock(boardMu_);
    if (generation) *generation = boardGeneration_;
    auto it = boardPages_.find({begin, count});
    // A page must be from the current generation and younger than boardCacheMs. With boardCacheMs
    // at 0 the age is never below it, so the cache is off.
    if (it == boardPages_.end() || it->second.generation != boardGeneration_ ||
        SteadyMs() - it->second.madeMs >= config_.boardCacheMs)
        return std::nullopt;
    return Reply{200, it->second.body, "application/json; charset=utf-8"};
}

Reply GameServer::LeardBoard(const Params& p) {
    std::string beginText, countText, problem;
    if (!Field(p, "begin", beginText, problem) || !Field(p, "count", countText, problem)) return BadRequest(problem);
    const auto begin = ParseBoundedInt(beginText, 0, Limits::kMaxBegin);
    if (!begin) return BadRequest("begin must be a whole number from 0 to " + std::to_string(Limits::kMaxBegin));
    const auto count = ParseBoundedInt(countText, 1, Limits::kMaxRows);
    if (!count) return BadRequest("count must be a whole number from 1 to " + std::to_string(Limits::kMaxRows));
    uint64_t generation = 0;
    if (auto cached = CachedBoardPage(*begin, *count, &generation)) return std::move(*cached);
    // Taken before the store is read, so the age of a page counts from when its query began, not
    // from when it was stored.
    const int64_t now = SteadyMs();
    json rows = json::array();
    // The store is read without holding boardMu_, so a slow query does not block requests that can
    // be answered from the cache.
    for (const auto& r : store_.Board(*begin, *count))
        rows.push_back({{"Pid", r.rowId}, {"Name", r.name}, {"Count", r.count}, {"Head", r.head}});
    Reply reply = Json(200, rows);
    std::lock_guard<std::mutex> lock(boardMu_);
    // If a score was stored since the generation was read, the rows may be out of date: they still
    // go to this caller but are not cached. If it was read as 7 and is now 8, the page is dropped.
    if (generation == boardGeneration_ && config_.boardCacheMs > 0) {
        // When the cache is full it is emptied as a whole, which bounds it without tracking which
        // pages are in use.
        if (boardPages_.size() >= kBoardCacheEntries) boardPages_.clear();
        boardPages_[{*begin, *count}] = CachedPage{generation, now, reply.body};
    }
    return reply;
}

Reply GameServer::UserInfoByCount(const Params& p) {
    Fields f{p};
    std::string pid, countText;
    if (!f.Text("pid", pid, Limits::kPid, true)) return BadRequest(f.problem);
    std::string problem;
    if (!Field(p, "count", countText, problem)) return BadRequest(problem);
    // The same upper bound as when a score is written, so any score that can be stored can also be
    // asked about.
    const auto count = ParseBoundedInt(countText, 0, INT32_MAX);
    if (!count) return BadRequest("count must be a whole number from 0 to 2147483647");
    auto row = store_.JustAhead(*count, pid);
    if (!row) return Error(404, "nobody at or above this score");
    return Json(200, {{"Name", row->name}, {"Head", row->head}});
}

// The field checks come before RefuseWrite, so a request with a bad count or head costs the player
// none of the allowed writes.
Reply GameServer::UpdateLeardBoard(const Params& p) {
    Fields f{p};
    std::string pid, countText, name, head;
    if (!f.Text("pid", pid, Limits::kPid, true) || !f.Text("name", name, Limits::kName, false))
        return BadRequest(f.problem);
    std::string problem;
    if (!Field(p, "count", countText, problem) || !Field(p, "head", head, problem)) return BadRequest(problem);
    const auto count = ParseBoundedInt(countText, 0, INT32_MAX);
    if (!count) return BadRequest("count must be a whole number from 0 to 2147483647");
    if (*count > config_.maxScore)
        return BadRequest("count is above the highest score a player can reach (" + std::to_string(config_.maxScore) + ")");
    if (auto bad = CheckHead(head, config_.testHeads); !bad.empty()) return BadRequest(bad);
    if (auto refused = RefuseWrite(p, pid)) return std::move(*refused);
    switch (store_.UpdateScore(pid, name, head, *count, RandomToken("r", 16), NowUs())) {
        case ScoreOutcome::Stored: {
            std::lock_guard<std::mutex> lock(boardMu_);
            // Both steps are needed: clearing drops the pages already stored, and the new
            // generation stops a reader that began earlier from storing its old rows afterwards.
            ++boardGeneration_;
            boardPages_.clear();
            return Json(200, {{"errcode", 0}, {"errmsg", "updated"}});
        }
        // The board has not changed, so the cached pages stay in use.
        case ScoreOutcome::Unchanged: return Json(200, {{"errcode", 0}, {"errmsg", "not above the best score"}});
        case ScoreOutcome::NoSuchPid: return Error(404, "no such pid");
    }
    return Error(500, "unknown score outcome");
}

// --- the HTTP side ---------------------------------------------------------------------------------------

void GameServer::AddCrossOrigin(const HttpRequestView& req, HttpReply& reply) const {
    if (req.origin.empty()) return;
    bool allowed = false;
    for (const auto& o : config_.allowOrigins) allowed = allowed || o == req.origin;
    // Zero until Start has opened the web port, and it stays zero without a site; then only the
    // configured origins are allowed.
    const int webPort = webPort_.load();
    if (!allowed && webPort > 0) {
        // Our own pages: the web port on the address we serve (under any of its names on loopback, and
        // any address of this machine when serving on all of them).
        const std::string scheme = tls() ? "https://" : "http://";
        const std::string port = ":" + std::to_string(webPort);
        const bool everywhere = config_.host == "0.0.0.0" || config_.host == "::";
        if (everywhere)
            allowed = req.origin.starts_with(scheme) && req.origin.ends_with(port) &&
                      req.origin.size() > scheme.size() + port.size();
        else
            allowed = req.origin == scheme + config_.host + port ||
                      (IsLoopback(config_.host) &&
                       (req.origin == scheme + "localhost" + port || req.origin == scheme + "127.0.0.1" + port));
    }
    if (!allowed) return;
    // The caller's origin is echoed instead of a wildcard, so the reply differs by origin, and
    // Vary tells caches not to reuse it for another.
    reply.headers.emplace_back("Access-Control-Allow-Origin", req.origin);
    reply.headers.emplace_back("Vary", "Origin");
}

// Gives an answer only when no store access is needed: OPTIONS, the health check and leaderboard
// pages still in the cache. nullopt leaves the request to Serve.
std::optional<HttpReply> GameServer::ServeQuick(bool rankService, const HttpRequestView& req) {
    std::optional<HttpReply> reply;
    if (req.method == "OPTIONS" || (req.path == kHealthPath && req.method == "GET")) {
        reply = Serve(rankService, req);
        return reply;
    }
    if (!rankService || req.method != "GET" || req.path != "/getLeardBoard") return std::nullopt;
    Params params;
    std::string beginText, countText, problem;
    // Bad fields are not reported here; they give nullopt, so the error wording stays in Serve and
    // LeardBoard alone.
    if (!FormDecoder::Decode(req.query, params) || !Field(params, "begin", beginText, problem) ||
        !Field(params, "count", countText, problem))
        return std::nullopt;
    const auto begin = ParseBoundedInt(beginText, 0, Limits::kMaxBegin);
    const auto count = ParseBoundedInt(countText, 1, Limits::kMaxRows);
    if (!begin || !count) return std::nullopt;
    // No generation is asked for, because nothing is stored from here.
    reply = CachedBoardPage(*begin, *count, nullptr);
    // Cached pages hold only the body, since the cross-origin headers depend on who is asking.
    if (reply) AddCrossOrigin(req, *reply);
    return reply;
}

// OPTIONS is answered before the path is looked at. For the rest the first failing test decides:
// unknown path 404, broken encoding 400, then other methods 405, so a PUT to an unknown path gets
// 404.
HttpReply GameServer::Serve(bool rankService, const HttpRequestView& req) {
    HttpReply reply;
    if (req.method == "OPTIONS") {
        reply = HttpReply{204, "", "text/plain"};
        reply.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST");
        reply.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
        reply.headers.emplace_back("Access-Control-Max-Age", "600");
    } else if (req.path == kHealthPath && req.method == "GET") {
        reply = Json(200, {{"status", "ok"}, {"service", rankService ? "leaderboard" : "account"}});
    } else {
        bool known = false;
        // Each service accepts only its own list. Without this test the account port would answer
        // leaderboard paths too, because Handle knows both.
        if (rankService)
            for (const char* path : kRankPaths) known = known || req.path == path;
        else
            for (const char* path : kAccountPaths) known = known || req.path == path;
        Params params;
        // A missing content type counts as a form. A body of another type is not decoded, so its
        // fields can come from the query only.
        const bool formBody = req.contentType.empty() || req.contentType.starts_with("application/x-www-form-urlencoded");
        if (!known) {
            reply = Error(404, "no such endpoint");
        } else if (!FormDecoder::Decode(req.query, params) || (formBody && !FormDecoder::Decode(req.body, params))) {
            reply = BadRequest("a field is not URL-encoded properly");
        } else if (req.method != "GET" && req.method != "POST") {
            reply = Error(405, "only GET and POST");
        } else {
            reply = Handle(req.method, req.path, params);
        }
    }
    // Applied to errors as well, so that a page on an allowed origin can read why its request
    // failed.
    AddCrossOrigin(req, reply);
    return reply;
}

// 0 is the account service, 1 the leaderboard and -1 neither, in which case the web port treats
// the path as a file of the site.
int GameServer::ServiceOf(std::string_view path) {
    for (const char* p : kAccountPaths)
        if (path == p) return 0;
    for (const char* p : kRankPaths)
        if (path == p) return 1;
    return -1;
}

// Needs site_, which holds because the web handlers are registered only after Start has created
// it.
HttpReply GameServer::WebHealth() const {
    if (!site_->HasFrontPage()) return Json(503, {{"status", "no front page"}, {"service", "web"}});
    return Json(200, {{"status", "ok"}, {"service", "web"}});
}

HttpReply GameServer::ServeWeb(const HttpRequestView& req) {
    // Tested first because both services answer the health path as well, and here the reply must
    // be about the site.
    if (req.path == kHealthPath && req.method == "GET") return WebHealth();
    const int service = ServiceOf(req.path);
    if (service < 0) return site_->Serve(req);
    // The web port also carries the endpoints of both services, so pages can call them without
    // leaving their own origin.
    return Serve(service == 1, req);
}

std::optional<HttpReply> GameServer::ServeWebQuick(const HttpRequestView& req) {
    if (req.path == kHealthPath && req.method == "GET") return WebHealth();
    const int service = ServiceOf(req.path);
    // Files of the site are left to ServeWeb.
    if (service < 0) return std::nullopt;
    return ServeQuick(service == 1, req);
}

void GameServer::Start() {
    // The three settings checks throw before a site or a port is set up, so a refused
    // configuration leaves nothing running.
    if (tls() == false && !config_.tlsKey.empty()) throw std::runtime_error("--tls-key given without --tls-cert");
    if (tls() && config_.tlsKey.empty()) throw std::runtime_error("--tls-cert given without --tls-key");
    if (!tls() && !IsLoopback(config_.host) && !config_.allowPlainHttp)
        throw std::runtime_error("plain HTTP is served on loopback only: give --tls-cert and --tls-key for " +
                                 config_.host);
    // The order matters: BoundPort below is asked by position, 0 for account, 1 for leaderboard
    // and 2 for web. Each port has a full handler and a quick one.
    std::vector<HttpService::Port> ports = {
        {"account", config_.accountPort, [this](const HttpRequestView& r) { return Serve(false, r); },
         [this](const HttpRequestView& r) { return ServeQuick(false, r); }},
        {"leaderboard", config_.rankPort, [this](const HttpRequestView& r) { return Serve(true, r); },
         [this](const HttpRequestView& r) { return ServeQuick(true, r); }}};
    if (!config_.webDir.empty()) {
        site_ = std::make_unique<StaticSite>(config_.webDir);
        ports.push_back({"web", config_.webPort, [this](const HttpRequestView& r) { return ServeWeb(r); },
                         [this](const HttpRequestView& r) { return ServeWebQuick(r); }});
    }
    HttpLimits limits = config_.limits;
    // Overrides any body limit in config_.limits, so the size accepted always follows the request
    // rules.
    limits.body = Limits::kBody;
    http_ = std::make_unique<HttpService>(config_.host, std::move(ports), limits, config_.tlsCert,
                                          config_.tlsKey, config_.ioThreads, config_.threads, config_.requestLog);
    http_->Start();
    accountPort_ = http_->BoundPort(0);
    rankPort_ = http_->BoundPort(1);
    // Position 2 exists only when a web directory was given. The port is set after the service has
    // started, so a very early request may still see zero in AddCrossOrigin.
    if (site_) webPort_ = http_->BoundPort(2);
}

// May be called more than once: after the first call http_ is null. The destructor relies on this
// when the owner has already stopped the server.
void GameServer::Stop() {
    if (http_) http_->Stop();
    http_.reset();
}

}  // namespace corvane::server
