/*
 * Fills the lose screen from the stage's results and grows it in, while SettlePanel does the
 * payout, the chest slots and the way home.
 */
#include "ui/battle/LosePanel.h"

#include "battle/StationManager.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void LosePanel::Awake() {
    SettlePanel::Awake();
    if (moregameBtn) moregameBtn->onClick.AddListener([] { platform::Debug::Log("更多游戏！"); });
}

void LosePanel::OnShow() {
    platform::Tween::KillOn(transform());
    UIBase::OnShow();
    // GrowIn scales to 1 from whatever size is set, so each showing starts from zero.
    transform()->SetLocalScale(platform::Vector3::zero());
    GrowIn();
    StageFlow::UpdateRank();
}

void LosePanel::UpdateInfo() {
    StationManager* sm = StageFlow::Stage();
    // Seven bosses give chest 7 / 5 + 3 = 4; without a stage the count is 0.
    const Payout paid = PayOnce(ChestFor(sm ? sm->killedBossNum : 0), false);
    if (exp_add) exp_add->SetComposedText(ScreenTexts::kExpGained, {std::to_string(paid.exp)});
    if (coin_add) coin_add->SetComposedText(ScreenTexts::kCoinsGained, {std::to_string(paid.coins)});
    if (tip) tip->SetComposedText(ScreenTexts::kBehindPlayer, {sm ? sm->lastPlayerName : std::string()});
    if (station) station->SetComposedText(ScreenTexts::kStage, {std::to_string(PlayerData::Instance()->CurrentLevel())});
    ShowSlots(paid.chest);
}

}  // namespace corvane
