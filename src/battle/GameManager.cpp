#include "battle/GameManager.h"

#include <cmath>
#include <optional>

#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"

namespace corvane {

void GameManager::Start() {
    UIManager::Instance()->ShowUIPanel(kHomePanel);

    if (!mainsceneBgMusic.empty()) {
        musicRequest_ = platform::Assets::Instantiate(mainsceneBgMusic);
        musicRequest_->Completed.Add(this, [this](const platform::AssetHandle& h) {
            if (!h->Succeeded() || !h->Instance()) return;  // the catalogue has logged why
            bgAudio = h->Instance()->GetComponentInChildren<platform::AudioSource>(true);
            // The stored volume from the first note on, not only after the settings are closed.
            SetBgAudio();
        });
    }

    PlayerData* profile = PlayerData::Instance();
    if (profile->BoxItem_GK().empty())
        profile->SetBoxItem_GK(std::vector<std::optional<BoxItemData_GK>>(kChestSlots));
}

void GameManager::SetBgAudio() {
    if (!bgAudio) return;
    const float v = PlayerData::Instance()->MusicValue();
    bgAudio->SetVolume(std::isfinite(v) ? v : 1.0f);
}

void GameManager::UpdateBgAudio(float index) {
    if (bgAudio) bgAudio->SetVolume(index);
}

void GameManager::Tips(const std::string& tips, int quality) {
    if (!effect) {
        platform::Debug::Log(tips);  // no banner in this scene: the notice still reaches the log
        return;
    }
    effect->gameObject()->SetActive(true);
    effect->ShowEffectFun(tips, quality);
}

}  // namespace corvane
