// The reference game server: the account and save service and the leaderboard service on their two
// ports (and, when asked, a folder of web pages on a third), every field checked before it reaches the
// storage.
//
// The requests of the game carry no credentials of their own, so the server adds them beside the
// fields the game sends (extra fields a client that does not know them never sends, extra reply
// members such a client skips):
// - every account has a secret, handed to the device that registers it and at a pid lookup; every save
//   upload and leaderboard update must carry it ("secret"), else 403;
// - a sign-in proof ("proof": the sign-in service's signature of the openid and a time) on a lookup,
//   registration or binding marks the account proven; the first proven login replaces a secret handed
//   out before (to whoever registered the openid first), and a proven account's secret is handed out
//   only with a proof from then on;
// - a guest login never hands out the stored save ("{}") nor the openid; a pid once bound is never
//   bound to another openid; a save is taken only when its pid and openid match the binding;
//   leaderboard rows name their player by an opaque row id, never by pid;
// - writes per player are limited (429 with Retry-After), scores above a ceiling are refused, only
//   the newest save versions are kept, and a head must be an https address on a public host name.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Credentials.h"
#include "server/FormDecoder.h"
#include "server/GameStore.h"
#include "server/HttpService.h"
#include "server/RateLimiter.h"

namespace corvane::server {

class StaticSite;

struct ServerConfig {
    std::string host = "127.0.0.1";
    int accountPort = 8777;  // 0 = any free port
    int rankPort = 8801;
    std::string tlsCert;  // PEM files; both or neither
    std::string tlsKey;
    bool allowPlainHttp = false;  // plain HTTP on a non-loopback address (TLS ended by a proxy in front)
    int threads = 8;              // request handlers (database calls) at once
    int ioThreads = 2;            // threads that move bytes for every open connection
    HttpLimits limits;            // deadlines, body size, connections per client address
    RequestLogLevel requestLog = RequestLogLevel::Off;

    std::string accountKey;  // makes the player secrets; "" = a random key for this process only
    std::string signinKey;   // checks sign-in proofs; "" = proofs off
    int keepVersions = 20;   // save versions kept per player
    int writesPerMinute = 30;  // save uploads and score updates per player; 0 = no limit
    int maxScore = -1;         // the highest progress score taken; -1: what the shipped tables allow
    bool testHeads = false;    // heads may be plain http, loopback included (tests only)

    // How long a leaderboard page may be answered again without reading the database (a score
    // stored through this server drops it at once); 0 = never.
    int boardCacheMs = 0;

    std::string webDir;  // a folder of web pages to serve; "" = none
    int webPort = 8080;
    std::vector<std::string> allowOrigins;  // pages that may call the game ports (the web port's own is added)

    // Milliseconds since the epoch; tests move it by hand.
    std::function<int64_t()> clock;
};

// A reply of the game's services.
using Reply = HttpReply;

class GameServer {
public:
    static constexpr const char* kAccountPaths[] = {"/get_pid_by_openid", "/guest_login", "/guest_register",
                                                    "/bind_openid", "/save_data"};
    static constexpr const char* kRankPaths[] = {"/getLeardBoard", "/GetUserInfoByCount", "/updateLeardBoard"};
    static constexpr const char* kHealthPath = "/healthz";

    GameServer(GameStore& store, ServerConfig config);
    ~GameServer();

    // Binds the ports and serves from background threads. Throws with the reason when it cannot
    // (port taken, unreadable certificate, plain HTTP asked for on a public address).
    void Start();
    // Stops accepting, finishes the requests being answered and closes every connection.
    void Stop();
    int accountPort() const { return accountPort_; }
    int rankPort() const { return rankPort_; }
    int webPort() const { return webPort_.load(); }
    bool tls() const { return !config_.tlsCert.empty(); }
    bool proofsOn() const { return credentials_.proofsOn(); }
    int maxScore() const { return config_.maxScore; }

    // Answers one request of either service: `method` "GET" or "POST". What the HTTP layer calls, and
    // what the tests and the fuzz target call directly.
    Reply Handle(std::string_view method, std::string_view path, const Params& params);

    // The secret of an account (tests and tools).
    std::string SecretOf(const AccountRecord& account) const { return credentials_.SecretFor(account.pid, account.salt); }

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

    // The secret a lookup, registration or binding hands out ("" for none), giving the account a salt
    // or a proven one as the request's proof allows.
    std::string SecretToHand(const AccountRecord& account, bool proof);
    bool ProofGiven(const Params& p, const std::string& openid, std::string& problem);
    // Null when the write may go on; else the refusal (404, 403, 429).
    std::unique_ptr<Reply> RefuseWrite(const Params& p, const std::string& pid);
    int64_t NowMs() const;

    HttpReply Serve(bool rankService, const HttpRequestView& req);
    // The web port: the game's own paths are answered as on their ports (so the page served from
    // here calls its own origin), every other path is a file of the web folder.
    HttpReply ServeWeb(const HttpRequestView& req);
    std::optional<HttpReply> ServeWebQuick(const HttpRequestView& req);
    // GET /healthz on the web port: ok while its folder holds the front page, 503 when it is gone.
    HttpReply WebHealth() const;
    // 0: an account path, 1: a leaderboard path, -1: neither.
    static int ServiceOf(std::string_view path);
    // What Serve answers without the database, or nullopt.
    std::optional<HttpReply> ServeQuick(bool rankService, const HttpRequestView& req);
    std::optional<Reply> CachedBoardPage(int begin, int count, uint64_t* generation);

    // Leaderboard pages as last answered (config boardCacheMs), dropped by every score this process
    // stores and after that time (the bound on how late a score written elsewhere shows).
    static constexpr size_t kBoardCacheEntries = 256;
    struct CachedPage {
        uint64_t generation = 0;
        int64_t madeMs = 0;
        std::string body;
    };
    std::mutex boardMu_;
    uint64_t boardGeneration_ = 0;
    std::map<std::pair<int, int>, CachedPage> boardPages_;
    void AddCrossOrigin(const HttpRequestView& req, HttpReply& reply) const;

    GameStore& store_;
    ServerConfig config_;
    Credentials credentials_;
    RateLimiter writes_;
    std::unique_ptr<StaticSite> site_;
    std::unique_ptr<HttpService> http_;
    int accountPort_ = 0;
    int rankPort_ = 0;
    std::atomic<int> webPort_{0};
};

}  // namespace corvane::server
