// The game server client against the real reference server on 127.0.0.1: the account chain in its
// launches and failures, the save upload, the leaderboard read with its head downloads, the score
// lookup and the leaderboard update (names that need escaping included), and offline play.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <set>
#include <string>

#include "online/OnlineWorld.h"
#include "platform/Prefs.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"
#include "testkit/SelfSignedCert.h"

namespace corvane {
namespace {

using platform::LogType;
using testkit::HeadServer;
using testkit::OnlineWorld;

// True for exactly ten characters, each found in kCodeAlphabet: find_first_not_of gives npos when
// no character lies outside the set. The length test is needed because an empty code would also
// give npos.
bool FromAlphabet(const std::string& code) {
    return code.size() == 10 && code.find_first_not_of(AppInterface::kCodeAlphabet) == std::string::npos;
}

// A stored save record carrying `pid` and `openid`.
std::string StoredSave(const std::string& pid, const std::string& openid) {
    // Starts from the default record so that the text is a whole save. The coin count 4321 is a
    // marker: a test that later reads 4321 from the live profile knows this very save was loaded.
    SaveData record = SaveData::DefaultRecord();
    record.PId = pid;
    record.OpenId = openid;
    record.CoinNum = 4321;
    return SaveJson::Write(record);
}

TEST(AppInterfaceCode, DeviceCodesAreTenCharactersOfTheAlphabetAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code = AppInterface::CreateRandomCode();
        EXPECT_TRUE(FromAlphabet(code)) << code;
        seen.insert(code);
    }
    // The set drops duplicates, so a size of 200 means no two of the 200 codes were equal.
    EXPECT_EQ(seen.size(), 200u);
}

class AppInterfaceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and with it a new OnlineWorld, for each test, so event
    // counters and the store start over. The tables are loaded here, before any test body calls
    // the client.
    void SetUp() override { w.LoadTables(); }
    OnlineWorld w;
};

TEST_F(AppInterfaceTest, FirstLaunchWithoutSaveRegistersWithTheDeviceCodeAndBinds) {
    AppInterface::Instance()->GetOpenId(AppInterface::kSharedLoginCode);
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); })) << w.data.Problems();
    ASSERT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Succeeded)
        << AppInterface::Instance()->accountError();

    // The step leaves the code it made in the prefs. The store must know the account under this
    // code, not under the shared login code passed to GetOpenId.
    const std::string device = w.data.prefs().GetString(AppInterface::kOpenIdKey);
    EXPECT_TRUE(FromAlphabet(device)) << device;
    EXPECT_TRUE(w.data.Logged(LogType::Log, "未获取到本地存档，不上传存档数据"));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "注册pid"));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "成功注册到pid="));
    EXPECT_FALSE(w.data.Logged(LogType::Log, "准备上传"));
    // Registered and bound under the device code; the event carries the profile's OpenId.
    auto pid = w.store->PidByOpenid(device);
    ASSERT_TRUE(pid);
    EXPECT_EQ(PlayerData::Instance()->PId().value_or(""), *pid);
    EXPECT_EQ(PlayerData::Instance()->OpenId().value_or(""), device);
    EXPECT_EQ(w.openIdEvents, 1);
    EXPECT_EQ(w.openIdData, device);
    EXPECT_EQ(w.store->SaveVersionCount(*pid), 0);
}

TEST_F(AppInterfaceTest, AStoredDeviceCodeIsReusedUnchanged) {
    // Put in the prefs before the step starts, so the client finds a code. The same text must be
    // there afterwards and be the one the server registered.
    w.data.prefs().SetString(AppInterface::kOpenIdKey, "ABCDE12345");
    AppInterface::Instance()->GetOpenId(AppInterface::kSharedLoginCode);
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    EXPECT_EQ(w.data.prefs().GetString(AppInterface::kOpenIdKey), "ABCDE12345");
    EXPECT_TRUE(w.store->PidByOpenid("ABCDE12345"));
    EXPECT_EQ(w.openIdEvents, 1);
}

