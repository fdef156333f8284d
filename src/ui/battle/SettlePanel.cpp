/*
 * Pays a finished stage into the profile and runs the shared opening, closing and way home of the
 * settlement screens. PayOnce leaves a StagePayout component as its record, and later calls read
 * their answer from it. GrowIn makes the panel usable again, and GoHome locks it before loading
 * the home scene.
 */
#include "ui/battle/SettlePanel.h"

#include <algorithm>

#include "battle/SceneLoader.h"
#include "battle/StationManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/Tween.h"
#include "platform/ui/UiTweens.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"
#include "ui/battle/StagePayout.h"

namespace corvane {

using platform::Ref;

void SettlePanel::Awake() {
    group_ = GetComponent<platform::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<platform::CanvasGroup>();
    Ref<SettlePanel> self(this);
    if (returnBtn) returnBtn->onClick.AddListener([self] { if (self) self->GoHome(false); });
    if (rankBtn) rankBtn->onClick.AddListener([self] { if (self) self->GoHome(true); });
}

SettlePanel::Payout SettlePanel::PayOnce(int chestId, bool win) {
    StationManager* sm = StageFlow::Stage();
    // The record sits on the stage's object, so separate win and lose panels find the same one;
    // without a stage it sits on this panel.
    platform::GameObject* owner = sm ? sm->gameObject() : gameObject();
    if (auto* paid = owner->GetComponent<StagePayout>()) return {paid->coins, paid->exp, paid->chest};

    Payout out;
    out.coins = sm ? sm->coinOutGame : 0;
    out.exp = sm ? sm->expOutGame : 0;
    auto* mark = owner->AddComponent<StagePayout>();  // first, so a failure below cannot pay twice
    mark->coins = out.coins;
    mark->exp = out.exp;

    PlayerData& p = *PlayerData::Instance();
    // Winning stage 3 with UnlockLevel 8 keeps max(8, 4) = 8; winning stage 8 gives 9.
    p.ChangeTogether([&] {  // one stored change for the whole payout
        p.SetCoinNum(p.CoinNum() + out.coins);
        p.SetExp(p.Exp() + out.exp);
        // Replaying an earlier stage never takes unlocked stages away.
        if (win) p.SetUnlockLevel(std::max(p.UnlockLevel(), p.CurrentLevel() + 1));
        // The chest flag is set on the record as well, so a later showing displays the same slot
        // message.
        if (p.IsAddBox_GK()) {
            p.AddBox_GK(chestId);
            out.chest = true;
            mark->chest = true;
        }
    });
    return out;
}

void SettlePanel::ShowSlots(bool chest) {
    if (noslots) noslots->SetActive(!chest);
    if (haveslots) haveslots->SetActive(chest);
}

void SettlePanel::GrowIn() {
    leaving_ = false;
    if (group_) group_->SetInteractable(true);
    Ref<platform::Image> bg = background;
    platform::Tween::Scale(transform(), 1.0f, StageFlow::kPopSeconds).OnComplete([bg] {
        if (bg) platform::Fade(bg.Get(), kBackgroundAlpha, StageFlow::kPopSeconds);
    });
}

void SettlePanel::OnHide() {
    // A grow-in still running would overwrite the zero scale, so it is stopped first.
    platform::Tween::KillOn(transform());
    transform()->SetLocalScale(platform::Vector3::zero());
    UIBase::OnHide();
}

void SettlePanel::GoHome(bool openRank) {
    if (leaving_) return;
    leaving_ = true;  // one scene load, whatever else is pressed meanwhile
    if (group_) group_->SetInteractable(false);
    OnHide();
    platform::Assets::LoadScene(SceneLoader::kHomeScene);
    PlayerData::Instance()->isOpenRank = openRank;
}

}  // namespace corvane
