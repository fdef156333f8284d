/*
 * Carries settings between the stored profile and the panel's widgets. Awake wires the listeners,
 * OnEnable loads the stored values into the widgets, and Update feeds the music slider to the
 * GameManager while the panel is open. The switches store through their own listeners, but the
 * sliders have none: their values reach the save record only in Close. Close sets closing_, which
 * stops Update and further closes until OnEnable clears it.
 */
#include "ui/home/SetPanel.h"

#include <algorithm>
#include <cmath>

#include "battle/GameManager.h"
#include "data/ReadJson.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "profile/ComfortSettings.h"
#include "profile/LanguageSetting.h"
#include "profile/PlayerData.h"

namespace corvane {

// std::clamp would pass NaN through, since every comparison with it is false, so non-finite values
// are caught first: 1.7 gives 1, -0.2 gives 0, NaN or an infinity gives 1.
float SetPanel::SliderValue(float stored) { return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 1.0f; }

void SetPanel::Awake() {
    // Wired as soon as the panel first shows, so a tap in its first frame already closes it.
    platform::Ref<SetPanel> self(this);
    if (backPanel) backPanel->onClick.AddListener([self] {
        if (self) self->Close();
    });
    if (damageNumbersToggle)
        damageNumbersToggle->onValueChanged.AddListener([](bool on) { ComfortSettings::Get().SetDamageNumbers(on); });
    if (hitFlashToggle) hitFlashToggle->onValueChanged.AddListener([](bool on) { ComfortSettings::Get().SetHitFlashes(on); });
    if (largeTextToggle) largeTextToggle->onValueChanged.AddListener([](bool on) { ComfortSettings::Get().SetLargeText(on); });
    if (languageToggle)
        languageToggle->onValueChanged.AddListener([](bool on) {
            LanguageSetting::Get().SetLanguage(on ? LanguageSetting::kEnglish : LanguageSetting::kChinese);
        });
}

void SetPanel::OnEnable() {
    closing_ = false;
    PlayerData* profile = PlayerData::Instance();
    if (_YySlider) _YySlider->SetValueWithoutNotify(SliderValue(profile->MusicValue()));
    if (_YxSlider) _YxSlider->SetValueWithoutNotify(SliderValue(profile->SoundValue()));
    ComfortSettings& comfort = ComfortSettings::Get();
    // Set without notifying, because the listeners from Awake would otherwise store each value
    // again just for being shown.
    if (damageNumbersToggle) damageNumbersToggle->SetIsOnWithoutNotify(comfort.damageNumbers());
    if (hitFlashToggle) hitFlashToggle->SetIsOnWithoutNotify(comfort.hitFlashes());
    if (largeTextToggle) largeTextToggle->SetIsOnWithoutNotify(comfort.largeText());
    if (languageToggle) languageToggle->SetIsOnWithoutNotify(LanguageSetting::Get().english());
}

void SetPanel::Update() {
    if (_YySlider && !closing_)
        if (GameManager* gm = GameManager::Existing()) gm->UpdateBgAudio(_YySlider->value());
}

void SetPanel::Close() {
    // The shrink takes time, and a second press during it must not save again or restart the
    // tween.
    if (closing_) return;
    closing_ = true;
    // Both volumes in one save: one player action, one stored change.
    SaveData& record = ReadJson::Instance()->savaData;
    if (_YySlider) record.MusicValue = _YySlider->value();
    if (_YxSlider) record.SoundValue = _YxSlider->value();
    PlayerData::Instance()->SavaDataByWxStorage();
    if (GameManager* gm = GameManager::Existing()) gm->SetBgAudio();

    if (auto* background = GetComponent<platform::Image>()) {
        platform::Color c = background->color();
        c.a = 0;
        background->SetColor(c);
    }
    // A close while the panel still pops in: the pop's end must not dim it again.
    platform::Tween::KillOn(transform());
    platform::Ref<platform::GameObject> panel(gameObject());
    // The callback holds a Ref and tests it, as the panel may be destroyed before the tween ends.
    platform::Tween::Scale(transform(), 0.0f, kCloseSeconds).OnComplete([panel] {
        if (panel) panel->SetActive(false);
    });
}

}  // namespace corvane