TEST_F(AppInterfaceTest, ALaterLaunchUploadsThenLooksUpTheSamePlayerWithTheLoginCode) {
    // First launch of a signed-in player: registered under the sign-in user id.
    AppInterface::Instance()->GetOpenId("tapuser-42");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    const std::string pid = PlayerData::Instance()->PId().value_or("");
    ASSERT_FALSE(pid.empty());
    // 777 is a marker looked for in the text the server stored, which shows that the upload
    // carried the profile as it stood after this change.
    PlayerData::Instance()->SetCoinNum(777);  // a device save with the pid in it

    // The next launch finds the local save: upload first, then the lookup with the login code.
    AppInterface* app = AppInterface::Instance();
    app->GetOpenId("tapuser-42");
    // The event count runs on from the first launch, so two means that the second step has sent
    // its own event.
    ASSERT_TRUE(w.Pump([&] { return w.openIdEvents == 2; })) << w.data.Problems();
    EXPECT_TRUE(w.data.Logged(LogType::Log, "准备上传"));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "本地数据上传成功"));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "云端数据为空"));
    EXPECT_EQ(PlayerData::Instance()->PId().value_or(""), pid);  // the same player, no second account
    // The first launch had no save to upload, so the single stored version comes from the second
    // launch.
    EXPECT_EQ(w.store->SaveVersionCount(pid), 1);
    auto latest = w.store->LatestSave(pid);
    ASSERT_TRUE(latest);
    EXPECT_NE(latest->data.find("777"), std::string::npos);
    EXPECT_EQ(app->openid, "tapuser-42");
}

TEST_F(AppInterfaceTest, AFailedUploadStillLooksThePlayerUp) {
    // A save whose pid the server does not know: the upload is refused, the lookup goes on.
    w.data.prefs().SetString(PlayerData::kSavedDataKey, StoredSave("p-unknown", "tapuser-7"));
    AppInterface::Instance()->GetOpenId("tapuser-7");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    EXPECT_TRUE(w.data.Logged(LogType::Log, "本地数据上传失败"));
    EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Succeeded);
    EXPECT_EQ(w.openIdEvents, 1);
    // The local save became the live record, and the new pid replaced the unknown one.
    EXPECT_EQ(PlayerData::Instance()->CoinNum(), 4321);
    // The two fallbacks differ on purpose: if the profile and the store both lacked a pid, ""
    // against "?" would still fail, where equal fallbacks would pass.
    EXPECT_EQ(PlayerData::Instance()->PId().value_or(""), w.store->PidByOpenid("tapuser-7").value_or("?"));
}

TEST_F(AppInterfaceTest, TheAccountStepRunsOnceAtATime) {
    AppInterface::Instance()->GetOpenId("tapuser-1");
    // Called again before anything is pumped, while the first step is still open. The second call
    // must be dropped with a log line and not start another chain, which would raise a second
    // event.
    AppInterface::Instance()->GetOpenId("tapuser-1");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    w.Settle();
    EXPECT_EQ(w.openIdEvents, 1);
    EXPECT_TRUE(w.data.Logged(LogType::Log, "already running"));
}

TEST_F(AppInterfaceTest, ADownServerEndsTheStepAsFailedAndARetrySucceeds) {
    w.PointClientAtNothing();
    AppInterface::Instance()->GetOpenId("tapuser-9");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Failed);
    EXPECT_TRUE(w.data.Logged(LogType::Log, " error:"));
    EXPECT_EQ(w.openIdEvents, 0);

    // The same AppInterface instance is pointed back at the running server, so this also shows
    // that a failed step does not block a later GetOpenId.
    w.PointClientAt(w.game->accountPort(), w.game->rankPort());
    AppInterface::Instance()->GetOpenId("tapuser-9");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Succeeded);
    EXPECT_EQ(w.openIdEvents, 1);
}

