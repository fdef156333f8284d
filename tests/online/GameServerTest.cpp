// The reference game server over real HTTP on 127.0.0.1, on each storage: refusals of bad input with
// a 4xx, SQL metacharacters kept as plain text, no rebinding, uploads only with the bound pair, save
// versions, leaderboard order, TLS. The PostgreSQL cases need a database named by the environment
// variable CORVANE_TEST_POSTGRES (scripts/with-postgres.sh starts one); without it they are skipped.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "platform/HttpRequest.h"
#include "server/GameServer.h"
#include "server/PostgresStore.h"
#include "server/RequestRules.h"
#include "server/SqliteStore.h"
#include "testkit/SelfSignedCert.h"

namespace corvane::server {
namespace {

// Starts the game server inside the test process on ports the system picks, sends it real HTTP
// requests, and checks both the replies and the rows in the store behind it. MakeStore supplies
// the storage, and the fixture below builds server and clients on top of it in that order and
// takes them down in reverse. Its helpers turn field lists into encoded requests and hand back
// status codes for the tests to compare. The later tests leave the fixture aside: they cover TLS
// start-up, two servers sharing one PostgreSQL schema, and the server program run as a child
// process.
const char* PostgresServer() {
    const char* c = std::getenv("CORVANE_TEST_POSTGRES");
    // A variable that is set but empty counts as unset, so callers need to test for null only.
    return c && *c ? c : nullptr;
}

// A connection string into a schema of this test's own, so tests running side by side never meet.
std::string PostgresConninfo() {
    // Built once per process, so all PostgreSQL stores made here share one schema. Process 4321
    // gets schema t4321. Callers must have checked PostgresServer() first, because a std::string
    // cannot be made from null.
    static std::string conninfo;
    if (conninfo.empty()) {
        const std::string schema = "t" + std::to_string(getpid());
        pqxx::connection c(PostgresServer());
        pqxx::work w(c);
        // The schema has to exist before a connection names it in search_path, or creating tables
        // there would fail. IF NOT EXISTS covers a process id that an earlier run already used.
        w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema));
        w.commit();
        conninfo = std::string(PostgresServer()) + " options=-csearch_path=" + schema;
    }
    return conninfo;
}

// Any kind other than "sqlite" gives a PostgreSQL store. Pass fresh = false to join tables that
// another store in this process has already set up; fresh has no effect on SQLite.
std::unique_ptr<GameStore> MakeStore(const std::string& kind, bool fresh = true) {
    if (kind == "sqlite") {
        // An in-memory SQLite database vanishes with its connection, so there is nothing left over
        // to drop.
        auto s = std::make_unique<SqliteStore>(":memory:");
        s->Prepare();
        return s;
    }
    auto s = std::make_unique<PostgresStore>(PostgresConninfo(), 8);
    // The tests of one process share the schema, so rows of the previous test would still be
    // there. Dropping has to come before Prepare, which sets the tables up again.
    if (fresh) s->DropEverything();
    s->Prepare();
    return s;
}

