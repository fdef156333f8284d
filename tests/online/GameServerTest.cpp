// The reference game server over real HTTP on 127.0.0.1, on each storage: refusals of bad input with
// a 4xx, SQL metacharacters kept as plain text, no rebinding, writes only with the player's secret,
// sign-in proofs against a squatter, rate limits, save versions, leaderboard order, TLS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/ServerTestKit.h"
#include "server/GameServer.h"
#include "server/RequestRules.h"
#include "server/ScoreCeiling.h"
#include "testkit/SelfSignedCert.h"

namespace corvane::server {
namespace {

using testkit::Fields;
using testkit::Form;
using testkit::Query;

// Handed to the server in StartServer and used again in Proof, so proofs made by the tests are
// signed with the key the server checks against. A proof made under another key has to fail.
constexpr const char* kSigninKey = "test sign-in key, not shipped";
// The server's clock starts here and moves only when a test changes nowMs, so rate limits and
// proof ages come out the same on every run.
constexpr int64_t kStartMs = 1'900'000'000'000;

// The parameter is a storage name, and SetUp only makes that store. A test calls StartServer
// itself, so it can pass its own config first, and it can look into the store directly to check
// what the HTTP replies claim.
class GameServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        CORVANE_SKIP_WITHOUT_POSTGRES(GetParam());
        // The default action of SIGPIPE ends the whole test process. Ignored, the failed write
        // comes back as an ordinary error on the client's socket.
        signal(SIGPIPE, SIG_IGN);  // a refused body may still be on its way when the server closes
        store = testkit::MakeStore(GetParam());
    }
    // Overwrites the ports, thread count, sign-in key and clock of the config passed in, so a test
    // can't set those through it. Other fields, such as keepVersions or writesPerMinute, go
    // through untouched.
    void StartServer(ServerConfig config = {}) {
        // Port 0 lets the system pick a free port, so parallel runs don't collide. The real
        // numbers are asked from the server after Start, which is why the clients are built last.
        config.accountPort = 0;
        config.rankPort = 0;
        config.threads = 4;
        config.signinKey = kSigninKey;
        // Server threads call this while the test may be moving the time, hence the atomic. The
        // lambda holds the fixture's address, so the server has to be stopped before the fixture
        // goes; TearDown does that.
        config.clock = [this] { return nowMs.load(); };
        server = std::make_unique<GameServer>(*store, config);
        server->Start();
        account = std::make_unique<httplib::Client>("127.0.0.1", server->accountPort());
        rank = std::make_unique<httplib::Client>("127.0.0.1", server->rankPort());
        // Our queries are encoded already; the test client must not encode them again.
        account->set_url_encode(false);
        rank->set_url_encode(false);
    }
    void TearDown() override {
        account.reset();
        rank.reset();
        // GoogleTest runs TearDown even when SetUp skipped the test, and then no server was made.
        if (server) server->Stop();
    }

