// A run of the game from its first scene to the home screen, headless, on a private data folder; a
// second HomeWorld on the same folder is the next start of the program (the stored profile, the
// agreement and the signed-in account are kept). The login scene between them is passed as a player
// does (RunToHomeAsPlayer: agree, tap to sign in through the stand-in, play offline when the server
// fails); with no game server set, the login plays offline.
//
//   testkit::HomeWorld home;
//   ASSERT_TRUE(home.Boot()) << home.Problems();
//   home.station()->OnRightBtn();
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "battle/GameManager.h"
#include "core/UIManager.h"
#include "data/ReadJsonTestKit.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/sdk/TDSUser.h"
#include "profile/PlayerData.h"
#include "ui/battle/StationPanel.h"
#include "ui/home/HomePanel.h"
#include "ui/home/RankPanel.h"
#include "ui/home/SetPanel.h"

namespace corvane::testkit {

class HomeWorld {
public:
    static constexpr const char* kPlayerId = "homeworld-player";
    static constexpr const char* kPlayerNickname = "雾灯旅人";

    explicit HomeWorld(uint32_t seed = 5) : data(seed) { SignInAs(kPlayerId); }
    HomeWorld(uint32_t seed, std::filesystem::path folder, bool ownsFolder) : data(seed, std::move(folder), ownsFolder) {
        SignInAs(kPlayerId);
    }
    // The account the sign-in stand-in hands out (a fixed one keeps the run repeatable).
    void SignInAs(const std::string& userId) {
        platform::Application::Get().SetSetting(platform::TDSUser::kUserIdSetting, userId);
        platform::Application::Get().SetSetting(platform::TDSUser::kNicknameSetting, kPlayerNickname);
    }

    platform::Engine& engine() { return data.engine(); }

    // The first scene, the login as a player passes it, then frames until the home panel has started.
    bool Boot(float seconds = 20) {
        LoadFirstScene();
        return RunUntilHome(seconds);
    }
    bool RunUntilHome(float seconds = 20) { return RunToHomeAsPlayer(seconds); }
    bool HomeReady() { return HomeShown(); }
    // One frame, with the player acting on the login scene when it is up.
    void StepAsPlayer() {
        StepLoginAsPlayer();
        engine().Step();
    }
    // Loads the home scene again (as the settlement screens do) and waits for its home panel.
    bool GoHome(float seconds = 20) {
        auto load = platform::Assets::LoadScene("MainScene");
        if (!engine().RunUntil([&] { return load->IsDone(); }, seconds) || !load->Succeeded()) return false;
        return RunUntilHome(seconds);
    }
    bool RunUntilScene(const std::string& name, float seconds = 5) {
        return engine().RunUntil([&] { return engine().activeSceneName() == name; }, seconds);
    }

    // A stand-in for the stage scene: `build` runs as its factory.
    void RegisterStationScene(std::function<void()> build) {
        platform::AssetCatalogue::Get().RegisterScene("StationScene", std::move(build));
    }

    HomePanel* home() {
        UIManager* ui = UIManager::Existing();
        return ui ? dynamic_cast<HomePanel*>(ui->GetUIPanel("UIPanel/HomePanel")) : nullptr;
    }
    GameManager* gm() { return GameManager::Existing(); }
    platform::GameObject* panel(int index) { return gm()->Panels.at(size_t(index)).Get(); }
    StationPanel* station() { return panel(2)->GetComponent<StationPanel>(); }
    RankPanel* rank() { return panel(3)->GetComponent<RankPanel>(); }
    SetPanel* settings() { return station()->setPanel->GetComponent<SetPanel>(); }
    PlayerData* profile() { return PlayerData::Instance(); }
    // Which content panels are active, as a string of 0/1 by index ("00100": the stage select).
    std::string ActivePanels() {
        std::string s;
        for (auto& p : gm()->Panels) s += p && p->activeSelf() ? '1' : '0';
        return s;
    }

    std::string Problems() const { return data.Problems(); }

    ReadJsonWorld data;
};

}  // namespace corvane::testkit