// The parameter is the storage kind, so each TEST_P body runs once per storage.
class GameServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The skip returns from SetUp before anything is built, and the test body does not run.
        // TearDown still does, with all pointers null.
        if (GetParam() == "postgres" && !PostgresServer())
            GTEST_SKIP() << "no PostgreSQL: set CORVANE_TEST_POSTGRES (scripts/with-postgres.sh does)";
        store = MakeStore(GetParam());
        ServerConfig config;
        // Port 0 lets the system choose a free port, so test processes running side by side do not
        // collide.
        config.accountPort = 0;
        config.rankPort = 0;
        config.threads = 4;
        server = std::make_unique<GameServer>(*store, config);
        server->Start();
        // The real port numbers are known only once Start has bound them, so the clients come
        // after it.
        account = std::make_unique<httplib::Client>("127.0.0.1", server->accountPort());
        rank = std::make_unique<httplib::Client>("127.0.0.1", server->rankPort());
        // Our queries are encoded already; the test client must not encode them again.
        account->set_url_encode(false);
        rank->set_url_encode(false);
    }
    // The clients go before the server they are connected to. The null check on server is for
    // skipped tests, where SetUp stopped early.
    void TearDown() override {
        account.reset();
        rank.reset();
        if (server) server->Stop();
    }

    // Joins fields into a query string: {begin, 0} and {count, 5} become "?begin=0&count=5", and
    // an empty list gives an empty string. Only the values are encoded, so keys must be plain URL
    // text already.
    static std::string Query(const std::vector<std::pair<std::string, std::string>>& fields) {
        std::string q;
        for (const auto& [k, v] : fields) q += (q.empty() ? "?" : "&") + k + "=" + corvane::platform::UrlEncode(v);
        return q;
    }
    // The same encoding as Query without the leading "?". The empty case needs offset 0, since
    // substr(1) on an empty string throws.
    static std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
        return Query(fields).substr(fields.empty() ? 0 : 1);
    }
    // Returns -1 when no response came at all, which matches no HTTP status and so fails the
    // caller's comparison. The body is left untouched in that case.
    int Get(httplib::Client& c, const std::string& path, std::string* body = nullptr) {
        auto r = c.Get(path.c_str());
        if (!r) return -1;
        if (body) *body = r->body;
        return r->status;
    }
    // Sends the form text as it is, so the caller must have encoded it, normally through Form.
    // Failure is reported as in Get.
    int Post(httplib::Client& c, const std::string& path, const std::string& form, std::string* body = nullptr) {
        auto r = c.Post(path.c_str(), form, "application/x-www-form-urlencoded");
        if (!r) return -1;
        if (body) *body = r->body;
        return r->status;
    }
    // Registers a guest and returns the pid the server gave it. A reply without errcode reads as
    // -1 and fails the check, while a missing pid comes back as an empty string.
    std::string Register(const std::string& openid) {
        std::string body;
        EXPECT_EQ(Get(*account, "/guest_register" + Query({{"uname", "wx"}, {"openid", openid}}), &body), 200);
        const auto j = nlohmann::json::parse(body);
        EXPECT_EQ(j.value("errcode", -1), 0) << body;
        return j.value("pid", "");
    }
    // Returns the status without checking it, so tests can use it for refused uploads as well as
    // accepted ones.
    int Upload(const std::string& pid, const std::string& openid, const std::string& data) {
        return Post(*account, "/save_data",
                    Form({{"pid", pid}, {"uname", "wx"}, {"openid", openid}, {"platform", ""}, {"data", data}}));
    }
    // Sends the same fields in the query and in the form. The two must agree: the refusal table
    // has a row with count 4 in one and 5 in the other, which gets a 400.
    int Score(const std::string& pid, int count, const std::string& name, const std::string& head = "") {
        const std::vector<std::pair<std::string, std::string>> f = {
            {"pid", pid}, {"count", std::to_string(count)}, {"name", name}, {"head", head}};
        std::string body;
        const int status = Post(*rank, "/updateLeardBoard" + Query(f), Form(f), &body);
        EXPECT_EQ(status, 200) << body;
        return status;
    }
    // The default count of 100 is accepted, while 101 is refused in the table of bad requests, so
    // a larger default would break the callers.
    nlohmann::json Board(int begin = 0, int count = 100) {
        std::string body;
        EXPECT_EQ(Get(*rank, "/getLeardBoard" + Query({{"begin", std::to_string(begin)}, {"count", std::to_string(count)}}),
                      &body),
                  200);
        return nlohmann::json::parse(body);
    }

    // Declared before the server, which was built on a reference to it, so the store is destroyed
    // after the server.
    std::unique_ptr<GameStore> store;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> account;
    std::unique_ptr<httplib::Client> rank;
};