    // Gives the HTTP status, or -1 when no answer came at all, so a dropped connection shows up as
    // a wrong status. In that case `body` is left as it was.
    int Get(httplib::Client& c, const std::string& path, std::string* body = nullptr) {
        auto r = c.Get(path.c_str());
        if (!r) return -1;
        if (body) *body = r->body;
        return r->status;
    }
    // Takes a form that is already encoded, normally by Form, and sends it as it is. Like Get, it
    // returns -1 without an answer.
    int Post(httplib::Client& c, const std::string& path, const std::string& form, std::string* body = nullptr) {
        auto r = c.Post(path.c_str(), form, "application/x-www-form-urlencoded");
        if (!r) return -1;
        if (body) *body = r->body;
        return r->status;
    }
    // ageSeconds backdates the proof against the test clock, which is in milliseconds while proofs
    // carry seconds. At the start time an age of 400 gives 1,900,000,000 - 400 = 1,899,999,600.
    std::string Proof(const std::string& openid, int64_t ageSeconds = 0) const {
        return Credentials::MakeProof(kSigninKey, openid, nowMs / 1000 - ageSeconds);
    }
    // Status 200 is expected even with a bad proof: the server still names the pid and just leaves
    // out the secret. Callers therefore check the body for "secret" and not the status.
    nlohmann::json Lookup(const std::string& openid, const std::string& proof = "") {
        std::string body;
        Fields f = {{"openid", openid}};
        if (!proof.empty()) f.push_back({"proof", proof});
        EXPECT_EQ(Get(*account, "/get_pid_by_openid" + Query(f), &body), 200) << body;
        return nlohmann::json::parse(body);
    }
    // Registers `openid`; its secret is kept for the writes below.
    std::string Register(const std::string& openid, const std::string& proof = "") {
        std::string body;
        Fields f = {{"uname", "wx"}, {"openid", openid}};
        if (!proof.empty()) f.push_back({"proof", proof});
        EXPECT_EQ(Get(*account, "/guest_register" + Query(f), &body), 200);
        const auto j = nlohmann::json::parse(body);
        // A refused duplicate registration also answers 200, with a nonzero errcode, so the status
        // alone proves nothing. The default of -1 makes a reply without the field fail too.
        EXPECT_EQ(j.value("errcode", -1), 0) << body;
        const std::string pid = j.value("pid", "");
        // Upload and Score take the secret from this map by pid. A test that gets a newer secret
        // for the same pid has to store it here itself.
        secrets[pid] = j.value("secret", "");
        EXPECT_EQ(secrets[pid].size(), 64u) << body;
        return pid;
    }
    // A null `secret` means the one Register kept; an empty string is really sent as empty, which
    // is how the tests try a write without a secret.
    int Upload(const std::string& pid, const std::string& openid, const std::string& data, const char* secret = nullptr) {
        return Post(*account, "/save_data",
                    Form({{"pid", pid}, {"uname", "wx"}, {"openid", openid}, {"platform", ""}, {"data", data},
                          {"secret", secret ? secret : secrets[pid]}}));
    }
    // Sends the fields twice, in the query and in the form, with the secret in the form only. The
    // server takes the doubled fields as long as they agree; the table of bad input has a row
    // where count is 4 in one and 5 in the other, which gets a 400.
    int Score(const std::string& pid, int count, const std::string& name, const std::string& head = "",
              std::string* reply = nullptr) {
        const Fields f = {{"pid", pid}, {"count", std::to_string(count)}, {"name", name}, {"head", head}};
        Fields form = f;
        form.push_back({"secret", secrets[pid]});
        return Post(*rank, "/updateLeardBoard" + Query(f), Form(form), reply);
    }
    // `begin` counts from 0, so Board(1, 1) is the second row alone. The default of 100 rows is
    // the largest page the server gives: 101 is refused.
    nlohmann::json Board(int begin = 0, int count = 100) {
        std::string body;
        EXPECT_EQ(Get(*rank, "/getLeardBoard" + Query({{"begin", std::to_string(begin)}, {"count", std::to_string(count)}}),
                      &body),
                  200);
        return nlohmann::json::parse(body);
    }

    std::atomic<int64_t> nowMs{kStartMs};
    std::map<std::string, std::string> secrets;
    // Declared before the server, which holds a reference to it: members are destroyed in reverse
    // order, so the store outlives the server.
    std::unique_ptr<GameStore> store;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> account;
    std::unique_ptr<httplib::Client> rank;
};