// A stand-in server whose account service answers what a test asks for.
class FakeAccountServer {
public:
    FakeAccountServer() {
        server.set_keep_alive_max_count(1);  // no kept-alive connection outlives a case
        // The pattern takes any GET path. The lookup uses the path without its query, so a test
        // names "/get_pid_by_openid" whatever parameters the client sends. The hit is counted
        // before the delay, so a request the client gives up on still counts.
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits[req.path];
            if (auto d = delays.find(req.path); d != delays.end())
                std::this_thread::sleep_for(std::chrono::milliseconds(d->second));
            // A path with no prepared reply is answered with an empty JSON object and status 200,
            // not with an error.
            auto it = replies.find(req.path);
            res.set_content(it == replies.end() ? "{}" : it->second, "application/json");
        });
        // The system picks a free port, so fixed numbers cannot clash. Binding happens before the
        // thread starts, so the port is known when the constructor returns; listen_after_bind then
        // blocks in its own thread until stop.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~FakeAccountServer() {
        // Stop must come before join: the thread sits in listen_after_bind until the server is
        // stopped, so joining first would wait forever. The constructor waited for is_running, so
        // stop always meets a listening server.
        server.stop();
        thread.join();
    }
    // Keyed by request path. The handler reads replies and delays on the server's threads, so a
    // test fills them before it starts a request.
    std::map<std::string, std::string> replies;
    std::map<std::string, int> delays;  // milliseconds before the answer
    std::map<std::string, int> hits;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST_F(AppInterfaceTest, BrokenRepliesEndTheStepWithoutStoringAPid) {
    // The first four cases break at the lookup: bad JSON, a wrong root type, a wrong member type,
    // and success with an empty pid. In the last, errcode 1 sends the client on to registration,
    // which fails with errcode 3; neither "bogus" nor "also-bogus" may be kept.
    const struct {
        const char* lookup;
        const char* reg;
        const char* expect;  // in the account error
    } cases[] = {
        {"this is not json", "", "not JSON"},
        {"[1,2]", "", "not a JSON object"},
        {R"({"pid":5,"errcode":0})", "", "pid is not a string"},
        {R"({"pid":"","errcode":0})", "", "without a pid"},
        {R"({"pid":"bogus","errcode":1})", R"({"pid":"also-bogus","errcode":3})", "注册失败"},
    };
    for (const auto& c : cases) {
        // A new server for each case starts with empty maps, so replies and hits from one case
        // cannot show up in the next.
        FakeAccountServer fake;
        fake.replies["/get_pid_by_openid"] = c.lookup;
        fake.replies["/guest_register"] = c.reg;
        w.PointClientAt(fake.port, fake.port);
        // Cleared each time, so that the check for a missing pid below speaks of this case alone.
        PlayerData::Instance()->SetPId(std::nullopt);
        AppInterface::Instance()->GetOpenId("tapuser-x");
        ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); })) << c.lookup;
        EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Failed) << c.lookup;
        EXPECT_NE(AppInterface::Instance()->accountError().find(c.expect), std::string::npos)
            << c.lookup << ": " << AppInterface::Instance()->accountError();
        EXPECT_FALSE(PlayerData::Instance()->PId().has_value()) << c.lookup;
        // Indexing the map yields 0 for a path that was never requested. Neither login nor binding
        // may follow a lookup or registration that failed.
        EXPECT_EQ(fake.hits["/guest_login"], 0);
        EXPECT_EQ(fake.hits["/bind_openid"], 0);
    }
    EXPECT_EQ(w.openIdEvents, 0);
}

TEST_F(AppInterfaceTest, ASlowServerTimesOut) {
    FakeAccountServer fake;
    fake.delays["/get_pid_by_openid"] = 800;
    fake.replies["/get_pid_by_openid"] = R"({"pid":"late","errcode":0})";
    w.PointClientAt(fake.port, fake.port);
    // The answer comes after 800 ms and the client waits 300 ms, so the timeout falls well before
    // the reply. The 5 passed to Pump leaves ample room for the step to end by itself.
    platform::HttpClient::Instance().SetTimeout(0.3);
    AppInterface::Instance()->GetOpenId("tapuser-slow");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }, 5));
    EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Failed);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(AppInterface::Instance()->accountError().find("imed out"), std::string::npos)
        << AppInterface::Instance()->accountError();
    EXPECT_EQ(w.openIdEvents, 0);
    EXPECT_TRUE(PlayerData::Instance()->PId().value_or("").empty());
}

