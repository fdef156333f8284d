// The bot against a game server that is slow or silent: the login's requests are waited for in real
// time, so the run still reaches and plays its stage (online once the slow server answers, offline when
// it never does) and says so in its JSON; a run that cannot reach its stage in its allowance is
// reported as not played, with its own exit code, and the quit-time upload is waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/bot/BotCommand.h"
#include "app/bot/BotSummary.h"
#include "data/ReadJsonTestKit.h"
#include "online/AppInterface.h"
#include "platform/HttpClient.h"
#include "platform/Application.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"

namespace corvane {
namespace {

using bot::BotOptions;
using bot::BotSummary;

// A real HTTP server on 127.0.0.1 in front of the reference server: it holds every request for
// `delayMs` before passing it on, or (silent) holds it until the test ends without answering.
class DelayingProxy {
public:
    DelayingProxy(int targetPort, int delayMs, bool silent) : target_(targetPort), delayMs_(delayMs), silent_(silent) {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { Forward(req, res); };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~DelayingProxy() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        woken_.notify_all();
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    int requests() const { return requests_; }

private:
    void Forward(const httplib::Request& req, httplib::Response& res) {
        ++requests_;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (silent_) {
                woken_.wait(lock, [this] { return released_; });
                res.status = 503;
                return;
            }
            woken_.wait_for(lock, std::chrono::milliseconds(delayMs_), [this] { return released_; });
        }
        httplib::Client client("127.0.0.1", target_);
        const std::string path = req.target.empty() ? req.path : req.target;
        httplib::Result r = req.method == "POST"
                                ? client.Post(path, req.body, req.get_header_value("Content-Type"))
                                : client.Get(path);
        if (!r) {
            res.status = 502;
            return;
        }
        res.status = r->status;
        res.set_content(r->body, r->get_header_value("Content-Type"));
    }

    int target_, delayMs_;
    bool silent_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool released_ = false;
};

class BotSlowServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testkit::ReadJsonWorld::NewFolder();
        store = std::make_unique<server::SqliteStore>(":memory:");
        store->Prepare();
        server::ServerConfig config;
        config.accountPort = 0;
        config.rankPort = 0;
        config.threads = 4;
        game = std::make_unique<server::GameServer>(*store, config);
        game->Start();
        Set("CORVANE_SETTING_TAPTAP_SIGNIN_USER_ID", "slow-player");
    }
    void TearDown() override {
        for (const auto& name : set) unsetenv(name.c_str());
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Set(const std::string& name, const std::string& value) {
        setenv(name.c_str(), value.c_str(), 1);
        set.push_back(name);
    }
    void PointAt(const DelayingProxy& account, const DelayingProxy& rank) {
        Set("CORVANE_SETTING_GAME_SERVER_URL", "http://127.0.0.1");
        Set("CORVANE_SETTING_GAME_SERVER_ACCOUNT_PORT", std::to_string(account.port()));
        Set("CORVANE_SETTING_GAME_SERVER_RANK_PORT", std::to_string(rank.port()));
    }
    // One stage-1 run with --json; the exit code, the summary line read back, and the progress text.
    int Run(BotOptions o, std::optional<BotSummary>& summary, std::string& log) {
        o.stage = 1;
        o.seed = 4;
        o.json = true;
        o.dataDir = folder.string();
        std::ostringstream out, err;
        const int rc = bot::RunBot(o, out, err);
        summary = BotSummary::FromJson(out.str());
        log = out.str() + err.str();
        return rc;
    }

    std::filesystem::path folder;
    std::unique_ptr<server::SqliteStore> store;
    std::unique_ptr<server::GameServer> game;
    std::vector<std::string> set;
};

TEST_F(BotSlowServerTest, AServerAnsweringAfterASecondAndAHalfIsWaitedForAndTheStageIsPlayedOnline) {
    DelayingProxy account(game->accountPort(), 1500, false), rank(game->rankPort(), 1500, false);
    PointAt(account, rank);
    std::optional<BotSummary> s;
    std::string log;
    EXPECT_EQ(Run({}, s, log), 0) << log;
    ASSERT_TRUE(s.has_value()) << log;
    EXPECT_TRUE(s->played) << log;
    EXPECT_EQ(s->ResultWord() == "win" || s->ResultWord() == "lose", true) << log;
    EXPECT_EQ(s->login, BotSummary::kLoginOnline) << log;
    EXPECT_GT(s->simSeconds, 60) << "a whole stage was played: " << log;
    EXPECT_GT(s->bosses, 0) << log;
    EXPECT_GE(account.requests(), 2) << "the account step went through the slow server";
    // The quit-time upload was waited for: the server holds the save of the player it registered.
    const auto pid = store->PidByOpenid("slow-player");
    ASSERT_TRUE(pid.has_value()) << log;
    EXPECT_TRUE(store->LatestSave(*pid).has_value()) << log;
    EXPECT_EQ(log.find("uploads still unfinished"), std::string::npos) << log;
}

TEST_F(BotSlowServerTest, AServerThatNeverAnswersTimesOutAndTheStageIsPlayedOffline) {
    DelayingProxy account(game->accountPort(), 0, true), rank(game->rankPort(), 0, true);
    PointAt(account, rank);
    Set("CORVANE_SETTING_HTTP_TIMEOUT_SECONDS", "1");
    std::optional<BotSummary> s;
    std::string log;
    EXPECT_EQ(Run({}, s, log), 0) << log;
    ASSERT_TRUE(s.has_value()) << log;
    EXPECT_TRUE(s->played) << log;
    EXPECT_EQ(s->login, BotSummary::kLoginServerFailed) << log;
    EXPECT_GT(s->simSeconds, 60) << log;
    EXPECT_GE(account.requests(), 1);
}

TEST_F(BotSlowServerTest, ARunThatCannotReachItsStageIsNotPlayedNeverALoss) {
    // Offline, with far too little game time to pass the login, home and the prepare screen.
    BotOptions o;
    o.maxSecondsToStage = 0.5f;
    std::optional<BotSummary> s;
    std::string log;
    EXPECT_EQ(Run(o, s, log), bot::kNotPlayedExit) << log;
    ASSERT_TRUE(s.has_value()) << log;
    EXPECT_FALSE(s->played);
    EXPECT_FALSE(s->won);
    EXPECT_EQ(s->ResultWord(), "not_played");
    EXPECT_NE(log.find("\"result\":\"not_played\""), std::string::npos) << log;
    EXPECT_EQ(s->login, BotSummary::kLoginOffline);
    EXPECT_EQ(s->simSeconds, 0);
}

}  // namespace
}  // namespace corvane