TEST_P(GameServerTest, BadAndOversizedInputIsRefusedWithA4xx) {
    StartServer();
    const std::string pid = Register("owner");
    const std::string s = secrets[pid];
    // One byte over the limit before any JSON is put round it. The row that uses it adds 8 more
    // bytes of object syntax, so it is well-formed JSON refused for its size alone.
    const std::string big(Limits::kSaveData + 1, 'x');
    // Builds an upload with the right pid, openid and secret, so a refusal can only come from the
    // data itself. `score` below does the same for scores.
    const auto save = [&](const std::string& data) {
        return Form({{"pid", pid}, {"openid", "owner"}, {"data", data}, {"secret", s}});
    };
    const auto score = [&](Fields f) {
        f.push_back({"secret", s});
        return Form(f);
    };
    // The count 2147483648 is one above the largest 32-bit signed integer, and 442 is one above
    // the ceiling of 441. Strings holding a NUL are given with an explicit length, because a plain
    // literal would stop at the NUL: seven bytes of object, the NUL and "garbage" make 15.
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
        {false, false, "/get_pid_by_openid?openid=a%zz", "", 400},
        {false, false, "/guest_login?pid=", "", 400},
        {false, false, "/guest_login?pid=nobody", "", 404},
        {false, false, "/guest_register?uname=wx", "", 400},
        {false, false, "/bind_openid?openid=x", "", 400},
        {false, false, "/save_data", "", 404},
        {false, true, "/save_data", Form({{"pid", ""}, {"openid", "owner"}, {"data", "{}"}}), 400},
        {false, true, "/save_data", save("not json"), 400},
        {false, true, "/save_data", save("[1]"), 400},
        // What the save reader refuses is refused here: a NUL, anything after the object, two objects.
        {false, true, "/save_data", save(std::string("{\"a\":1}\0garbage", 15)), 400},
        {false, true, "/save_data", save(std::string("{\"a\":1}\0", 8)), 400},
        {false, true, "/save_data", save("{\"a\":1} x"), 400},
        {false, true, "/save_data", save("{\"a\":1}{\"b\":2}"), 400},
        {false, true, "/save_data", save("{\"a\":\"" + big + "\"}"), 413},
        {false, true, "/save_data", save(std::string(Limits::kBody + 10, '{')), 413},
        {false, false, "/nothing", "", 404},
        {true, false, "/getLeardBoard?begin=-1&count=5", "", 400},
        {true, false, "/getLeardBoard?begin=0&count=0", "", 400},
        {true, false, "/getLeardBoard?begin=0&count=101", "", 400},
        {true, false, "/getLeardBoard?begin=0&count=abc", "", 400},
        {true, false, "/getLeardBoard?begin=0&begin=1&count=5", "", 400},
        {true, false, "/getLeardBoard?begin=99999999999&count=5", "", 400},
        {true, false, "/GetUserInfoByCount?pid=&count=1", "", 400},
        {true, false, "/GetUserInfoByCount?pid=p&count=1.5", "", 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "2147483648"}, {"name", "n"}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "-3"}, {"name", "n"}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "442"}, {"name", "n"}}), 400},  // above the ceiling
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "3"}, {"name", std::string(200, 'n')}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "3"}, {"head", "javascript:alert(1)"}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "3"}, {"head", "https://a b/c.png"}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "3"}, {"head", "http://cdn.example.com/c.png"}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", pid}, {"count", "3"}, {"head", "https://127.0.0.1/c.png"}}), 400},
        {true, true, "/updateLeardBoard?pid=" + pid + "&count=4", score({{"pid", pid}, {"count", "5"}}), 400},
        {true, true, "/updateLeardBoard", score({{"pid", "nobody"}, {"count", "3"}}), 404},
        {true, true, "/save_data", Form({{"pid", pid}}), 404},  // the account service's path on the other port
    };
    for (const auto& c : cases) {
        httplib::Client& client = c.rankPort ? *rank : *account;
        std::string body;
        const int status = c.post ? Post(client, c.path, c.form, &body) : Get(client, c.path, &body);
        EXPECT_EQ(status, c.status) << c.path.substr(0, 120) << " " << c.form.substr(0, 80) << " -> " << body;
        if (status >= 400) {
            // Parsing without exceptions turns a body that isn't JSON into a value that is no
            // object, so that row fails with its message and the remaining rows still run.
            const auto j = nlohmann::json::parse(body, nullptr, false);
            EXPECT_TRUE(j.is_object() && j.contains("errmsg")) << c.path.substr(0, 120) << " -> " << body;
        }
    }
    // The rows aimed at this player must leave no trace: a refusal that came after the write would
    // pass the status checks and be caught here.
    EXPECT_EQ(store->SaveVersionCount(pid), 0);
    EXPECT_FALSE(store->BestScore(pid));
}

TEST_P(GameServerTest, SavesUpToTheStatedLimitsAreTaken) {
    StartServer();
    const std::string pid = Register("big");
    // 9 KB, 100 KB, and one just under the limit made of characters that take three bytes encoded.
    std::vector<std::string> saves;
    for (size_t size : {size_t(9 * 1024), size_t(100 * 1024)}) {
        // Stops two bytes short and then adds the closing quote and brace, so the saves are
        // exactly 9,216 and 102,400 bytes.
        std::string s = "{\"Equipment_Has\":\"";
        while (s.size() < size - 2) s += "x";
        saves.push_back(s + "\"}");
    }
    // Each round adds three bytes and the end adds four, so the result lands 2 to 4 bytes under
    // the limit. As its characters triple when encoded, the server's body limit has to leave room
    // for about three times kSaveData.
    std::string quoted = "{\"a\":[";
    while (quoted.size() < Limits::kSaveData - 8) quoted += "\"\",";
    saves.push_back(quoted + "\"\"]}");
    for (const auto& data : saves) {
        ASSERT_LE(data.size(), Limits::kSaveData);
        std::string body;
        // Posted without uname and platform, unlike Upload, so the server has to accept a save
        // that lacks them.
        EXPECT_EQ(Post(*account, "/save_data",
                       Form({{"pid", pid}, {"openid", "big"}, {"data", data}, {"secret", secrets[pid]}}), &body),
                  200)
            << data.size() << " bytes: " << body;
        const auto latest = store->LatestSave(pid);
        ASSERT_TRUE(latest);
        // Compared with == inside EXPECT_TRUE so that a mismatch prints two sizes and not two
        // saves of many kilobytes.
        EXPECT_TRUE(latest->data == data) << latest->data.size() << " bytes stored of " << data.size();
    }
}

