/*
 * Matches the watched-video count against the blessing table and hands each reached row's attId to
 * the profile; applied_ keeps a repeated Awake from adding them twice.
 */
#include "ui/home/StageBlessings.h"

#include "data/ReadJson.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"

namespace corvane {

int StageBlessings::ApplyEarned() {
    PlayerData* profile = PlayerData::Instance();
    const int watched = profile->ADNumWatched();
    int applied = 0;
    for (const BlessItemData& row : ReadJson::Instance()->BlessItemDatas) {
        // Reaching the threshold exactly is enough: with 5 watched, thresholds 3 and 5 apply, 8
        // does not.
        if (watched < row.adCumulativeTimes) continue;
        profile->AddBuffDic(row.attId);
        ++applied;
    }
    return applied;
}

void StageBlessings::Awake() {
    if (applied_) return;
    applied_ = true;
    const int n = ApplyEarned();
    if (n > 0) platform::Debug::Log("StageBlessings: " + std::to_string(n) + " blessings in effect for this stage");
}

}  // namespace corvane
