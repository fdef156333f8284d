// Fuzz target: any bytes as one request to the game server (the first byte picks the endpoint and
// method, the rest is split into fields at '&' and '='), answered from an in-memory database that
// earlier inputs filled. Every answer must be a JSON reply with a 2xx or a refusal of the client's
// (400, 403, 404, 409, 413) - never a failure of the server's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/GameServer.h"
#include "server/SqliteStore.h"

namespace {

corvane::server::GameServer& Server() {
    static auto store = [] {
        auto s = std::make_unique<corvane::server::SqliteStore>(":memory:");
        s->Prepare();
        return s;
    }();
    static corvane::server::GameServer server(*store, corvane::server::ServerConfig{});
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* paths[] = {"/get_pid_by_openid", "/guest_login",      "/guest_register",
                                  "/bind_openid",       "/save_data",        "/getLeardBoard",
                                  "/GetUserInfoByCount", "/updateLeardBoard", "/elsewhere"};
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    const char* path = paths[(pick & 0x7f) % (sizeof paths / sizeof *paths)];
    const char* method = pick & 0x80 ? "POST" : "GET";
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    corvane::server::Params params;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        std::string_view field = rest.substr(0, amp);
        const size_t eq = field.find('=');
        params.emplace(std::string(field.substr(0, eq)), eq == std::string_view::npos ? "" : std::string(field.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    const corvane::server::Reply r = Server().Handle(method, path, params);
    const bool refused = r.status == 400 || r.status == 403 || r.status == 404 || r.status == 409 || r.status == 413;
    const auto body = nlohmann::json::parse(r.body, nullptr, false);
    if ((r.status != 200 && !refused) || body.is_discarded()) {
        std::fprintf(stderr, "%s %s answered %d: %s\n", method, path, r.status, r.body.c_str());
        std::abort();
    }
    if (r.status == 200 && std::string_view(path) == "/getLeardBoard" && !body.is_array()) std::abort();
    return 0;
}
