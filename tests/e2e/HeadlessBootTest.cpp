// The program's headless boot (`corvane --headless`) on a private data folder: through the login to
// home and out again, offline and against the reference server on 127.0.0.1, with its report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "data/ReadJsonTestKit.h"
#include "profile/SaveJson.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"

namespace corvane {
namespace {

// The boot reads its data folder and settings from the environment, as the program does; each case
// runs in its own process, and the variables are put back.
class HeadlessBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testkit::ReadJsonWorld::NewFolder();
        Set("XDG_DATA_HOME", folder.string());
        Set("CORVANE_SETTING_TAPTAP_SIGNIN_USER_ID", "boot-player");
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
    int Boot(std::string& report) {
        std::ostringstream out;
        const int rc = RunHeadlessBoot(BootOptions{}, out);
        report = out.str();
        return rc;
    }
    static bool Has(const std::string& report, const std::string& line) { return report.find(line) != std::string::npos; }

    std::filesystem::path folder;
    std::vector<std::string> set;
};

TEST_F(HeadlessBootTest, OfflineItSignsInVerifiesReachesHomeAndTheNextBootUsesTheStoredSave) {
    std::string report;
    ASSERT_EQ(Boot(report), 0) << report;
    EXPECT_TRUE(Has(report, "tables loaded: 25/25")) << report;
    EXPECT_TRUE(Has(report, "profile (new, ")) << report;
    EXPECT_TRUE(Has(report, "login (TapTap): signed in as boot-player, real-name check passed; no game server "
                            "configured, played offline; stored save none"))
        << report;
    EXPECT_TRUE(Has(report, "start-up complete: home scene shown")) << report;
    EXPECT_FALSE(Has(report, "uploads still unfinished")) << report;

    ASSERT_EQ(Boot(report), 0) << report;
    EXPECT_TRUE(Has(report, "profile (stored, ")) << report;
    EXPECT_TRUE(Has(report, "stored save in use")) << report;
}

TEST_F(HeadlessBootTest, AgainstTheServerTheAccountStepRunsAndTheQuitUploadArrives) {
    auto store = std::make_unique<server::SqliteStore>(":memory:");
    store->Prepare();
    server::ServerConfig config;
    config.accountPort = 0;
    config.rankPort = 0;
    config.threads = 4;
    server::GameServer game(*store, config);
    game.Start();
    Set("CORVANE_SETTING_GAME_SERVER_URL", "http://127.0.0.1");
    Set("CORVANE_SETTING_GAME_SERVER_ACCOUNT_PORT", std::to_string(game.accountPort()));
    Set("CORVANE_SETTING_GAME_SERVER_RANK_PORT", std::to_string(game.rankPort()));

    std::string report;
    ASSERT_EQ(Boot(report), 0) << report;
    const auto pid = store->PidByOpenid("boot-player");
    ASSERT_TRUE(pid.has_value()) << report;
    EXPECT_TRUE(Has(report, "account step done with the game server, player id " + *pid)) << report;
    EXPECT_FALSE(Has(report, "uploads still unfinished")) << report;
    // The first launch's login had no player id to upload with; the quit-time upload did, and was
    // waited for.
    auto saved = store->LatestSave(*pid);
    ASSERT_TRUE(saved.has_value()) << report;
    auto record = SaveJson::TryRead(saved->data);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(TextOf(record->PId), *pid);
}

}  // namespace
}  // namespace corvane