// Runs a table of bad requests against both ports, then looks in the store to see that none of
// them left a trace. The account is a real one, so rows using its pid fail because of the field
// under test and not because the player is unknown.
TEST_P(GameServerTest, BadAndOversizedInputIsRefusedWithA4xx) {
    const std::string pid = Register("owner");
    // One byte over the save limit. The row that uses it wraps it in a valid JSON object, so size
    // is the only thing wrong and 413 is expected, not the 400 for malformed data.
    const std::string big(Limits::kSaveData + 1, 'x');
    // The two flags pick the client and the HTTP method. The rows go just past an edge where there
    // is one: 2147483648 is one more than a signed 32-bit integer holds, 101 is one above the
    // accepted board count, and "\xff\xfe" is not valid UTF-8. Repeated parameters are refused
    // instead of one of them being picked.
    const struct {
        bool rankPort;
        bool post;
        std::string path;
        std::string form;
        int status;
    } cases[] = {
        {false, false, "/get_pid_by_openid", "", 400},
        {false, false, "/get_pid_by_openid" + Query({{"openid", std::string(200, 'a')}}), "", 400},
        {false, false, "/get_pid_by_openid" + Query({{"openid", "a\x01z"}}), "", 400},
        {false, false, "/get_pid_by_openid" + Query({{"openid", "\xff\xfe"}}), "", 400},
        {false, false, "/get_pid_by_openid?openid=a&openid=b", "", 400},
        {false, false, "/guest_login?pid=", "", 400},
        {false, false, "/guest_login?pid=nobody", "", 404},
        {false, false, "/guest_register?uname=wx", "", 400},
        {false, false, "/bind_openid?openid=x", "", 400},
        {false, false, "/save_data", "", 404},
        {false, true, "/save_data", Form({{"pid", ""}, {"openid", "owner"}, {"data", "{}"}}), 400},
        {false, true, "/save_data", Form({{"pid", pid}, {"openid", "owner"}, {"data", "not json"}}), 400},
        {false, true, "/save_data", Form({{"pid", pid}, {"openid", "owner"}, {"data", "[1]"}}), 400},
        {false, true, "/save_data", Form({{"pid", pid}, {"openid", "owner"}, {"data", "{\"a\":\"" + big + "\"}"}}), 413},
        {false, true, "/save_data", Form({{"pid", pid}, {"openid", "owner"}, {"data", std::string(Limits::kBody + 10, '{')}}), 413},
        {false, false, "/nothing", "", 404},
        {true, false, "/getLeardBoard?begin=-1&count=5", "", 400},
        {true, false, "/getLeardBoard?begin=0&count=0", "", 400},
        {true, false, "/getLeardBoard?begin=0&count=101", "", 400},
        {true, false, "/getLeardBoard?begin=0&count=abc", "", 400},
        {true, false, "/getLeardBoard?begin=0&begin=1&count=5", "", 400},
        {true, false, "/getLeardBoard?begin=99999999999&count=5", "", 400},
        {true, false, "/GetUserInfoByCount?pid=&count=1", "", 400},
        {true, false, "/GetUserInfoByCount?pid=p&count=1.5", "", 400},
        {true, true, "/updateLeardBoard", Form({{"pid", pid}, {"count", "2147483648"}, {"name", "n"}}), 400},
        {true, true, "/updateLeardBoard", Form({{"pid", pid}, {"count", "-3"}, {"name", "n"}}), 400},
        {true, true, "/updateLeardBoard", Form({{"pid", pid}, {"count", "3"}, {"name", std::string(200, 'n')}}), 400},
        {true, true, "/updateLeardBoard", Form({{"pid", pid}, {"count", "3"}, {"head", "javascript:alert(1)"}}), 400},
        {true, true, "/updateLeardBoard", Form({{"pid", pid}, {"count", "3"}, {"head", "http://a b/c.png"}}), 400},
        {true, true, "/updateLeardBoard?pid=" + pid + "&count=4", Form({{"pid", pid}, {"count", "5"}}), 400},
        {true, true, "/updateLeardBoard", Form({{"pid", "nobody"}, {"count", "3"}}), 404},
        {true, true, "/save_data", Form({{"pid", pid}}), 404},  // the account service's path on the other port
    };
    for (const auto& c : cases) {
        httplib::Client& client = c.rankPort ? *rank : *account;
        std::string body;
        const int status = c.post ? Post(client, c.path, c.form, &body) : Get(client, c.path, &body);
        // The message is cut short because some rows carry a path or form far too long to print.
        EXPECT_EQ(status, c.status) << c.path.substr(0, 120) << " " << c.form.substr(0, 80) << " -> " << body;
        if (status >= 400) {
            // With exceptions turned off, a body that is not JSON gives a discarded value. That
            // fails the is_object check for this row and lets the remaining rows run.
            const auto j = nlohmann::json::parse(body, nullptr, false);
            EXPECT_TRUE(j.is_object() && j.contains("errmsg")) << c.path.substr(0, 120) << " -> " << body;
        }
    }
    // Several rows came with the right pid and openid, so a refusal that still wrote something
    // would show up here.
    EXPECT_EQ(store->SaveVersionCount(pid), 0);
    EXPECT_FALSE(store->BestScore(pid));
}

