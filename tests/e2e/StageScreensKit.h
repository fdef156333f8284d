// The battle screens in a real "StationScene" of the shipped data: the stage built by its factory
// (the prepare screen placed by it), set up and waiting, with the screens' own models.
#pragma once
#include <gtest/gtest.h>

#include "app/StationScene.h"
#include "battle/Player.h"
#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/PreparePanel.h"

namespace corvane::testkit {

class RealStageWorld : public BattleScreensWorld {
public:
    explicit RealStageWorld(uint32_t seed = 7) : BattleScreensWorld(seed) {
        auto& cat = catalogue();
        RegisterStationScene(cat);
        if (!cat.Contains("StationBgMusic", platform::AssetKind::Model))
            cat.RegisterModel("StationBgMusic", [] { return platform::GameObject::Create("StationBgMusic"); });
        profile().SetCurrentLevel(1);
        profile().SetBoxItem_GK(std::vector<std::optional<BoxItemData_GK>>(3));  // as the home scene gives them
    }

    // Loads the stage and waits until it is set up, waiting for the start, its pools filled.
    bool LoadStage() {
        auto load = platform::Assets::LoadScene("StationScene");
        if (!engine().RunUntil([&] { return load->IsDone(); }, 2.0f) || !load->Succeeded()) return false;
        sm = StationManager::Existing();
        ui = UIManager::Existing();
        stage = sm;
        if (!sm || !ui) return false;
        if (!engine().RunUntil([&] { return sm->OldGameState == EGameState::Waiting && bool(sm->playerPrefab); }, 3.0f))
            return false;
        engine().RunFor(0.5f);
        prepare = platform::GameObject::FindComponent<PreparePanel>();
        return prepare != nullptr;
    }

    // The prepare screen as a player goes through it: the free draw, take it, start.
    bool StartThroughPrepare() {
        if (!Tap(prepare->QiYuBtn.Get())) return false;
        engine().RunFor(PreparePanel::kOpenSeconds + 0.6f);
        if (!Tap(prepare->GetBtn.Get())) return false;
        engine().RunFor(0.5f);
        return Tap(prepare->startBtn.Get());
    }

    // The panel by name if it is up (active).
    template <class P>
    P* Up(const char* name) {
        auto* p = ui ? dynamic_cast<P*>(ui->GetUIPanel(name)) : nullptr;
        return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
    }

    StationManager* sm = nullptr;
    PreparePanel* prepare = nullptr;
};

}  // namespace corvane::testkit