TEST(AppInterfaceTls, TheAccountStepRunsOverHttpsWithTheServersCertificate) {
    // The certificate is self-signed, so the same file serves as the server's certificate and as
    // the CA file the client checks it against.
    testkit::SelfSignedCert tls;
    char tmpl[] = "/tmp/corvane-tls-XXXXXX";
    // mkdtemp writes the folder's final name over the X characters, which is why tmpl is a
    // writable array and is copied to dir only after the call.
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    tls.WriteCertPem(dir + "/cert.pem");
    tls.WriteKeyPem(dir + "/key.pem");
    {
        // This block ends before the folder is removed, so the world and its server are gone by
        // the time the certificate files are deleted.
        OnlineWorld w(false);
        server::ServerConfig config;
        // Port 0 lets the system choose, so the real ports are known only after Start and are read
        // back from the server for PointClientAt.
        config.accountPort = 0;
        config.rankPort = 0;
        config.tlsCert = dir + "/cert.pem";
        config.tlsKey = dir + "/key.pem";
        w.game = std::make_unique<server::GameServer>(*w.store, config);
        w.game->Start();
        w.PointClientAt(w.game->accountPort(), w.game->rankPort());
        auto& app = platform::Application::Get();
        // The address holds scheme and host only. The port is a separate setting that the client
        // appends, so the ports given to PointClientAt still apply.
        app.SetSetting(AppInterface::kServerSetting, "https://127.0.0.1");
        app.SetSetting(platform::HttpClient::kCaFileSetting, dir + "/cert.pem");
        w.LoadTables();
        AppInterface::Instance()->GetOpenId("tapuser-tls");
        ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
        EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Succeeded)
            << AppInterface::Instance()->accountError();
        EXPECT_TRUE(w.store->PidByOpenid("tapuser-tls"));
        // Without the certificate the peer is not trusted and nothing is sent.
        app.SetSetting(platform::HttpClient::kCaFileSetting, "");
        // A user id not used before: if the request got through, the store would hold an account
        // for it, and the earlier registration cannot be mistaken for one.
        AppInterface::Instance()->GetOpenId("tapuser-untrusted");
        ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
        EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Failed);
        EXPECT_FALSE(w.store->PidByOpenid("tapuser-untrusted"));
    }
    std::filesystem::remove_all(dir);
}

// --- leaderboard -------------------------------------------------------------------------------------------

class LeaderboardTest : public AppInterfaceTest {
protected:
    // A registered player with a score on the board.
    std::string Player(const std::string& openid, int score, const std::string& name, const std::string& head) {
        // The pid is "p-" plus the openid, while the public row id given to UpdateScore is "r-"
        // plus the openid. Tests find rows and sprites by the "r-" id and pass the returned pid
        // where the client asks for the player's own.
        server::AccountRecord a{"p-" + openid, openid, "wx", "", 1};
        EXPECT_TRUE(w.store->RegisterGuest(a));
        // The clock is raised before each use, so every score gets a later time than the one
        // before it, independent of the real clock.
        w.store->UpdateScore(a.pid, name, head, score, "r-" + openid, ++clock);
        return a.pid;
    }
    int64_t clock = 1000;
    HeadServer heads;
};