// Text full of quotes, comment marks, LIKE wildcards and backslashes goes through registration,
// lookup, the board and the saves, and must come back unchanged.
TEST_P(GameServerTest, SqlMetacharactersAreKeptAsPlainText) {
    const std::string openid = "o'; DROP TABLE accounts;-- \"%_\\";
    const std::string pid = Register(openid);
    std::string body;
    // Finding the account by the same odd openid shows that both the insert and the lookup took it
    // literally.
    ASSERT_EQ(Get(*account, "/get_pid_by_openid" + Query({{"openid", openid}}), &body), 200);
    EXPECT_EQ(nlohmann::json::parse(body).value("pid", ""), pid);
    const std::string name = "Robert'); DROP TABLE board;-- 玩家 %_ \\";
    const std::string head = "http://h/a'b\"c;--.png";
    ASSERT_EQ(Score(pid, 7, name, head), 200);
    const auto rows = Board();
    // Stops the test here if the board has no row, since the next lines index the first one.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Name"], name);
    EXPECT_EQ(rows[0]["Head"], head);
    // Valid JSON with SQL inside a string value, so the upload passes the format check. It is then
    // compared with the stored text exactly, which would also reveal reformatting.
    const std::string data = R"({"PlayerName":"x'); DELETE FROM saves;--"})";
    EXPECT_EQ(Upload(pid, openid, data), 200);
    EXPECT_EQ(store->LatestSave(pid)->data, data);
}

TEST_P(GameServerTest, APidIsNeverBoundToAnotherOpenid) {
    const std::string pid = Register("first");
    std::string body;
    // Binding a pair that is already bound succeeds, so a client may repeat the call. A different
    // openid is a conflict (409), and an unknown pid is a 404.
    EXPECT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "first"}, {"pid", pid}}), &body), 200);
    EXPECT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "intruder"}, {"pid", pid}})), 409);
    EXPECT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "first"}, {"pid", "nobody"}})), 404);
    // Registering the same openid again changes nothing.
    ASSERT_EQ(Get(*account, "/guest_register" + Query({{"uname", "wx"}, {"openid", "first"}}), &body), 200);
    // The repeat is refused inside a normal 200 reply, by a non-zero errcode. The default of 0
    // makes a reply without the field fail.
    EXPECT_NE(nlohmann::json::parse(body).value("errcode", 0), 0);
    EXPECT_EQ(store->PidByOpenid("first"), pid);
    EXPECT_FALSE(store->PidByOpenid("intruder"));
}

