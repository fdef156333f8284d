// A run from the first scene through the login to home, headless, against the reference game server
// on 127.0.0.1: the account step with the stored save, the next launch as the same player, the
// ranking read; and with the server down: the login's retry and play-offline choices, a home that
// works offline on the stored save, a ranking tab and a rank strip that say they are unavailable.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/LoginScene.h"
#include "battle/StationManager.h"
#include "online/AppInterface.h"
#include "online/TapLogin.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/Prefs.h"
#include "platform/sdk/AntiAddictionUIKit.h"
#include "profile/SaveJson.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"
#include "testkit/HomeWorld.h"

namespace corvane {
namespace {

using platform::Application;

// The reference server on loopback with its own in-memory database and any free ports.
struct ReferenceServer {
    ReferenceServer() {
        store->Prepare();
        server::ServerConfig config;
        config.accountPort = 0;
        config.rankPort = 0;
        config.threads = 4;
        game = std::make_unique<server::GameServer>(*store, config);
        game->Start();
    }
    std::unique_ptr<server::SqliteStore> store = std::make_unique<server::SqliteStore>(":memory:");
    std::unique_ptr<server::GameServer> game;
};

void PointClientAt(int accountPort, int rankPort) {
    auto& app = Application::Get();
    app.SetSetting(AppInterface::kServerSetting, "http://127.0.0.1");
    app.SetSetting(AppInterface::kAccountPortSetting, std::to_string(accountPort));
    app.SetSetting(AppInterface::kRankPortSetting, std::to_string(rankPort));
}

// A loopback port nobody listens on: bound, never listening, then closed.
int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Frames until `done` holds, waiting on the client's sockets between them; bounded in real time.
bool Pump(platform::Engine& engine, const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::HttpClient::Instance().WaitForActivity(5);
        engine.Step(1);
    }
    return true;
}

void StoreSave(int coins, int unlocked) {
    SaveData record = SaveData::DefaultRecord();
    record.CoinNum = coins;
    record.UnlockLevel = unlocked;
    ASSERT_TRUE(platform::Prefs::Get().SetString(ReadJson::kSavedDataKey, SaveJson::Write(record)));
}

constexpr const char* kLoadedLine = "AppInterface: the stored save is the live record";

int CountLoaded(const testkit::HomeWorld& home) {
    int n = 0;
    for (const auto& entry : home.data.logs) n += entry.second.rfind(kLoadedLine, 0) == 0;
    return n;
}

TEST(LoginToHome, AgainstTheServerTheRunSignsInUploadsAndTheNextLaunchIsTheSamePlayer) {
    ReferenceServer server;  // outlives both runs: their connections close first
    const std::filesystem::path folder = testkit::ReadJsonWorld::NewFolder();
    std::string pid;
    {
        testkit::HomeWorld home(31, folder, false);
        PointClientAt(server.game->accountPort(), server.game->rankPort());
        StoreSave(4321, 3);
        ASSERT_TRUE(home.Boot()) << home.Problems();

        // It went through the login: agreement, sign-in, account step, verification.
        EXPECT_EQ(home.data.prefs().GetString(TapLogin::kAgreeKey), "sure");
        EXPECT_TRUE(home.data.Logged(platform::LogType::Log, "向开发者服务器请求OpenId,Code为：homeworld-player"));
        EXPECT_TRUE(home.data.Logged(platform::LogType::Log, "code: 500"));
        EXPECT_EQ(AppInterface::Instance()->accountStep(), AppInterface::AccountStep::Succeeded);
        pid = TextOf(home.profile()->PId());
        ASSERT_FALSE(pid.empty());
        EXPECT_EQ(server.store->PidByOpenid(testkit::HomeWorld::kPlayerId).value_or(""), pid);
        // The stored save is the live record, put there once, and the login's write kept it.
        EXPECT_EQ(home.profile()->CoinNum(), 4321);
        EXPECT_EQ(home.profile()->UnlockLevel(), 3);
        EXPECT_EQ(CountLoaded(home), 1);
        EXPECT_EQ(home.profile()->PlayerName().value_or(""), testkit::HomeWorld::kPlayerNickname);
        EXPECT_EQ(home.ActivePanels(), "00100");

        // A score on the board, then the ranking tab reads it from the server.
        AppInterface::Instance()->UpdateLeardBoard(3 * 5 + 1, testkit::HomeWorld::kPlayerNickname, "", pid);
        ASSERT_TRUE(Pump(home.engine(), [] { return AppInterface::Instance()->uploadsInFlight() == 0; }));
        home.home()->bottomToggles.at(3)->Click();
        ASSERT_TRUE(Pump(home.engine(), [&] { return !AppInterface::Instance()->leardBoardLoading(); }));
        home.engine().Step();
        EXPECT_TRUE(AppInterface::Instance()->leardBoardAvailable());
        EXPECT_FALSE(home.rank()->offlineTip->gameObject()->activeSelf());
        ASSERT_GE(home.rank()->content->childCount(), 1);
        auto* row = home.rank()->content->GetChild(0)->gameObject()->GetComponent<InfoItem>();
        EXPECT_EQ(row->_playerName->text(), testkit::HomeWorld::kPlayerNickname);

        home.engine().Quit();
        EXPECT_TRUE(AppInterface::FinishUploads(5)) << "the quit-time upload finished";
    }
    {
        testkit::HomeWorld again(32, folder, true);
        PointClientAt(server.game->accountPort(), server.game->rankPort());
        ASSERT_TRUE(again.Boot()) << again.Problems();
        EXPECT_TRUE(again.data.Logged(platform::LogType::Log, "TapTap 已登录")) << "the signed-in account was kept";
        EXPECT_EQ(TextOf(again.profile()->PId()), pid) << "the same player, not a second account";
        EXPECT_EQ(again.profile()->CoinNum(), 4321);
        EXPECT_EQ(CountLoaded(again), 1);
        EXPECT_TRUE(again.data.Logged(platform::LogType::Log, "本地数据上传成功"));
        auto saved = server.store->LatestSave(pid);
        ASSERT_TRUE(saved.has_value());
        auto record = SaveJson::TryRead(saved->data);
        ASSERT_TRUE(record.has_value()) << saved->data;
        EXPECT_EQ(record->CoinNum, 4321) << "the login uploaded the stored save";
        again.engine().Quit();
        EXPECT_TRUE(AppInterface::FinishUploads(5));
    }
}

TEST(LoginToHome, WithTheServerDownTheLoginOffersRetryAndOfflineAndHomeWorksOffline) {
    testkit::HomeWorld home(33);
    const int port = ClosedPort();
    PointClientAt(port, port);
    StoreSave(555, 2);
    LoadFirstScene();

    // As a player until the login says the server cannot be reached.
    auto choicesShown = [] {
        TapLogin* login = TapLogin::Existing();
        return login && login->retryBtn && login->retryBtn->gameObject()->activeSelf();
    };
    auto untilChoices = [&] {
        return Pump(home.engine(), [&] {
            if (choicesShown()) return true;
            StepLoginAsPlayer();
            return false;
        });
    };
    ASSERT_TRUE(untilChoices()) << home.Problems();
    TapLogin* login = TapLogin::Existing();
    EXPECT_EQ(login->loadingText->text(), TapLogin::kServerFailed);
    EXPECT_TRUE(login->offlineBtn->gameObject()->activeSelf());
    EXPECT_EQ(home.profile()->CoinNum(), 555) << "the failed step loaded the stored save";

    // Retry: still down, the choices come back; the live record is not replaced again.
    home.profile()->SetCoinNum(560);
    ASSERT_TRUE(login->retryBtn->Click());
    EXPECT_FALSE(login->retryBtn->gameObject()->activeSelf());
    ASSERT_TRUE(untilChoices()) << home.Problems();
    EXPECT_EQ(home.data.CountLogged("向开发者服务器请求OpenId,Code为：homeworld-player"), 2);
    EXPECT_EQ(CountLoaded(home), 1);
    EXPECT_EQ(home.profile()->CoinNum(), 560);

    // Offline: the real-name check still decides, then home with the stored save.
    ASSERT_TRUE(TapLogin::Existing()->offlineBtn->Click());
    ASSERT_TRUE(home.RunUntilHome()) << home.Problems();
    EXPECT_TRUE(home.data.Logged(platform::LogType::Log, "TapTap 调用快速认证"));
    EXPECT_TRUE(home.data.Logged(platform::LogType::Log, "code: 500"));
    EXPECT_EQ(home.profile()->CoinNum(), 560);
    EXPECT_EQ(home.profile()->UnlockLevel(), 2);
    EXPECT_EQ(TextOf(home.profile()->PId()), "") << "no player id without the server";
    auto stored = SaveJson::TryRead(home.data.prefs().GetString(ReadJson::kSavedDataKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->CoinNum, 560) << "never the default record over the player's progress";
    EXPECT_EQ(home.station()->StationIndex(), 2);

    // The ranking tab says the board is unavailable once its read fails.
    home.home()->bottomToggles.at(3)->Click();
    ASSERT_TRUE(Pump(home.engine(), [] { return !AppInterface::Instance()->leardBoardLoading(); }));
    home.engine().Step();
    EXPECT_FALSE(AppInterface::Instance()->leardBoardAvailable());
    EXPECT_TRUE(home.rank()->offlineTip->gameObject()->activeInHierarchy());
    EXPECT_EQ(home.rank()->offlineTip->text(), RankPanel::kUnavailableTip);

    // A stage still starts offline, and its rank strip says the board is unavailable.
    home.home()->bottomToggles.at(2)->Click();
    ASSERT_TRUE(home.station()->startBtn->Click());
    ASSERT_TRUE(Pump(home.engine(), [] { return StationManager::Existing() != nullptr; })) << home.Problems();
    home.engine().Step(2);
    StationManager* sm = StationManager::Existing();
    ASSERT_TRUE(sm->_rankName);
    EXPECT_EQ(sm->_rankName->text(), StationManager::kRankUnavailable);

    // Quit: nothing to upload without a player id, and the wait ends at once.
    home.engine().Quit();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(AppInterface::FinishUploads(5));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
}

TEST(LoginToHome, WithNoServerSetTheLoginStillSignsInAndVerifiesThenHomeHasTheStoredSave) {
    testkit::HomeWorld home(34);
    StoreSave(77, 4);
    Application::Get().SetSetting(platform::AntiAddictionUIKit::kResultSetting, "1030");
    LoadFirstScene();
    // A refused real-name check keeps the player out, offline too.
    home.engine().RunUntil([] { StepLoginAsPlayer(); return false; }, 5);
    EXPECT_FALSE(home.HomeReady());
    ASSERT_TRUE(TapLogin::Existing());
    EXPECT_EQ(TapLogin::Existing()->loadingText->text(), TapLogin::kVerifyRefused);
    EXPECT_EQ(home.profile()->CoinNum(), 77);
    EXPECT_NE(home.profile()->PlayerName().value_or(""), testkit::HomeWorld::kPlayerNickname)
        << "nothing of the account stored before the go-ahead";
    EXPECT_EQ(home.data.CountLogged("向开发者服务器请求OpenId,Code为：homeworld-player"), 0);
    EXPECT_TRUE(home.data.Logged(platform::LogType::Log, "login success:TDSUser(homeworld-player)"));
}

TEST(LoginToHome, WithNoServerSetAnAllowedPlayerReachesHomeWithTheStoredSave) {
    testkit::HomeWorld home(35);
    StoreSave(78, 5);
    ASSERT_TRUE(home.Boot()) << home.Problems();
    EXPECT_EQ(home.profile()->CoinNum(), 78);
    EXPECT_EQ(home.profile()->UnlockLevel(), 5);
    EXPECT_EQ(CountLoaded(home), 1);
    EXPECT_EQ(home.profile()->OpenId().value_or(""), testkit::HomeWorld::kPlayerId);
    EXPECT_TRUE(home.data.Logged(platform::LogType::Log, "code: 500"));
    EXPECT_EQ(home.data.CountLogged("向开发者服务器请求OpenId,Code为：homeworld-player"), 0);
}

TEST(LoginToHome, TheWeChatBuildGoesFromTheFirstSceneToHomeOnlineAndOffline) {
    ReferenceServer server;
    for (bool online : {true, false}) {
        testkit::HomeWorld home(36);
        Application::Get().SetSetting(kLoginVariantSetting, "wechat");
        if (online) PointClientAt(server.game->accountPort(), server.game->rankPort());
        StoreSave(90, 6);
        ASSERT_TRUE(home.Boot()) << online << home.Problems();
        EXPECT_EQ(home.profile()->CoinNum(), 90) << online;
        EXPECT_EQ(home.profile()->UnlockLevel(), 6) << online;
        EXPECT_EQ(CountLoaded(home), 1) << online;
        const std::string device = home.data.prefs().GetString(AppInterface::kOpenIdKey);
        if (online) {
            ASSERT_FALSE(device.empty());
            EXPECT_EQ(server.store->PidByOpenid(device).value_or(""), TextOf(home.profile()->PId()));
        } else {
            EXPECT_TRUE(device.empty()) << "offline no account step ran";
        }
    }
}

}  // namespace
}  // namespace corvane