TEST_F(LeaderboardTest, RowsArriveWithTheirHeadsAndOneEventWhenEveryRowIsSettled) {
    // The same address as the head of player "c" below; that match is what makes the client treat
    // that head as the default picture.
    platform::Application::Get().SetSetting(AppInterface::kDefaultHeadSetting, heads.Url("/ds3/nt.png"));
    Player("a", 50, "有头像", heads.Url("/h/a.png"));
    Player("b", 40, "no head", "");
    Player("c", 30, "default head", heads.Url("/ds3/nt.png"));
    Player("d", 20, "broken head", heads.Url("/missing.png"));
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 50);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    w.Settle();
    EXPECT_EQ(w.rankOverEvents, 1);
    ASSERT_EQ(app->_playRankDatas.size(), 4u);
    EXPECT_EQ(app->_playRankDatas[0].Name, "有头像");
    EXPECT_EQ(app->_playRankDatas[0].Count, 50);
    EXPECT_EQ(app->_playRankDatas[3].Count, 20);
    // Rows a, c and d name a head and are counted when settled, whether loaded, default or failed.
    // Row b names none, so the total is 3 of 4.
    EXPECT_EQ(app->count, 3);  // the row without a head does not count
    // Opaque row ids, never the pid.
    EXPECT_EQ(app->_playRankDatas[0].Pid, "r-a");
    // The key's presence is asserted before the map is indexed, because operator[] would itself
    // insert an empty entry and hide a missing one.
    ASSERT_EQ(app->_playRankSprites.count("r-a"), 1u);
    EXPECT_TRUE(app->_playRankSprites["r-a"]);
    ASSERT_EQ(app->_playRankSprites.count("r-c"), 1u);
    EXPECT_FALSE(app->_playRankSprites["r-c"]);  // the default head maps to no texture
    EXPECT_EQ(app->_playRankSprites.count("r-b"), 0u);
    EXPECT_EQ(app->_playRankSprites.count("r-d"), 0u);  // failed, but settled
    EXPECT_TRUE(app->leardBoardAvailable());
}

TEST_F(LeaderboardTest, NoHeadsAtAllAndAnEmptyBoardStillSendTheEventOnce) {
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 50);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    EXPECT_TRUE(app->_playRankDatas.empty());
    Player("a", 5, "a", "");
    Player("b", 6, "b", "");
    app->GetLeardBoard(0, 50);
    // The counter still holds the event of the empty read, so the second read is over when it
    // passes 1.
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 1; }));
    w.Settle();
    EXPECT_EQ(w.rankOverEvents, 2);
    EXPECT_EQ(app->_playRankDatas.size(), 2u);
}

TEST_F(LeaderboardTest, HeadsOfAnOlderReadAreIgnored) {
    for (int i = 0; i < 5; ++i) Player("s" + std::to_string(i), 100 + i, "slow", heads.Url("/slow/x.png"));
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 50);
    // Waits for the rows only. The event has not been awaited, so the next read begins with the
    // slow heads still open.
    ASSERT_TRUE(w.Pump([&] { return app->_playRankDatas.size() == 5; }));
    // A newer, shorter read starts while the slow heads are still coming.
    app->GetLeardBoard(0, 1);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    w.Settle();
    // One event in total: it belongs to the newer read. The older one must neither raise its own
    // nor add its heads, or the sprite map would hold more than the single row's entry.
    EXPECT_EQ(w.rankOverEvents, 1);
    ASSERT_EQ(app->_playRankDatas.size(), 1u);
    EXPECT_EQ(app->_playRankSprites.size(), 1u);
}

