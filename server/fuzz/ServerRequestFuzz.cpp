// Fuzz target: any bytes as one request to the game server (the first byte picks the endpoint and
// method, the rest is split into fields at '&' and '='; a pid "$" names the last registered player and
// a secret "$" is that player's own), answered from an in-memory database that earlier inputs filled.
// Every answer must be a JSON reply with a 2xx or a refusal of the client's, never a failure of the
// server's own; and what the server stored must be what the readers accept: a save taken is exactly
// the one sent and a strict JSON object, a refused write changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/GameServer.h"
#include "server/RequestRules.h"
#include "server/SqliteStore.h"

namespace {

using namespace corvane::server;

SqliteStore& Store() {
    static auto store = [] {
        auto s = std::make_unique<SqliteStore>(":memory:");
        s->Prepare();
        return s;
    }();
    return *store;
}

GameServer& Server() {
    static GameServer server(Store(), [] {
        ServerConfig c;
        c.writesPerMinute = 0;
        c.signinKey = "fuzz key";
        return c;
    }());
    return server;
}

std::string& LastPid() {
    static std::string pid;
    return pid;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.substr(0, 300).c_str());
    std::abort();
}

// The save reader's rule, written out independently of the server's check.
bool StrictObject(const std::string& s) {
    if (s.find('\0') != std::string::npos) return false;
    const auto doc = nlohmann::json::parse(s, nullptr, false);
    return !doc.is_discarded() && doc.is_object();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* paths[] = {"/get_pid_by_openid", "/guest_login",      "/guest_register",
                                  "/bind_openid",       "/save_data",        "/getLeardBoard",
                                  "/GetUserInfoByCount", "/updateLeardBoard", "/elsewhere"};
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    const std::string path = paths[(pick & 0x7f) % (sizeof paths / sizeof *paths)];
    const char* method = pick & 0x80 ? "POST" : "GET";
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Params params;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        std::string_view field = rest.substr(0, amp);
        const size_t eq = field.find('=');
        params.emplace(std::string(field.substr(0, eq)), eq == std::string_view::npos ? "" : std::string(field.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    for (auto& [k, v] : params)
        if (k == "pid" && v == "$") v = LastPid();
    std::string pid;
    if (auto it = params.find("pid"); it != params.end()) pid = it->second;
    const auto account = pid.empty() ? std::nullopt : Store().Account(pid);
    for (auto& [k, v] : params)
        if (k == "secret" && v == "$" && account) v = Server().SecretOf(*account);

    const auto versionsBefore = pid.empty() ? 0 : Store().SaveVersionCount(pid);
    const auto latestBefore = pid.empty() ? std::nullopt : Store().LatestSave(pid);
    const auto bestBefore = pid.empty() ? std::nullopt : Store().BestScore(pid);

    const Reply r = Server().Handle(method, path, params);
    const bool refused = r.status == 400 || r.status == 403 || r.status == 404 || r.status == 409 ||
                         r.status == 413 || r.status == 429;
    const auto body = nlohmann::json::parse(r.body, nullptr, false);
    if ((r.status != 200 && !refused) || body.is_discarded()) Fail((std::string(method) + " " + path).c_str(), r.body);
    if (r.status == 200 && path == "/getLeardBoard" && !body.is_array()) Fail("board", r.body);
    if (r.status == 200 && path == "/guest_register" && body.value("errcode", -1) == 0) LastPid() = body.value("pid", "");

    if (path == "/save_data" && !pid.empty()) {
        const auto latest = Store().LatestSave(pid);
        if (r.status == 200) {
            std::string sent;
            if (auto it = params.find("data"); it != params.end()) sent = it->second;
            if (!latest || latest->data != sent) Fail("stored save differs from the one sent", sent);
            if (!StrictObject(latest->data) || !CheckSaveData(latest->data).empty())
                Fail("stored a save the readers refuse", latest->data);
        } else if (Store().SaveVersionCount(pid) != versionsBefore ||
                   (latest ? latest->id : -1) != (latestBefore ? latestBefore->id : -1)) {
            Fail("a refused upload changed the stored saves", r.body);
        }
    }
    if (path == "/updateLeardBoard" && !pid.empty()) {
        const auto best = Store().BestScore(pid);
        if (r.status != 200 && best != bestBefore) Fail("a refused score changed the board", r.body);
        if (best && *best > Server().maxScore()) Fail("stored a score above the ceiling", std::to_string(*best));
    }
    return 0;
}
