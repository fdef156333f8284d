// A stage world for the battle screens: the shipped tables and art loaded, the profile and the ad SDK
// ready (scripted outcomes through the "tapad.outcome" setting), a stage manager, the two panel layers
// with their UIManager, a bare "MainScene", and helpers to press buttons as a player does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BattlePanels.h"
#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "core/ResourcesManager.h"
#include "core/UIManager.h"
#include "data/ReadJsonTestKit.h"
#include "online/AppInterface.h"
#include "online/TapTapADManager.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/sdk/TapAdSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerData.h"

namespace corvane::testkit {

// Valid-looking identifiers for the stand-in SDK (never real ones).
inline void SetAdSettings() {
    auto& app = platform::Application::Get();
    app.SetSetting(TapTapADManager::kMediaIdSetting, "1000001");
    app.SetSetting(TapTapADManager::kMediaKeySetting, std::string(64, 'k'));
    app.SetSetting(TapTapADManager::kClientIdSetting, "abcdefghij01234567");
    app.SetSetting(TapTapADManager::kSpaceIdSetting, "2000002");
}

inline void SetAdOutcome(const std::string& outcome) {
    platform::Application::Get().SetSetting(platform::TapAdSdk::kOutcomeSetting, outcome);
}

class BattleScreensWorld : public ReadJsonWorld {
public:
    explicit BattleScreensWorld(uint32_t seed = 11) : ReadJsonWorld(seed) {
        catalogue().RegisterScene("MainScene", [this] {
            ++homeScenes;
            platform::GameObject::Create("MainSceneMarker");
        });
        CreateReadJson();
        EXPECT_TRUE(RunUntilReady()) << Problems();
        platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        SetAdSettings();
        SetAdOutcome("verified");
        AppInterface::Instance()->CreatAd();
        engine().Step(2);
    }

    // The stage scene's share the screens need: the panel layers, the loading cache and the stage.
    StationManager* BuildStage() {
        platform::GameObject* canvasGo = platform::GameObject::Create<platform::RectTransform>("Canvas");
        canvasGo->AddComponent<platform::Canvas>();
        auto layer = [&](const char* name) {
            platform::GameObject* go = platform::GameObject::Create<platform::RectTransform>(name);
            go->transform()->SetParent(canvasGo->transform(), false);
            platform::RectTransform::Of(go)->Stretch();
            return go->transform();
        };
        ui = canvasGo->AddComponent<UIManager>();
        ui->normal = layer("Normal");
        ui->top = layer("Top");
        platform::GameObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();
        stage = platform::GameObject::Create("StationManager")->AddComponent<StationManager>();
        engine().Step(2);  // the stage starts and enters Waiting
        return stage.Get();
    }

    // Shows a panel by name and waits until it has popped in.
    template <class P>
    P* Show(const std::string& name) {
        ui->ShowUIPanel(name);
        engine().RunUntil([&] { return ui->GetUIPanel(name) != nullptr; }, 2.0f);
        engine().RunFor(0.7f);
        return dynamic_cast<P*>(ui->GetUIPanel(name));
    }

    // A player's tap on the widget (through the pointer and the event system); false if it missed.
    bool Tap(platform::Component* widget) {
        return widget && platform::EventSystem::current().ClickOn(widget->gameObject());
    }
    bool Tap(platform::GameObject* go) { return go && platform::EventSystem::current().ClickOn(go); }

    // EVENT_AD_ADD names in arrival order, and "tapButton" sounds.
    void CountEvents() {
        EventDispatcher::Instance().AddEventListener(
            EventDefine::EVENT_AD_ADD,
            DataEventHandlerFunction(&adNames, std::function<void(Corvane::EventArgs&)>([this](Corvane::EventArgs& e) {
                adNames.push_back(e.Data().ToString());
            })));
        EventDispatcher::Instance().AddEventListener(
            EventDefine::EVENT_PLAY_MUSIC,
            DataEventHandlerFunction(&sounds, std::function<void(Corvane::EventArgs&)>([this](Corvane::EventArgs& e) {
                sounds.push_back(e.Data().ToString());
            })));
    }

    PlayerData& profile() { return *PlayerData::Instance(); }

    UIManager* ui = nullptr;
    platform::Ref<StationManager> stage;
    int homeScenes = 0;
    std::vector<std::string> adNames;
    std::vector<std::string> sounds;
};

}  // namespace corvane::testkit