TEST_P(GameServerTest, SqlMetacharactersAreKeptAsPlainText) {
    StartServer();
    // The quote and semicolon would end a pasted-in SQL string, and % and _ are wildcards in LIKE.
    // The lookup below must find exactly this openid, so both the write and the search are
    // covered.
    const std::string openid = "o'; DROP TABLE accounts;-- \"%_\\";
    const std::string pid = Register(openid);
    EXPECT_EQ(Lookup(openid).value("pid", ""), pid);
    const std::string name = "Robert'); DROP TABLE board;-- 玩家 %_ \\";
    const std::string head = "https://h.example.com/a'b\"c;--.png";
    ASSERT_EQ(Score(pid, 7, name, head), 200);
    const auto rows = Board();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Name"], name);
    EXPECT_EQ(rows[0]["Head"], head);
    const std::string data = R"({"PlayerName":"x'); DELETE FROM saves;--"})";
    EXPECT_EQ(Upload(pid, openid, data), 200);
    EXPECT_EQ(store->LatestSave(pid)->data, data);
}

TEST_P(GameServerTest, APidIsNeverBoundToAnotherOpenid) {
    StartServer();
    const std::string pid = Register("first");
    std::string body;
    // Binding the pair that is already bound is accepted, so a client may repeat the call. Another
    // openid for the same pid is a conflict, and an unknown pid is not found.
    EXPECT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "first"}, {"pid", pid}}), &body), 200);
    EXPECT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "intruder"}, {"pid", pid}})), 409);
    EXPECT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "first"}, {"pid", "nobody"}})), 404);
    // Registering the same openid again changes nothing.
    ASSERT_EQ(Get(*account, "/guest_register" + Query({{"uname", "wx"}, {"openid", "first"}}), &body), 200);
    // Here the default is 0, so a reply without an errcode fails the check.
    EXPECT_NE(nlohmann::json::parse(body).value("errcode", 0), 0);
    EXPECT_EQ(store->PidByOpenid("first"), pid);
    EXPECT_FALSE(store->PidByOpenid("intruder"));
}

TEST_P(GameServerTest, UploadsNeedTheBoundPairAndTheSecretAndKeepTheNewestVersions) {
    ServerConfig config;
    config.keepVersions = 3;
    StartServer(config);
    const std::string pid = Register("me");
    const std::string other = Register("someone");
    // The secret sent here is the right one for this pid. What is refused is the openid, which
    // belongs to the other player, and in the next line is empty.
    EXPECT_EQ(Upload(pid, "someone", R"({"v":0})"), 403);
    EXPECT_EQ(Upload(pid, "", R"({"v":0})"), 403);
    EXPECT_EQ(Upload(pid, "me", R"({"v":0})", ""), 403);                       // no secret
    EXPECT_EQ(Upload(pid, "me", R"({"v":0})", secrets[other].c_str()), 403);  // another player's
    EXPECT_EQ(Upload(pid, "me", R"({"v":0})", std::string(64, '0').c_str()), 403);
    EXPECT_EQ(store->SaveVersionCount(pid), 0);
    // The test clock stands still during the five uploads, so the newest version can't be told by
    // that clock. The write limit is left at its default, which has to allow five in a row.
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(Upload(pid, "me", "{\"v\":" + std::to_string(v) + "}"), 200);
    EXPECT_EQ(store->SaveVersionCount(pid), 3);
    const auto latest = store->LatestSave(pid);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->data, R"({"v":5})");
    EXPECT_GT(latest->receivedMs, 0);
    // The guest login hands out neither the save nor the openid.
    std::string body;
    ASSERT_EQ(Get(*account, "/guest_login?pid=" + pid, &body), 200);
    const auto j = nlohmann::json::parse(body);
    // Version 5 is stored at this point, so the empty object shows that the save is held back, not
    // that it is missing.
    EXPECT_EQ(j["data"], "{}");
    EXPECT_EQ(j["openid"], "");
    EXPECT_EQ(j["pid"], pid);
    EXPECT_FALSE(j.contains("secret"));
}