// Heads are other players' input. One that unpacks to 8000 x 8000 is refused from its header, never
// decoded, and its row still settles; every address is fetched once for the run however many rows and
// rank lookups name it; at most a few downloads run at once.
TEST_F(LeaderboardTest, AHugeHeadIsRefusedUndecodedAndEachHeadIsFetchedOnceAFewAtATime) {
    // Makes the slow heads last long enough to overlap, so that the peak number of downloads can
    // be seen from the client and from the server.
    heads.slowMs = 150;
    const std::string big = heads.Url("/big/x.png");
    const std::string me = Player("me", 1, "me", "");
    Player("huge", 90, "huge head", big);
    Player("same1", 80, "same head", heads.Url("/h/same.png"));
    Player("same2", 70, "same head too", heads.Url("/h/same.png"));
    for (int i = 0; i < 8; ++i) Player("slow" + std::to_string(i), 20 + i, "slow", heads.Url("/slow/" + std::to_string(i) + ".png"));
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 50);
    int mostInFlight = 0;
    ASSERT_TRUE(w.Pump([&] {
        // The predicate runs repeatedly while pumping, so it doubles as a sampler of the client's
        // peak. The server's own mostAtOnce, checked below, catches a peak between two samples.
        mostInFlight = std::max(mostInFlight, app->headDownloadsInFlight());
        return w.rankOverEvents > 0;
    }));
    w.Settle();
    EXPECT_EQ(w.rankOverEvents, 1) << "a refused head counts as finished";
    // Twelve rows: me, huge, same1, same2 and the eight slow ones.
    ASSERT_EQ(app->_playRankDatas.size(), 12u);
    EXPECT_FALSE(app->_playRankSprites["r-huge"]) << "no picture for the refused head";
    EXPECT_TRUE(app->_playRankSprites["r-same1"]);
    EXPECT_EQ(app->_playRankSprites["r-same1"], app->_playRankSprites["r-same2"]) << "one picture per address";
    EXPECT_TRUE(w.data.Logged(LogType::Warning, "8000x8000, larger than 512x512")) << w.data.Problems();
    EXPECT_EQ(heads.Hits("/big/x.png"), 1);
    EXPECT_EQ(heads.Hits("/h/same.png"), 1);
    EXPECT_LE(mostInFlight, AppInterface::kHeadDownloads);
    EXPECT_GT(mostInFlight, 1) << "downloads do overlap";
    EXPECT_LE(heads.mostAtOnce.load(), AppInterface::kHeadDownloads);

    // A stage asks who is just ahead after every boss: the huge head is not fetched again, and no
    // picture is sent for it (the strip keeps its own).
    for (int i = 0; i < 5; ++i) app->GetUserInfoByCount(85, me);
    ASSERT_TRUE(w.Pump([&] { return w.rankData.size() == 5; }));
    w.Settle();
    EXPECT_EQ(w.rankData.back().Name, "huge head");
    EXPECT_EQ(heads.Hits("/big/x.png"), 1);
    EXPECT_EQ(w.rankSprites, 0);
    app->GetUserInfoByCount(75, me);
    ASSERT_TRUE(w.Pump([&] { return w.rankSprites == 1; }));
    EXPECT_EQ(heads.Hits("/h/same.png"), 1) << "the cached head is sent without a download";

    // A second read reuses every head it already has.
    app->GetLeardBoard(0, 50);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 1; }));
    EXPECT_EQ(heads.Hits("/slow/3.png"), 1);
}

// A reply with more rows than were asked for keeps only those asked for (and fetches no head beyond).
TEST_F(LeaderboardTest, AReadKeepsNoMoreRowsThanItAskedFor) {
    std::string rows = "[";
    // Builds six rows with ids r0 to r5, counts 60 down to 55 and a head address each; the comma
    // is put before every row but the first.
    for (int i = 0; i < 6; ++i)
        rows += std::string(i ? "," : "") + R"({"Pid":"r)" + std::to_string(i) + R"(","Name":"n","Count":)" +
                std::to_string(60 - i) + R"(,"Head":")" + heads.Url("/h/" + std::to_string(i) + ".png") + R"("})";
    rows += "]";
    // The head server plays the rank service too. The handler copies the reply text because the
    // server belongs to the fixture and outlives this local string.
    heads.server.Get("/getLeardBoard", [rows](const httplib::Request&, httplib::Response& res) {
        res.set_content(rows, "application/json");
    });
    w.PointClientAt(heads.port, heads.port);
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 2);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    w.Settle();
    EXPECT_EQ(app->_playRankDatas.size(), 2u);
    EXPECT_EQ(app->_playRankSprites.size(), 2u);
    // Rows 0 and 1 are kept, so number 2 is the first one beyond the limit and its head must not
    // be requested.
    EXPECT_EQ(heads.Hits("/h/2.png"), 0);
    EXPECT_TRUE(w.data.Logged(LogType::Warning, "6 rows for 2 asked"));
}

TEST_F(LeaderboardTest, AFailedReadSaysTheBoardIsUnavailable) {
    w.PointClientAtNothing();
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 50);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    // The event is sent after a failed read too. The flag is what sets a failure apart from a
    // board with no rows, as the list is empty in both cases.
    EXPECT_FALSE(app->leardBoardAvailable());
    EXPECT_TRUE(app->_playRankDatas.empty());
}

