// The reference game server: the account and save service and the leaderboard service on their two
// ports, every field checked before it reaches the storage.
//
// The wire format carries no credentials, so the server closes what it can without changing it:
// a guest login never hands out the stored save ("{}") nor the openid; a pid once bound is never bound
// to another openid; a save is taken only when its pid and openid match the binding; leaderboard rows
// name their player by an opaque row id, never by pid; every upload is kept as a version.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "server/GameStore.h"

namespace httplib {
class Server;
}

namespace corvane::server {

struct ServerConfig {
    std::string host = "127.0.0.1";
    int accountPort = 8777;  // 0 = any free port
    int rankPort = 8801;
    std::string tlsCert;  // PEM files; both or neither
    std::string tlsKey;
    bool allowPlainHttp = false;  // plain HTTP on a non-loopback address (TLS ended by a proxy in front)
    int threads = 8;              // request threads per port
};

// Query and form fields of one request, merged (a field may come several times).
using Params = std::multimap<std::string, std::string>;

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

class GameServer {
public:
    static constexpr const char* kAccountPaths[] = {"/get_pid_by_openid", "/guest_login", "/guest_register",
                                                    "/bind_openid", "/save_data"};
    static constexpr const char* kRankPaths[] = {"/getLeardBoard", "/GetUserInfoByCount", "/updateLeardBoard"};

    GameServer(GameStore& store, ServerConfig config);
    ~GameServer();

    // Binds both ports and serves from background threads. Throws with the reason when it cannot
    // (port taken, unreadable certificate, plain HTTP asked for on a public address).
    void Start();
    void Stop();
    int accountPort() const { return accountPort_; }
    int rankPort() const { return rankPort_; }
    bool tls() const { return !config_.tlsCert.empty(); }

    // Answers one request of either service: `method` "GET" or "POST". What the HTTP layer calls, and
    // what the tests and the fuzz target call directly.
    Reply Handle(std::string_view method, std::string_view path, const Params& params);

    static bool IsLoopback(const std::string& host);

private:
    Reply PidByOpenid(const Params& p);
    Reply GuestLogin(const Params& p);
    Reply GuestRegister(const Params& p);
    Reply BindOpenid(const Params& p);
    Reply SaveData(const Params& p);
    Reply LeardBoard(const Params& p);
    Reply UserInfoByCount(const Params& p);
    Reply UpdateLeardBoard(const Params& p);
    std::unique_ptr<httplib::Server> MakeListener(bool rankService);

    GameStore& store_;
    ServerConfig config_;
    std::unique_ptr<httplib::Server> account_;
    std::unique_ptr<httplib::Server> rank_;
    std::thread accountThread_;
    std::thread rankThread_;
    int accountPort_ = 0;
    int rankPort_ = 0;
};

}  // namespace corvane::server
