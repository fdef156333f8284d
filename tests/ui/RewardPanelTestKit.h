// A loaded world for the equipment and reward screens: the shipped tables, the profile, a fixed clock, a
// 1080 x 1920 canvas, the panel models registered, and taps routed through the pointer like a player's.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "app/RewardPanels.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/Asset.h"
#include "platform/AssetCatalogue.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Ui.h"
#include "profile/EquipMentTestKit.h"

namespace corvane::testkit {

class RewardPanelTest : public ProfileTest {
public:
    void SetUp() override {
        ProfileTest::SetUp();
        if (HasFatalFailure()) return;
        // The frames the home scene gives the data hub.
        for (int q = 0; q <= 5; ++q)
            tables->qualityImage.push_back(platform::Sprite::Create(
                platform::AssetCatalogue::Get().LoadNow<platform::Texture>(QualityImageKey(q))));
        canvasGo = platform::GameObject::Create<platform::RectTransform>("Canvas");
        canvasGo->AddComponent<platform::Canvas>();
        EventDispatcher::Instance().AddEventListener(
            EventDefine::EVENT_PLAY_MUSIC, DataEventHandlerFunction(this, std::function<void(Corvane::EventArgs&)>(
                                                                              [this](Corvane::EventArgs& e) { sounds.push_back(e.Data().ToString()); })));
    }

    // The model `key` made under the canvas, filling it.
    platform::GameObject* Open(const std::string& key) {
        auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key);
        EXPECT_TRUE(model) << key;
        platform::GameObject* go = model->Instantiate(canvasGo->transform());
        if (auto* rt = platform::RectTransform::Of(go)) rt->Stretch();
        return go;
    }
    // A player's tap on the widget's centre; false when it did not reach the widget.
    bool Tap(platform::Component* widget) {
        return widget && platform::EventSystem::current().ClickOn(widget->gameObject());
    }
    template <class T>
    bool Tap(const platform::Ref<T>& widget) {
        return Tap(widget.Get());
    }
    int Taps() const {
        int n = 0;
        for (const auto& s : sounds) n += s == "tapButton";
        return n;
    }
    // Frames for `seconds` of game time.
    void Run(float seconds) { w.engine().RunFor(seconds); }
    static std::string Shown(const platform::Ref<platform::Text>& t) { return t ? t->displayedText() : std::string("(none)"); }

    platform::GameObject* canvasGo = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace corvane::testkit
