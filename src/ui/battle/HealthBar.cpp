/*
 * Polls the player's or an enemy's health each frame and redraws only when the shown numbers
 * change.
 */
#include "ui/battle/HealthBar.h"

#include <algorithm>
#include <string>

#include "battle/Enemy.h"
#include "battle/StationManager.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"

namespace corvane {

void HealthBar::Show(int current, int maximum) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    current = std::clamp(current, 0, std::max(maximum, 0));
    if (current == shownCurrent_ && maximum == shownMaximum_) return;
    shownCurrent_ = current;
    shownMaximum_ = maximum;
    if (fill) fill->SetFillAmount(maximum > 0 ? float(current) / float(maximum) : 0.0f);
    if (caption) caption->SetText(std::to_string(current));
}

void HealthBar::Update() {
    if (avatar) {
        StationManager* sm = StationManager::Existing();
        PlayerData* profile = PlayerData::Existing();
        // Health above the maximum raises the maximum, so 120 of 100 shows a full bar captioned
        // 120.
        if (sm && profile) Show(sm->playerRealHp, std::max(profile->HpInGame(), sm->playerRealHp));
        return;
    }
    if (!enemy) enemy = gameObject()->GetComponentInParent<Enemy>();
    if (enemy) Show(enemy->hp, std::max(enemy->maxHp, enemy->hp));
}

}  // namespace corvane
