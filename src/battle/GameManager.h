// The manager of the home scene "MainScene": shows the home panel, plays the home music, owns the
// home toast banner and makes sure the profile has its three level-chest slots.
//
// Start: ShowUIPanel("UIPanel/HomePanel"); instantiate `mainsceneBgMusic` from the catalogue (when it
// is there, `bgAudio` is its audio source, at the profile's music volume); an empty level-chest list
// gets three empty slots (a list that holds entries is left as it is).
#pragma once
#include <string>
#include <vector>

#include "battle/Effect.h"
#include "core/MonoSingleton.h"
#include "platform/AssetOperation.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace corvane {

class GameManager : public MonoSingleton<GameManager> {
public:
    static constexpr const char* kHomePanel = "UIPanel/HomePanel";
    static constexpr int kChestSlots = 3;

    // The home content panels, one per tab of the home panel's bar (see HomePanel::SetPanel).
    std::vector<platform::Ref<platform::GameObject>> Panels;
    platform::Ref<Effect> effect;           // the home toast banner
    std::string mainsceneBgMusic;           // catalogue key of the home music object
    platform::Ref<platform::AudioSource> bgAudio;

    // Music volume := the profile's MusicValue (after the settings were stored).
    void SetBgAudio();
    // Music volume := index (the settings slider's live preview; nothing is stored).
    void UpdateBgAudio(float index);
    // Activates the banner and shows `tips` in the style of `quality`.
    void Tips(const std::string& tips, int quality);

    void Start() override;

private:
    platform::AssetHandle musicRequest_;
};

}  // namespace corvane
