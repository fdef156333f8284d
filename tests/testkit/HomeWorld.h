// A run of the game from its first scene to the home screen, headless, on a private data folder; a
// second HomeWorld on the same folder is the next start of the program (the stored profile is kept).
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
#include "battle/GameManager.h"
#include "core/UIManager.h"
#include "data/ReadJsonTestKit.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"
#include "ui/battle/StationPanel.h"
#include "ui/home/HomePanel.h"
#include "ui/home/RankPanel.h"
#include "ui/home/SetPanel.h"

namespace corvane::testkit {

class HomeWorld {
public:
    explicit HomeWorld(uint32_t seed = 5) : data(seed) {}
    HomeWorld(uint32_t seed, std::filesystem::path folder, bool ownsFolder) : data(seed, std::move(folder), ownsFolder) {}

    platform::Engine& engine() { return data.engine(); }

    // The first scene, then frames until the home panel has started.
    bool Boot(float seconds = 20) {
        LoadFirstScene();
        return RunUntilHome(seconds);
    }
    bool RunUntilHome(float seconds = 20) {
        return engine().RunUntil([this] { return HomeReady(); }, seconds);
    }
    bool HomeReady() {
        HomePanel* h = home();
        return engine().activeSceneName() == "MainScene" && h && h->isInited;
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