// Both a foreign openid and an empty one are refused. The count of 2 further down then covers the
// accepted uploads alone.
TEST_P(GameServerTest, UploadsNeedTheBoundPairAndAreKeptAsVersions) {
    const std::string pid = Register("me");
    EXPECT_EQ(Upload(pid, "someone-else", R"({"v":0})"), 403);
    EXPECT_EQ(Upload(pid, "", R"({"v":0})"), 403);
    EXPECT_EQ(Upload(pid, "me", R"({"v":1})"), 200);
    EXPECT_EQ(Upload(pid, "me", R"({"v":2})"), 200);
    EXPECT_EQ(store->SaveVersionCount(pid), 2);
    const auto latest = store->LatestSave(pid);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->data, R"({"v":2})");
    EXPECT_GT(latest->receivedMs, 0);
    // The guest login hands out neither the save nor the openid.
    std::string body;
    ASSERT_EQ(Get(*account, "/guest_login?pid=" + pid, &body), 200);
    const auto j = nlohmann::json::parse(body);
    // The data field is a string holding "{}", not a nested JSON object.
    EXPECT_EQ(j["data"], "{}");
    EXPECT_EQ(j["openid"], "");
    EXPECT_EQ(j["pid"], pid);
}

// Three players give the order C 30, A 10, B 10. A precedes B because A reached 10 first, and A's
// later, lower post must not cost it that place.
TEST_P(GameServerTest, TheBoardKeepsBestScoresInOrderWithTiesByWhoReachedFirst) {
    const std::string a = Register("a"), b = Register("b"), c = Register("c");
    ASSERT_EQ(Score(a, 10, "A"), 200);
    ASSERT_EQ(Score(b, 10, "B"), 200);
    ASSERT_EQ(Score(c, 30, "C"), 200);
    ASSERT_EQ(Score(a, 5, "A2"), 200);  // lower: the best stays, the name follows
    auto rows = Board();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["Name"], "C");
    EXPECT_EQ(rows[1]["Name"], "A2");
    EXPECT_EQ(rows[1]["Count"], 10);
    EXPECT_EQ(rows[2]["Name"], "B");
    // Board rows do carry a Pid field, but it must not be the pid that identifies the account.
    for (const auto& r : rows) {
        EXPECT_NE(r["Pid"], a);
        EXPECT_NE(r["Pid"], b);
    }
    // begin is a zero-based offset: skipping one row passes over C, and a count of 1 then returns
    // A2 alone.
    EXPECT_EQ(Board(1, 1).size(), 1u);
    EXPECT_EQ(Board(1, 1)[0]["Name"], "A2");
    // Just ahead of 10 (never the asker): of the two at 10, the one ranked last.
    std::string body;
    ASSERT_EQ(Get(*rank, "/GetUserInfoByCount?pid=" + c + "&count=10", &body), 200);
    EXPECT_EQ(nlohmann::json::parse(body)["Name"], "B");
    // With 11 asked, C at 30 is the one player ahead. When C itself asks in the last check,
    // leaving out the asker leaves nobody, hence the 404.
    ASSERT_EQ(Get(*rank, "/GetUserInfoByCount?pid=" + a + "&count=11", &body), 200);
    EXPECT_EQ(nlohmann::json::parse(body)["Name"], "C");
    EXPECT_EQ(Get(*rank, "/GetUserInfoByCount?pid=" + c + "&count=11"), 404);
}

// The storage kind becomes the test name's suffix, so new values must stick to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Storage, GameServerTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST(GameServerTls, ServesHttpsWithTheGivenCertificate) {
    testkit::SelfSignedCert tls;
    // The process id in the folder name keeps parallel runs from overwriting each other's
    // certificate files.
    const auto dir = std::filesystem::temp_directory_path() / ("corvane-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    tls.WriteCertPem((dir / "cert.pem").string());
    tls.WriteKeyPem((dir / "key.pem").string());
    SqliteStore store(":memory:");
    store.Prepare();
    ServerConfig config;
    config.accountPort = 0;
    config.rankPort = 0;
    config.tlsCert = (dir / "cert.pem").string();
    config.tlsKey = (dir / "key.pem").string();
    GameServer server(store, config);
    server.Start();
    {
        // The inner block ends the clients before the server is stopped.
        httplib::SSLClient client("127.0.0.1", server.rankPort());
        // A self-signed certificate is its own authority, so giving it as the CA file lets
        // verification stay on and succeed.
        client.set_ca_cert_path(config.tlsCert.c_str());
        client.enable_server_certificate_verification(true);
        auto r = client.Get("/getLeardBoard?begin=0&count=5");
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, "[]");
        // Plain HTTP to the TLS port may end in no response or in an error status; both are
        // accepted, as long as the board is not served. The timeouts keep a silent connection from
        // holding up the test.
        httplib::Client plain("127.0.0.1", server.rankPort());
        plain.set_connection_timeout(2);
        plain.set_read_timeout(2);
        auto p = plain.Get("/getLeardBoard?begin=0&count=5");
        EXPECT_TRUE(!p || p->status != 200);
    }
    server.Stop();
    std::filesystem::remove_all(dir);
}

