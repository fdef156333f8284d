/*
 * Fills the lose screen: OnShow grows the panel from zero scale and refreshes the rank, while
 * UpdateInfo gets the payout from PayOnce and prints it with the player ahead and the stage
 * number.
 */
#include "ui/battle/LosePanel.h"

#include "battle/StationManager.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"

namespace corvane {

void LosePanel::Awake() {
    SettlePanel::Awake();
    if (moregameBtn) moregameBtn->onClick.AddListener([] { platform::Debug::Log("更多游戏！"); });
}

void LosePanel::OnShow() {
    // A tween left from an earlier show could otherwise keep changing the scale set below.
    platform::Tween::KillOn(transform());
    UIBase::OnShow();
    transform()->SetLocalScale(platform::Vector3::zero());
    GrowIn();
    StageFlow::UpdateRank();
}

void LosePanel::UpdateInfo() {
    StationManager* sm = StageFlow::Stage();
    // Without a stage the kill count is 0, so the chest is 0 / 5 + 3 = 3.
    const Payout paid = PayOnce(ChestFor(sm ? sm->killedBossNum : 0), false);
    if (exp_add) exp_add->SetText("+" + std::to_string(paid.exp) + "经验");
    if (coin_add) coin_add->SetText("+" + std::to_string(paid.coins) + "金币");
    if (tip) tip->SetText("距离上一个玩家 " + (sm ? sm->lastPlayerName : std::string()) + " 还差1个狩猎");
    if (station) station->SetText("第" + std::to_string(PlayerData::Instance()->CurrentLevel()) + "关");
    ShowSlots(paid.chest);
}

}  // namespace corvane
