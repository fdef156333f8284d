/*
 * Shows the win panel growing from nothing and fills its texts from the payout that PayOnce
 * returns.
 */
#include "ui/battle/WinPanel.h"

#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void WinPanel::Awake() {
    SettlePanel::Awake();
    if (doublegetBtn) doublegetBtn->onClick.AddListener([] { platform::Debug::Log("获取双倍奖励！"); });
}

void WinPanel::OnShow() {
    // A tween left from an earlier showing would fight the new scale. The zero scale is set before
    // the base class shows the panel, so it is not seen at full size before GrowIn starts.
    platform::Tween::KillOn(transform());
    transform()->SetLocalScale(platform::Vector3::zero());
    UIBase::OnShow();
    GrowIn();
}

void WinPanel::UpdateInfo() {
    const Payout paid = PayOnce(kChestId, true);
    if (exp_add) exp_add->SetText("+" + std::to_string(paid.exp));
    if (coin_add) coin_add->SetText("+" + std::to_string(paid.coins));
    if (station) station->SetComposedText(ScreenTexts::kStage, {std::to_string(PlayerData::Instance()->CurrentLevel())});
    ShowSlots(paid.chest);
    StageFlow::UpdateRank();
}

}  // namespace corvane
