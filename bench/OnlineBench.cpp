// The game server's storage and request handling without the network (the wrk run in
// scripts/bench-server.sh measures them over HTTP), and the client's reading of a leaderboard reply.
#include <benchmark/benchmark.h>

#include <string>

#include "online/ServerReplyReader.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"

namespace {

using namespace corvane::server;

// An in-memory board of `players` registered players with scores.
std::unique_ptr<SqliteStore> Board(int players) {
    // SQLite keeps a ":memory:" database only as long as its connection, so each call starts from
    // an empty board. Prepare comes before the first row is written.
    auto store = std::make_unique<SqliteStore>(":memory:");
    store->Prepare();
    for (int i = 0; i < players; ++i) {
        const std::string id = std::to_string(i);
        store->RegisterGuest({"p" + id, "o" + id, "wx", "", 1});
        // 37 shares no factor with 1000, so up to 1000 players get distinct scores in mixed order:
        // player 27 has 999, player 28 has 36.
        store->UpdateScore("p" + id, "player " + id, "http://heads.example.com/" + id + ".png", i * 37 % 1000,
                           "r" + id, i);
    }
    return store;
}

void BM_ServerLeaderboardRead50(benchmark::State& state) {
    auto store = Board(1000);
    // The server works on the store by reference, so the store is declared first and destroyed
    // last.
    GameServer server(*store, ServerConfig{});
    const Params params{{"begin", "0"}, {"count", "50"}};
    for (auto _ : state) benchmark::DoNotOptimize(server.Handle("GET", "/getLeardBoard", params));
}
BENCHMARK(BM_ServerLeaderboardRead50);

void BM_ServerLeaderboardUpdate(benchmark::State& state) {
    auto store = Board(1000);
    GameServer server(*store, ServerConfig{});
    int n = 0;
    for (auto _ : state) {
        // Player and count cycle separately: n = 1234 sends p234 with 1234. After 5000 requests
        // the pairs repeat, so a player's count falls back as well as rises. Building the strings
        // is part of the timing.
        const Params params{{"pid", "p" + std::to_string(n % 1000)}, {"count", std::to_string(n % 5000)},
                            {"name", "bench"}, {"head", ""}};
        benchmark::DoNotOptimize(server.Handle("POST", "/updateLeardBoard", params));
        ++n;
    }
}
BENCHMARK(BM_ServerLeaderboardUpdate);

void BM_ServerScoreLookup(benchmark::State& state) {
    auto store = Board(1000);
    GameServer server(*store, ServerConfig{});
    int n = 0;
    for (auto _ : state) {
        const Params params{{"pid", "p1"}, {"count", std::to_string(n++ % 1000)}};
        benchmark::DoNotOptimize(server.Handle("GET", "/GetUserInfoByCount", params));
    }
}
BENCHMARK(BM_ServerScoreLookup);

void BM_ClientReadsLeaderboardReply50(benchmark::State& state) {
    auto store = Board(50);
    GameServer server(*store, ServerConfig{});
    // The reply comes from the real handler once, outside the loop, so the client parses what the
    // server writes and only the parsing is timed.
    const std::string body = server.Handle("GET", "/getLeardBoard", Params{{"begin", "0"}, {"count", "50"}}).body;
    for (auto _ : state) benchmark::DoNotOptimize(corvane::ServerReplyReader::ReadRankList(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_ClientReadsLeaderboardReply50);

}  // namespace