// The squatter registers the owner's sign-in id first (no proof needed); the owner's first login
// with a proof takes the account over; from then on only a proof gets its secret.
TEST_P(GameServerTest, AProvenLoginTakesTheAccountFromASquatterAndKeepsItsSecretStable) {
    StartServer();
    const std::string pid = Register("owner-id");
    // Copied now, because the takeover below replaces the account's secret and this old one must
    // then be refused.
    const std::string squatted = secrets[pid];
    EXPECT_EQ(Lookup("owner-id").value("secret", ""), squatted);  // unproven: the openid is enough so far

    // The first lookup with a valid proof keeps the pid, so the account stays the same, but issues
    // a new secret and marks the account as proven.
    const auto owner = Lookup("owner-id", Proof("owner-id"));
    EXPECT_EQ(owner.value("pid", ""), pid);
    const std::string proven = owner.value("secret", "");
    ASSERT_EQ(proven.size(), 64u);
    EXPECT_NE(proven, squatted);
    EXPECT_TRUE(store->Account(pid)->proven);

    EXPECT_EQ(Upload(pid, "owner-id", R"({"by":"squatter"})", squatted.c_str()), 403);
    EXPECT_EQ(Upload(pid, "owner-id", R"({"by":"owner"})", proven.c_str()), 200);
    // The openid alone, a stale proof, another user's proof or a proof under another key get nothing.
    const std::string wrongKey = Credentials::MakeProof("another key", "owner-id", nowMs / 1000);
    // In order: no proof, one 400 seconds old, one for another openid, one under another key, and
    // one that is malformed.
    for (const std::string& proof : {std::string(), Proof("owner-id", 400), Proof("someone-else"), wrongKey,
                                     std::string("12.abc")}) {
        const auto j = Lookup("owner-id", proof);
        EXPECT_EQ(j.value("pid", ""), pid);
        EXPECT_FALSE(j.contains("secret")) << proof;
    }
    // A second device signed in to the same account gets the same secret, and keeps playing.
    nowMs += 3600 * 1000;
    // The proof is made after the clock moved an hour; one from before would be stale by now. A
    // new proof must give the old secret again, or the first device would be locked out.
    EXPECT_EQ(Lookup("owner-id", Proof("owner-id")).value("secret", ""), proven);
    std::string body;
    ASSERT_EQ(Get(*account, "/bind_openid" + Query({{"openid", "owner-id"}, {"pid", pid}, {"proof", Proof("owner-id")}}),
                  &body),
              200);
    EXPECT_EQ(nlohmann::json::parse(body).value("secret", ""), proven);
    // Score reads the secret from this map, which still holds the one from the first registration.
    secrets[pid] = proven;
    EXPECT_EQ(Score(pid, 21, "owner"), 200);
    EXPECT_EQ(store->BestScore(pid), 21);
    EXPECT_EQ(store->LatestSave(pid)->data, R"({"by":"owner"})");
}

TEST_P(GameServerTest, ARegistrationWithAProofIsProvenAtOnce) {
    StartServer();
    const std::string pid = Register("careful", Proof("careful"));
    EXPECT_TRUE(store->Account(pid)->proven);
    // Unlike an account registered without a proof, this one doesn't give its secret to the bare
    // openid, even at the first lookup.
    EXPECT_FALSE(Lookup("careful").contains("secret"));
    EXPECT_EQ(Lookup("careful", Proof("careful")).value("secret", ""), secrets[pid]);
}

// Accounts stored before secrets existed (no salt): their saves stay, writes wait for a secret, and
// the next lookup hands one out.
TEST_P(GameServerTest, APlayerStoredBeforeSecretsKeepsTheSavesAndGetsASecretAtTheNextLookup) {
    StartServer();
    // Written straight to the store, since a registration through the server gives out a secret.
    // The salt, the last field of the record, is left out here.
    ASSERT_TRUE(store->RegisterGuest(AccountRecord{"p-old", "old-device", "wx", "", 1}));
    ASSERT_EQ(store->StoreSave("p-old", "old-device", "wx", "", R"({"CoinNum":99})", 2, 20), SaveOutcome::Stored);
    // An empty secret must not count as a match for an account that has none yet.
    EXPECT_EQ(Upload("p-old", "old-device", R"({"CoinNum":100})", ""), 403);
    const std::string secret = Lookup("old-device").value("secret", "");
    ASSERT_EQ(secret.size(), 64u);
    EXPECT_EQ(Lookup("old-device").value("secret", ""), secret);  // stable from then on
    EXPECT_EQ(store->LatestSave("p-old")->data, R"({"CoinNum":99})");
    EXPECT_EQ(Upload("p-old", "old-device", R"({"CoinNum":100})", secret.c_str()), 200);
    // The save stored directly and the one upload that carried the secret; the refused upload
    // added nothing.
    EXPECT_EQ(store->SaveVersionCount("p-old"), 2);
}