TEST_F(LeaderboardTest, NamesThatNeedEscapingRoundTrip) {
    AppInterface::Instance()->GetOpenId("tapuser-name");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    const std::string pid = PlayerData::Instance()->PId().value_or("");
    // Holds characters that would end or split a query value, as well as quotes, a semicolon and
    // non-ASCII text. The head below has its own query and fragment, which must arrive as part of
    // the value.
    const std::string name = "a&b=c #d ?e 玩家 'f\"; DROP TABLE board;--";
    const std::string head = heads.Url("/h/x.png?a=1&b=2#frag");
    AppInterface::Instance()->UpdateLeardBoard(12, name, head, pid);
    w.Settle();
    AppInterface::Instance()->GetLeardBoard(0, 50);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    ASSERT_EQ(AppInterface::Instance()->_playRankDatas.size(), 1u);
    EXPECT_EQ(AppInterface::Instance()->_playRankDatas[0].Name, name);
    EXPECT_EQ(AppInterface::Instance()->_playRankDatas[0].Head, head);
    EXPECT_EQ(AppInterface::Instance()->_playRankDatas[0].Count, 12);
    // The best score stays when a lower one is posted.
    AppInterface::Instance()->UpdateLeardBoard(3, name, head, pid);
    w.Settle();
    // 3 was posted after 12, and the store keeps 12.
    EXPECT_EQ(w.store->BestScore(pid), 12);
    EXPECT_TRUE(w.data.Logged(LogType::Log, "Status Code: 200"));
}

// Names the server would refuse (too long, control characters, broken UTF-8) are cleaned before the
// post, so the score reaches the board; the log says when a name was changed.
TEST_F(LeaderboardTest, ANameTheServerWouldRefuseIsCleanedAndTheScoreArrives) {
    // This character takes three bytes in UTF-8, so 40 of them make 120 bytes and 32 make exactly
    // the 96 that are allowed.
    std::string long40, long32;
    for (int i = 0; i < 40; ++i) long40 += "名";
    for (int i = 0; i < 32; ++i) long32 += "名";
    std::string exact = std::string(93, 'x') + "名";  // 96 bytes: taken as it is
    // With 95 one-byte letters, a three-byte character would reach 98 bytes, so it is dropped
    // whole, not cut. The literal with \x01 is split in two because the following d would
    // otherwise be read as another hex digit.
    const struct {
        std::string given, posted;
    } cases[] = {
        {long40, long32},                          // 120 bytes: whole characters up to 96
        {"a\tb\nc\x01" "d\x7f", "abcd"},       // C0 controls and DEL
        {"名\xc2\x85字", "名字"},                    // a C1 control (U+0085)
        {"\xff名\xe5\x90", "名"},                   // a stray byte and a cut-off character
        {std::string(95, 'y') + "名", std::string(95, 'y')},  // the last character would pass 96 bytes
        {exact, exact},
    };
    for (const auto& c : cases) EXPECT_EQ(AppInterface::LeaderboardName(c.given), c.posted) << c.given;

    AppInterface::Instance()->GetOpenId("tapuser-long-name");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    const std::string pid = PlayerData::Instance()->PId().value_or("");
    // Two reasons to clean at once: the name is too long and ends in a newline. The board must
    // then show the 32-character form.
    AppInterface::Instance()->UpdateLeardBoard(7, long40 + "\n", "", pid);
    w.Settle();
    EXPECT_TRUE(w.data.Logged(LogType::Warning, "leaderboard name was cleaned")) << w.data.Problems();
    EXPECT_TRUE(w.data.Logged(LogType::Log, "Status Code: 200")) << "the server took the post";
    AppInterface::Instance()->GetLeardBoard(0, 50);
    ASSERT_TRUE(w.Pump([&] { return w.rankOverEvents > 0; }));
    ASSERT_EQ(AppInterface::Instance()->_playRankDatas.size(), 1u) << "the score is on the board";
    EXPECT_EQ(AppInterface::Instance()->_playRankDatas[0].Name, long32);
    EXPECT_EQ(AppInterface::Instance()->_playRankDatas[0].Count, 7);
}