// Construction succeeds in both cases, and the refusal comes from Start as a runtime_error. The
// second config goes back to the loopback address, so the certificate paths are the one thing left
// to object to.
TEST(GameServerTls, RefusesPlainHttpOnAPublicAddressAndABadCertificate) {
    SqliteStore store(":memory:");
    store.Prepare();
    ServerConfig open;
    open.host = "0.0.0.0";
    open.accountPort = 0;
    open.rankPort = 0;
    GameServer publicPlain(store, open);
    EXPECT_THROW(publicPlain.Start(), std::runtime_error);
    ServerConfig badCert = open;
    badCert.host = "127.0.0.1";
    badCert.tlsCert = "/nonexistent/cert.pem";
    badCert.tlsKey = "/nonexistent/key.pem";
    GameServer broken(store, badCert);
    EXPECT_THROW(broken.Start(), std::runtime_error);
}

// Two server processes' worth of servers on one PostgreSQL database, many clients posting interleaved
// scores to both: every player's best arrives, none is lost.
TEST(GameServerPostgres, TwoServersOnOneDatabaseLoseNoScore) {
    if (!PostgresServer()) GTEST_SKIP() << "no PostgreSQL: set CORVANE_TEST_POSTGRES (scripts/with-postgres.sh does)";
    auto storeA = MakeStore("postgres");
    // Must come second and with fresh = false: dropping the tables here would pull them from under
    // the first store.
    auto storeB = MakeStore("postgres", false);
    ServerConfig config;
    config.accountPort = 0;
    config.rankPort = 0;
    config.threads = 8;
    GameServer a(*storeA, config), b(*storeB, config);
    a.Start();
    b.Start();
    // Client t posts for the players whose index leaves the remainder t % 4, so clients 0 and 4
    // both serve players 0, 4, 8, 12 and 16. That makes 5 players times 25 posts per client, 1000
    // posts in all, with two clients competing for each player.
    constexpr int kPlayers = 20, kPosts = 25, kClients = 8;
    std::vector<std::string> pids;
    for (int i = 0; i < kPlayers; ++i) {
        // Registered straight in the first store, which keeps the account service out of this test
        // and gives the players known pids.
        AccountRecord r{"pg-" + std::to_string(i), "open-" + std::to_string(i), "wx", "", 1};
        ASSERT_TRUE(storeA->RegisterGuest(r));
        pids.push_back(r.pid);
    }
    std::atomic<int> failures{0};
    std::mutex mu;
    std::map<int, int> highest;  // what each player's best must be: the highest score posted
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        // t is captured by value because the loop changes it while threads run. The rest may be
        // captured by reference since the threads are joined before those variables go away.
        clients.emplace_back([&, t] {
            httplib::Client ca("127.0.0.1", a.rankPort()), cb("127.0.0.1", b.rankPort());
            for (int k = 0; k < kPosts; ++k)
                for (int p = t % (kClients / 2); p < kPlayers; p += kClients / 2) {
                    // Spreads scores over 0 to 99999 without rising steadily, so lower posts also
                    // arrive after higher ones. For k = 1, t = 2, p = 2 the sum is 217439, giving
                    // 17439. The largest sum is 923748, well within an int.
                    const int score = (k * 7919 + t * 104729 + p * 31) % 100000;
                    // Consecutive rounds for one player flip the parity, so a client's posts for
                    // that player alternate between the two servers.
                    httplib::Client& c = (k + p + t) % 2 ? ca : cb;
                    const std::string body = "pid=" + pids[size_t(p)] + "&count=" + std::to_string(score) + "&name=n";
                    auto r = c.Post("/updateLeardBoard", body, "application/x-www-form-urlencoded");
                    // A failed post is counted and left out of the expected maximum, which holds
                    // only scores a server acknowledged.
                    if (!r || r->status != 200) {
                        ++failures;
                        continue;
                    }
                    std::lock_guard<std::mutex> lock(mu);
                    highest[p] = std::max(highest[p], score);
                }
        });
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(highest.size(), size_t(kPlayers));
    // Reads through the second store alone, so bests that arrived by way of the first server must
    // be visible there too.
    for (const auto& [p, top] : highest) EXPECT_EQ(storeB->BestScore(pids[size_t(p)]), top) << p;
    a.Stop();
    b.Stop();
}

}  // namespace
}  // namespace corvane::server