TEST_P(GameServerTest, WritesPerPlayerAreLimitedWithRetryAfter) {
    ServerConfig config;
    config.writesPerMinute = 3;
    StartServer(config);
    const std::string a = Register("busy"), b = Register("calm");
    // With the clock standing still these three use up the whole budget of three writes a minute.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Upload(a, "busy", R"({"n":1})"), 200);
    // Posted directly because the helper returns only the status, and the header is needed here.
    auto r = account->Post("/save_data",
                           Form({{"pid", a}, {"openid", "busy"}, {"data", "{}"}, {"secret", secrets[a]}}),
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    // Three writes a minute means one comes back every 60 / 3 = 20 seconds.
    EXPECT_EQ(r->get_header_value("Retry-After"), "20");
    EXPECT_EQ(Score(a, 5, "busy"), 429);  // scores share the budget
    EXPECT_EQ(Upload(b, "calm", R"({"n":1})"), 200);  // others are not held up
    // A refused write without the secret takes nothing from the owner's budget.
    nowMs += 20'000;
    // The 20 seconds just added gave back exactly one write. If these refusals were charged, the
    // upload after them would get a 429.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Upload(a, "busy", R"({"n":2})", ""), 403);
    EXPECT_EQ(Upload(a, "busy", R"({"n":2})"), 200);
    EXPECT_EQ(Upload(a, "busy", R"({"n":3})"), 429);
    // Three uploads at first and one after the wait. The first three have the same data, so equal
    // saves still count as separate versions.
    EXPECT_EQ(store->SaveVersionCount(a), 4);
}

TEST_P(GameServerTest, TheBoardKeepsBestScoresInOrderWithTiesByWhoReachedFirst) {
    StartServer();
    const std::string a = Register("a"), b = Register("b"), c = Register("c");
    ASSERT_EQ(Score(a, 10, "A", "https://cdn.example.com/a.png"), 200);
    ASSERT_EQ(Score(b, 10, "B"), 200);
    ASSERT_EQ(Score(c, 30, "C"), 200);
    std::string reply;
    // A score that isn't above the best is no error: the answer is 200 with a note, and the name
    // and head sent with it are dropped as well.
    ASSERT_EQ(Score(a, 5, "renamed", "https://cdn.example.com/other.png", &reply), 200);  // not above: nothing changes
    EXPECT_NE(reply.find("not above"), std::string::npos) << reply;
    auto rows = Board();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["Name"], "C");
    EXPECT_EQ(rows[1]["Name"], "A");
    EXPECT_EQ(rows[1]["Head"], "https://cdn.example.com/a.png");
    EXPECT_EQ(rows[1]["Count"], 10);
    EXPECT_EQ(rows[2]["Name"], "B");
    // The Pid in a board row must not be the account's pid, the one that writes are addressed
    // with.
    for (const auto& r : rows) {
        EXPECT_NE(r["Pid"], a);
        EXPECT_NE(r["Pid"], b);
    }
    EXPECT_EQ(Board(1, 1).size(), 1u);
    EXPECT_EQ(Board(1, 1)[0]["Name"], "A");
    // Just ahead of 10 (never the asker): of the two at 10, the one ranked last.
    std::string body;
    // A score equal to the count qualifies. At 10 or more stand C, A and B; C is the asker, and B
    // ranks below A because A got there first.
    ASSERT_EQ(Get(*rank, "/GetUserInfoByCount?pid=" + c + "&count=10", &body), 200);
    EXPECT_EQ(nlohmann::json::parse(body)["Name"], "B");
    ASSERT_EQ(Get(*rank, "/GetUserInfoByCount?pid=" + a + "&count=11", &body), 200);
    EXPECT_EQ(nlohmann::json::parse(body)["Name"], "C");
    // C is the only one with 11 or more, and the asker is left out, so nobody remains.
    EXPECT_EQ(Get(*rank, "/GetUserInfoByCount?pid=" + c + "&count=11"), 404);
    // A raised best takes the new name and head.
    ASSERT_EQ(Score(a, 441, "A2"), 200);
    EXPECT_EQ(Board(0, 1)[0]["Name"], "A2");
    // 441 is exactly the ceiling and is accepted; the table of bad input refuses 442.
    EXPECT_EQ(Board(0, 1)[0]["Count"], 441);
}

