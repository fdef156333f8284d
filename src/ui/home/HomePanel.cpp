/*
 * Links the bottom tabs to the home content panels and picks the tab for each visit. A tab that
 * turns on calls SetPanel through its listener, and StyleTab follows the toggle in both
 * directions. TurnOn is the way to select a tab from code, as it also covers a tab that is on
 * already. Start must add the listeners before it calls TurnOn, or the change would show no panel.
 */
#include "ui/home/HomePanel.h"

#include "battle/GameManager.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "profile/PlayerData.h"

namespace corvane {

using platform::Ref;

void HomePanel::Start() {
    Ref<HomePanel> self(this);
    for (int i = 0; i < int(bottomToggles.size()); ++i) {
        if (!bottomToggles[size_t(i)]) continue;
        bottomToggles[size_t(i)]->onValueChanged.AddListener([self, i](bool on) {
            if (!self) return;
            if (on) self->SetPanel(i);
            self->StyleTab(i, on);
        });
        // The listener reports only later changes, so the state a tab starts with is styled here.
        StyleTab(i, bottomToggles[size_t(i)]->isOn());
    }
    if (tianfuBtn) tianfuBtn->onClick.AddListener([] { GameManager::Instance()->Tips(kTalentTip, 1); });
    // The wish holds for this one visit: home from the prepare screen later is the stage select again.
    PlayerData* profile = PlayerData::Instance();
    const bool openRank = profile->isOpenRank;
    profile->isOpenRank = false;
    TurnOn(openRank ? kRankTab : kStationTab);
    isInited = true;
}

void HomePanel::OnShow() {
    UIBase::OnShow();
    // Until Start has finished, the tab choice is left to it, so a show that comes earlier can't
    // override the ranking wish. The direct SetPanel brings up the stage select even when TurnOn
    // returns early because that tab is missing.
    if (isInited) {
        SetPanel(kStationTab);
        TurnOn(kStationTab);
    }
    PlayerData::Instance()->ClearBuff();
}

void HomePanel::UpdateInfo() {
    PlayerData* profile = PlayerData::Instance();
    if (Icon && profile->PlayerIcon) Icon->SetTexture(profile->PlayerIcon);
}

void HomePanel::SetPanel(int index) {
    GameManager* gm = GameManager::Instance();
    // An index without a panel matches nothing, so every panel goes off.
    for (int i = 0; i < int(gm->Panels.size()); ++i)
        if (platform::GameObject* panel = gm->Panels[size_t(i)].Get()) panel->SetActive(i == index);
}

void HomePanel::TurnOn(int index) {
    if (index < 0 || index >= int(bottomToggles.size()) || !bottomToggles[size_t(index)]) return;
    platform::Toggle* tab = bottomToggles[size_t(index)].Get();
    if (tab->isOn()) {
        SetPanel(index);  // already on: no change to report, but the panel must show
        StyleTab(index, true);
    } else {
        tab->SetIsOn(true);
    }
}

void HomePanel::StyleTab(int index, bool on) {
    platform::Toggle* tab = bottomToggles[size_t(index)].Get();
    if (!tab) return;
    if (auto* background = tab->GetComponent<platform::Image>())
        background->SetSprite(on ? bottomtoggleIsonSprite : bottomtoggleIsoffSprite);
    platform::Transform* t = tab->transform();
    if (t->childCount() > 1)
        if (auto* caption = t->GetChild(1)->gameObject()->GetComponent<platform::Text>())
            caption->SetColor(ReadJson::GetColor(on ? kCaptionOn : kCaptionOff));
}

}  // namespace corvane