namespace corvane::server {
namespace {

// The program itself: started with a data folder and free ports, it says where it listens, keeps its
// accounts in the SQLite file across a restart, and stops cleanly on SIGTERM.
class ServerProcess {
public:
    // Starts the program and blocks until it prints its first line or closes its output. If
    // anything fails on the way, the ports stay 0, which is what the tests check.
    explicit ServerProcess(const std::string& dataDir) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            // The first argument is the file to run and the second is its argv[0]. The list needs
            // a null of pointer type at its end, hence the cast.
            execl(CORVANE_SERVER_BINARY, CORVANE_SERVER_BINARY, "--data", dataDir.c_str(), "--account-port", "0",
                  "--rank-port", "0", "--threads", "4", static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves without flushing the stdio buffers copied
            // from the test process, which could otherwise print its output twice.
            _exit(127);
        }
        // While the parent held the write end, a child that died silently would never produce
        // end-of-file and fgets would wait forever.
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[512] = {0};
        if (f && std::fgets(line, sizeof line, f)) banner = line;
        if (f) std::fclose(f);
        // The literal text must match the program's banner; on a mismatch the scan stops and the
        // remaining ports keep their 0.
        std::sscanf(banner.c_str(), "corvane-server: http on 127.0.0.1, account service port %d, leaderboard port %d",
                    &accountPort, &rankPort);
    }
    // Returns the exit code, or -1 if nothing was running or a signal ended the process. Waiting
    // also reaps the child, so no zombie remains.
    int Stop() {
        // Keeps kill away from 0 and -1, which address whole groups of processes. It also makes a
        // second Stop harmless, such as the destructor's after an explicit call.
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~ServerProcess() { Stop(); }
    std::string banner;
    int accountPort = 0;
    int rankPort = 0;

private:
    pid_t pid_ = 0;
};

TEST(ServerProgram, ServesFromItsDataFolderAndKeepsAccountsAcrossARestart) {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array.
    char tmpl[] = "/tmp/corvane-server-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::string pid;
    {
        ServerProcess server(dir);
        // The leaderboard port is the last one scanned from the banner, so a positive value means
        // both were read.
        ASSERT_GT(server.rankPort, 0) << server.banner;
        EXPECT_NE(server.banner.find("SQLite " + dir), std::string::npos) << server.banner;
        httplib::Client c("127.0.0.1", server.accountPort);
        auto r = c.Get("/guest_register?uname=wx&openid=keeper");
        ASSERT_TRUE(r);
        pid = nlohmann::json::parse(r->body).value("pid", "");
        ASSERT_FALSE(pid.empty());
        // Stopped explicitly to check the exit code, and so that the first process is gone before
        // the second opens the same folder.
        EXPECT_EQ(server.Stop(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/corvane-server.sqlite"));
    {
        ServerProcess again(dir);
        ASSERT_GT(again.accountPort, 0) << again.banner;
        httplib::Client c("127.0.0.1", again.accountPort);
        auto r = c.Get("/get_pid_by_openid?openid=keeper");
        ASSERT_TRUE(r);
        EXPECT_EQ(nlohmann::json::parse(r->body).value("pid", ""), pid);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace corvane::server