TEST_P(GameServerTest, ACachedBoardPageGoesAtTheFirstScoreStoredThroughTheServer) {
    ServerConfig config;
    // Long enough that the page doesn't run out during the test, so only a stored score can drop
    // it.
    config.boardCacheMs = 60'000;
    StartServer(config);
    const std::string a = Register("cached-a");
    ASSERT_EQ(Score(a, 10, "A"), 200);
    // This read also fills the cache for the page of 100 rows from 0, which the stale read below
    // depends on.
    ASSERT_EQ(Board().size(), 1u);
    // Written by another process: the page at hand is answered again, with no database call.
    ASSERT_TRUE(store->RegisterGuest(AccountRecord{"p-elsewhere", "elsewhere", "wx", "", 1, "s"}));
    store->UpdateScore("p-elsewhere", "E", "", 20, "r-elsewhere", 1);
    EXPECT_EQ(Board().size(), 1u);
    EXPECT_EQ(Board(0, 2).size(), 2u);  // another page is read afresh
    // A score stored here drops every page at once.
    ASSERT_EQ(Score(a, 30, "A"), 200);
    const auto rows = Board();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["Count"], 30);
    EXPECT_EQ(rows[1]["Name"], "E");
}

// The same string picks the store in SetUp and names the test, so a new value must use only
// letters, digits and underscores, as GoogleTest requires of test names.
INSTANTIATE_TEST_SUITE_P(Storage, GameServerTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST(HeadAddress, OnlyHttpsOnAPublicHostName) {
    const struct {
        const char* head;
        bool ok;
        bool okForTests;
    } cases[] = {
        {"", true, true},
        {"https://cdn.example.com/h/1.png", true, true},
        {"https://cdn.example.com:8443/h.png?x=1#y", true, true},
        {"https://xn--fsq.example/h.png", true, true},
        {"http://cdn.example.com/h.png", false, true},
        {"http://127.0.0.1:9000/h.png", false, true},
        {"https://127.0.0.1/h.png", false, false},
        {"https://10.0.0.7/h.png", false, false},
        {"https://192.168.1.1/h.png", false, false},
        {"https://169.254.169.254/latest/meta-data", false, false},
        {"https://0.0.0.0/h.png", false, false},
        {"https://2130706433/h.png", false, false},  // 127.0.0.1 as one number
        {"https://0x7f.1/h.png", false, false},
        {"https://127.1/h.png", false, false},
        {"https://[::1]/h.png", false, false},
        {"https://[fe80::1]/h.png", false, false},
        {"https://localhost/h.png", false, false},
        {"https://printer.local/h.png", false, false},
        {"https://user@cdn.example.com/h.png", false, false},
        {"https://cdn.example.com@127.0.0.1/h.png", false, false},
        {"https://cdn.example.com:99999/h.png", false, false},
        {"https:///h.png", false, false},
        {"ftp://cdn.example.com/h.png", false, false},
        {"javascript:alert(1)", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHeadAddress(c.head, false), c.ok) << c.head;
        EXPECT_EQ(IsHeadAddress(c.head, true), c.okForTests) << c.head;
    }
}

// 20 * 21 + 21 = 441, the number behind the 441 and 442 used in the tests above. When the shipped
// tables change, those have to change too.
TEST(ScoreCeiling, IsEveryStageWonWithEveryBossOfTheShippedTables) {
    // 20 stages and 21 boss rows.
    EXPECT_EQ(ScoreCeiling::FromTables(ScoreCeiling::DefaultTablesDir()), 20 * 21 + 21);
    SqliteStore store(":memory:");
    // The server is neither started nor given a prepared store: the ceiling is already known once
    // it is constructed.
    EXPECT_EQ(GameServer(store, ServerConfig{}).maxScore(), 20 * 21 + 21);  // the server's default
    EXPECT_THROW(ScoreCeiling::FromTables("/nonexistent"), std::runtime_error);
}

TEST(GameServerTls, ServesHttpsWithTheGivenCertificate) {
    testkit::SelfSignedCert tls;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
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
        httplib::SSLClient client("127.0.0.1", server.rankPort());
        // A self-signed certificate is its own issuer, so the client can verify the server by
        // trusting that same file.
        client.set_ca_cert_path(config.tlsCert.c_str());
        client.enable_server_certificate_verification(true);
        auto r = client.Get("/getLeardBoard?begin=0&count=5");
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, "[]");
        auto again = client.Get("/healthz");  // the same connection, kept alive
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 200);
        httplib::Client plain("127.0.0.1", server.rankPort());
        // A TLS port may leave a plain request without an answer, so the wait is cut to two
        // seconds. No answer and an error status both pass; only a 200 fails.
        plain.set_connection_timeout(2);
        plain.set_read_timeout(2);
        auto p = plain.Get("/getLeardBoard?begin=0&count=5");
        EXPECT_TRUE(!p || p->status != 200);
    }
    server.Stop();
    std::filesystem::remove_all(dir);
}

