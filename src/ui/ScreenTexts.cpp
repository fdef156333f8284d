/*
 * Gathers the patterns and the captions owned by the screens, the sign-in classes and the video
 * overlay into one list without repeats. The list is kept by hand: a caption constant added
 * elsewhere is missing from it, and so from the string check that relies on it, until it is named
 * here.
 */
#include "ui/ScreenTexts.h"

#include <set>

#include "battle/Effect.h"
#include "battle/LoadPanel.h"
#include "battle/StationManager.h"
#include "online/TapLogin.h"
#include "online/WXLogin.h"
#include "platform/sdk/AntiAddictionUIKit.h"
#include "platform/sdk/TDSUser.h"
#include "platform/sdk/TapAdVideoOverlay.h"
#include "ui/battle/StageFeedback.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/equipment/EnhanceFinish.h"
#include "ui/home/BlessItem.h"
#include "ui/home/BoxItem_GK.h"
#include "ui/home/HomePanel.h"
#include "ui/home/RankPanel.h"
#include "ui/home/SignInItem.h"
#include "ui/home/SignInPanel.h"

namespace corvane {

std::vector<std::string> ScreenTexts::CodeTexts() {
    using namespace platform;
    // No entry may be null, since each pointer is turned into a std::string below.
    const char* const texts[] = {
        // patterns
        kStage, kStageBosses, kStageProgress, kDay, kGrade, kGradeAndName, kGradeLine, kStatLine, kEntryLine,
        kStatRaised, kEnhanceLost, kMerged, kVideosWatched, kGmPointsAdded, kExpGained, kCoinsGained, kBehindPlayer,
        kEffectSlot, kEffectSlotBuff, kAttack, kHealth, kClones, kSwordCount, kFruityCount, kLightCount, kFireCount,
        kOrbCount, kNoticeAndReason,
        // the screens' captions and tips
        SignInItem::kClaimedCaption, SignInPanel::kRewardTip, BoxItem_GK::kEmptyName, HomePanel::kTalentTip,
        BlessItem::kOff, BlessItem::kOn, RankPanel::kOfflineTip, RankPanel::kLoadingTip, RankPanel::kUnavailableTip,
        EnhanceFinish::kSucceeded, EnhanceFinish::kFailed, TriadDropPanel::kNothingToOffer, StageFeedback::kBossWarning,
        StageFeedback::kLevelUp, StageFeedback::kSteerHint, Effect::kGloveText, LoadPanel::kLoadingTip,
        LoadPanel::kEnteringTip, LoadPanel::kFailedTip, LoadPanel::kDataFailedTip, StationManager::kRankUnavailable,
        TapLogin::kTapToSignIn, TapLogin::kConnecting, TapLogin::kServerFailed, TapLogin::kVerifying,
        TapLogin::kVerifyRefused, WXLogin::kServerFailed,
        // the sign-in and video stand-ins
        TDSUser::kPickerTitle, TDSUser::kPickerLine, TDSUser::kCancelText, AntiAddictionUIKit::kDialogTitle,
        AntiAddictionUIKit::kPassedText, AntiAddictionUIKit::kRefusedText, AntiAddictionUIKit::kConfirmText,
        TapAdVideoOverlay::kPaidText,
    };
    std::vector<std::string> out;
    // The set holds strings rather than pointers, so equal captions from different classes count
    // as one. Texts that differ only by a space, such as kStageBosses and kStageProgress, both
    // stay. The vector keeps the order of first appearance, which the sorted set alone would lose.
    std::set<std::string> seen;
    for (const char* t : texts)
        if (seen.insert(t).second) out.emplace_back(t);
    return out;
}

}  // namespace corvane
