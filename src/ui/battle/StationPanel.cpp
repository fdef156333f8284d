/*
 * Keeps the chosen stage, the card row, the pictures and the lock in step. A button press moves
 * station_index, which is also written to the profile, slides the row, and refreshes the pictures
 * and then the lock. Open runs once, on the first enable, and puts the selection on the first
 * stage before SetStation moves it on. SetStation goes through the same button handlers, so it has
 * the same effects as real presses.
 */
#include "ui/battle/StationPanel.h"

#include <algorithm>

#include "battle/SceneLoader.h"
#include "data/ReadJson.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "profile/PlayerData.h"

namespace corvane {

using platform::Ref;

void StationPanel::SetStationIndex(int v) {
    station_index = v;
    PlayerData::Instance()->SetCurrentLevel(v);
}

int StationPanel::UnlockMark() {
    // LastStation is at least kFirstStation even for an empty table, which std::clamp needs: its
    // lower bound must not exceed the upper.
    return std::clamp(PlayerData::Instance()->UnlockLevel(), kFirstStation, LastStation());
}

int StationPanel::LastStation() {
    return std::max(kFirstStation, int(ReadJson::Instance()->LevelDatas.size()));
}

void StationPanel::OnEnable() {
    // The opened_ flag keeps the button listeners from being added a second time, which would make
    // one press count twice.
    if (!opened_) {
        Open();
        return;
    }
    if (_UIAnimation && _UIAnimation->built()) SetStation();
}

void StationPanel::Open() {
    opened_ = true;
    SetStationIndex(kFirstStation);
    dizuo_index = monsters_index = 0;
    Ref<StationPanel> self(this);
    auto wire = [self](const Ref<platform::Button>& button, void (StationPanel::*action)()) {
        if (button) button->onClick.AddListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    wire(rightBtn, &StationPanel::OnRightBtn);
    wire(leftBtn, &StationPanel::OnLeftBtn);
    wire(startBtn, &StationPanel::OnStartBtn);
    if (blessBtn) blessBtn->onClick.AddListener([self] {
        if (self) self->OpenSubPanel(self->blessPanel.Get(), "blessing");
    });
    if (signinBtn) signinBtn->onClick.AddListener([self] {
        if (self) self->OpenSubPanel(self->signinPanel.Get(), "sign-in");
    });
    if (setBtn) setBtn->onClick.AddListener([self] {
        if (self) self->OpenSubPanel(self->setPanel.Get(), "settings");
    });

    if (_UIAnimation) _UIAnimation->InitScreen();
    // Needed because SetStation returns without a press when the row already stands on the unlock
    // mark, and would then leave pictures and lock unset.
    SetStaitionInfo();  // the first stage's pictures before any press
    SetStation();
}

void StationPanel::SetStation() {
    if (!_UIAnimation) return;
    const int c = _UIAnimation->CurrentItem();
    const int u = UnlockMark();
    if (c + 1 == u) return;
    // CurrentItem counts from 0, stages from 1. With the mark at 5 and item 0 centred, p is -4 and
    // the right handler runs four times; with item 6 centred, p is 2 and the left one runs twice.
    const int p = c - u + 1;
    platform::Debug::Log("差几关" + std::to_string(p));
    if (p < 0)
        for (int i = 0; i < u - c - 1; ++i) OnRightBtn();
    else
        for (int i = 0; i < p; ++i) OnLeftBtn();
}

void StationPanel::OnRightBtn() {
    SetStationIndex(station_index + 1);
    if (leftBtn) leftBtn->gameObject()->SetActive(true);
    if (station_index >= LastStation()) {
        SetStationIndex(LastStation());
        if (rightBtn) rightBtn->gameObject()->SetActive(false);
    }
    // The row slides against the button: going to a later stage moves the cards left.
    if (_UIAnimation) _UIAnimation->Left();
    SetStaitionInfo();
}

void StationPanel::OnLeftBtn() {
    SetStationIndex(station_index - 1);
    if (rightBtn) rightBtn->gameObject()->SetActive(true);
    if (station_index <= kFirstStation) {
        SetStationIndex(kFirstStation);
        if (leftBtn) leftBtn->gameObject()->SetActive(false);
    }
    if (_UIAnimation) _UIAnimation->Right();
    SetStaitionInfo();
}

void StationPanel::SetStaitionInfo() {
    const int a = station_index - 1;
    if (!dizuos.empty()) {
        // The pictures repeat when there are fewer than stages: with three pedestals, stage 5
        // gives 4 % 3 = 1, the second one.
        dizuo_index = a % int(dizuos.size());
        if (Dizuo) Dizuo->SetSprite(dizuos[size_t(dizuo_index)]);
    }
    if (!monsters.empty()) {
        monsters_index = a % int(monsters.size());
        if (Monster) Monster->SetSprite(monsters[size_t(monsters_index)]);
    }
    SetChainState();
}

void StationPanel::SetChainState() {
    const int u = UnlockMark();
    // The mark itself can be played: at 5, stage 5 is open, while stage 6 shows the chain and a
    // dead start button.
    if (_UIAnimation) _UIAnimation->SetChain(u < station_index);
    if (startBtn) startBtn->SetInteractable(u >= station_index);
}

void StationPanel::OnStartBtn() {
    if (startBtn) startBtn->SetInteractable(false);  // against a second press
    Ref<StationPanel> self(this);
    // On failure the button is restored through SetChainState, which checks the lock again instead
    // of just enabling it.
    SceneLoader::Load(
        SceneLoader::kStationScene,
        [self](const std::string&) {
            // The stage could not be loaded: the player stays here and may try again.
            if (self) self->SetChainState();
        },
        this);
}

void StationPanel::OpenSubPanel(platform::GameObject* panel, const char* what) {
    if (!panel) {
        platform::Debug::Log(std::string("StationPanel: the ") + what + " panel is not in this build yet");
        return;
    }
    panel->SetActive(true);
    platform::Transform* t = panel->transform();
    platform::Tween::KillOn(t);  // a close still running would switch it off again
    t->SetLocalScale(platform::Vector3::zero());
    // The panel may be destroyed during the pop, so the callback holds a Ref and tests it.
    Ref<platform::GameObject> target(panel);
    platform::Tween::Scale(t, 1.0f, kPopSeconds).OnComplete([target] {
        if (!target) return;
        if (auto* background = target->GetComponent<platform::Image>())
            background->SetColor(platform::Color{0, 0, 0, kDimAlpha});
    });
}

}  // namespace corvane