TEST(GameServerTls, RefusesPlainHttpOnAPublicAddressAndABadCertificate) {
    SqliteStore store(":memory:");
    store.Prepare();
    ServerConfig open;
    // This address listens on every interface. Without a certificate the server must refuse at
    // Start; constructing it is still allowed.
    open.host = "0.0.0.0";
    open.accountPort = 0;
    open.rankPort = 0;
    GameServer publicPlain(store, open);
    EXPECT_THROW(publicPlain.Start(), std::runtime_error);
    ServerConfig badCert = open;
    // Back on loopback, so the rule about public addresses can't be what throws and only the
    // missing certificate files are left.
    badCert.host = "127.0.0.1";
    badCert.tlsCert = "/nonexistent/cert.pem";
    badCert.tlsKey = "/nonexistent/key.pem";
    GameServer broken(store, badCert);
    EXPECT_THROW(broken.Start(), std::runtime_error);
}

// Two server processes' worth of servers on one PostgreSQL database, many clients posting interleaved
// scores to both: every player's best arrives, none is lost.
TEST(GameServerPostgres, TwoServersOnOneDatabaseLoseNoScore) {
    if (!testkit::PostgresServer()) GTEST_SKIP() << "no PostgreSQL: set CORVANE_TEST_POSTGRES (scripts/with-postgres.sh does)";
    auto storeA = testkit::MakeStore("postgres");
    // Both stores have to end up on the same database: accounts are registered through storeA,
    // used through both servers and read back through storeB.
    auto storeB = testkit::MakeStore("postgres", false);
    ServerConfig config;
    config.accountPort = 0;
    config.rankPort = 0;
    config.threads = 8;
    // A player's secret is worked out by server b below but sent to both servers, which accept it
    // only if they share this key.
    config.accountKey = "one key for both processes";
    // Zero turns the write limit off; otherwise the 50 quick posts per player would run into 429.
    // The raised ceiling in the next line makes room for scores up to 99,999.
    config.writesPerMinute = 0;
    config.maxScore = 100000;
    GameServer a(*storeA, config), b(*storeB, config);
    a.Start();
    b.Start();
    // Eight threads, 25 rounds and 5 players per thread and round make 1,000 posts. Threads t and
    // t + 4 share the same players, so each player gets 50 posts from two threads.
    constexpr int kPlayers = 20, kPosts = 25, kClients = 8;
    std::vector<std::string> pids, secrets;
    for (int i = 0; i < kPlayers; ++i) {
        AccountRecord r{"pg-" + std::to_string(i), "open-" + std::to_string(i), "wx", "", 1, "salt" + std::to_string(i)};
        ASSERT_TRUE(storeA->RegisterGuest(r));
        pids.push_back(r.pid);
        secrets.push_back(b.SecretOf(r));
    }
    std::atomic<int> failures{0};
    std::mutex mu;
    std::map<int, int> highest;  // what each player's best must be: the highest score posted
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([&, t] {
            httplib::Client ca("127.0.0.1", a.rankPort()), cb("127.0.0.1", b.rankPort());
            for (int k = 0; k < kPosts; ++k)
                for (int p = t % (kClients / 2); p < kPlayers; p += kClients / 2) {
                    // Repeatable scattered scores, not rising ones, so many posts come in below
                    // the best. For example k = 0, t = 4, p = 0 gives 418,916 % 100,000 = 18,916.
                    const int score = (k * 7919 + t * 104729 + p * 31) % 100000;
                    // The parity flips with k, so a thread sends a player's successive scores to
                    // the two servers in turn, and each server has to respect a best stored
                    // through the other.
                    httplib::Client& c = (k + p + t) % 2 ? ca : cb;
                    const std::string body = "pid=" + pids[size_t(p)] + "&count=" + std::to_string(score) +
                                             "&name=n&secret=" + secrets[size_t(p)];
                    auto r = c.Post("/updateLeardBoard", body, "application/x-www-form-urlencoded");
                    if (!r || r->status != 200) {
                        ++failures;
                        continue;
                    }
                    // Only answered posts count towards the expected best. The map is shared by
                    // all the client threads, hence the lock.
                    std::lock_guard<std::mutex> lock(mu);
                    highest[p] = std::max(highest[p], score);
                }
        });
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(failures.load(), 0);
    // Makes sure that every player had at least one accepted post, since the loop below checks
    // only the players in the map.
    ASSERT_EQ(highest.size(), size_t(kPlayers));
    for (const auto& [p, top] : highest) EXPECT_EQ(storeB->BestScore(pids[size_t(p)]), top) << p;
    a.Stop();
    b.Stop();
}

}  // namespace
}  // namespace corvane::server