TEST_F(LeaderboardTest, TheScoreLookupAnswersThePlayerJustAheadThenItsHead) {
    const std::string me = Player("me", 10, "me", "");
    Player("far", 90, "far ahead", heads.Url("/h/far.png"));
    Player("near", 25, "just ahead", heads.Url("/h/near.png"));
    // Both other players are ahead of 11; the nearer one, at 25, must be chosen over the one at
    // 90.
    AppInterface::Instance()->GetUserInfoByCount(11, me);
    // The picture comes after the row data, so waiting for it covers both answers.
    ASSERT_TRUE(w.Pump([&] { return w.rankSprites > 0; })) << w.data.Problems();
    ASSERT_EQ(w.rankData.size(), 1u);
    EXPECT_EQ(w.rankData[0].Name, "just ahead");
    // Nobody ahead: nothing is sent.
    AppInterface::Instance()->GetUserInfoByCount(91, me);
    w.Settle();
    EXPECT_EQ(w.rankData.size(), 1u);
}

TEST_F(AppInterfaceTest, OfflineEveryRequestIsSkipped) {
    // An empty server setting means offline play.
    platform::Application::Get().SetSetting(AppInterface::kServerSetting, "");
    AppInterface* app = AppInterface::Instance();
    app->GetLeardBoard(0, 50);
    app->GetUserInfoByCount(1, "p");
    app->UpdateLeardBoard(1, "n", "", "p");
    app->UploadSavedData("{}", false);
    app->GetOpenId("tapuser");
    w.data.engine().Step(5);
    EXPECT_EQ(platform::HttpClient::Instance().activeCount(), 0u);
    // One log line for each of the five calls above. The skipped board read sends no event, unlike
    // a read that was tried and failed.
    EXPECT_EQ(w.data.CountLogged(AppInterface::kNotConfiguredLog), 5);
    EXPECT_EQ(app->accountStep(), AppInterface::AccountStep::Failed);
    EXPECT_FALSE(app->leardBoardAvailable());
    EXPECT_EQ(w.rankOverEvents + w.openIdEvents, 0);
}

TEST_F(AppInterfaceTest, AnAddressWithAPortOrPathIsRefused) {
    // In order: a port in the address, another scheme, a path, no scheme at all, and a space in
    // the host.
    for (const char* bad : {"http://127.0.0.1:9000", "ftp://host", "https://host/path", "host", "https://a b"}) {
        platform::Application::Get().SetSetting(AppInterface::kServerSetting, bad);
        EXPECT_FALSE(AppInterface::Instance()->IsServerConfigured()) << bad;
    }
    // A single trailing slash is accepted and dropped, so the port can follow the host directly in
    // the finished address.
    platform::Application::Get().SetSetting(AppInterface::kServerSetting, "https://game.example.com/");
    EXPECT_EQ(AppInterface::Instance()->AccountUrl("/x"), "https://game.example.com:" +
                                                              platform::Application::Get().Setting(
                                                                  AppInterface::kAccountPortSetting) +
                                                              "/x");
}

TEST_F(AppInterfaceTest, AnUploadOutsideTheLoginWaitsForAPlayerId) {
    PlayerData::Instance()->SetPId(std::nullopt);
    AppInterface::Instance()->UploadSavedData("{}", false);
    EXPECT_EQ(platform::HttpClient::Instance().activeCount(), 0u);
    EXPECT_TRUE(w.data.Logged(LogType::Log, "no player id yet"));

    AppInterface::Instance()->GetOpenId("tapuser-q");
    ASSERT_TRUE(w.Pump([&] { return w.AccountStepEnded(); }));
    // The quit-time upload, given a bounded wait to arrive.
    w.data.engine().Quit();
    // Quitting starts the upload but does not wait for it; FinishUploads then waits up to 5
    // seconds and reports whether it finished.
    EXPECT_EQ(AppInterface::Instance()->uploadsInFlight(), 1);
    EXPECT_TRUE(AppInterface::FinishUploads(5));
    EXPECT_EQ(AppInterface::Instance()->uploadsInFlight(), 0);
    // One version: the upload made at quit. The one refused earlier for want of a pid was not kept
    // and sent later.
    EXPECT_EQ(w.store->SaveVersionCount(PlayerData::Instance()->PId().value_or("")), 1);
}

}  // namespace
}  // namespace corvane
