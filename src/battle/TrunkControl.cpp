/*
 * Recycles a ground segment ahead of the avatar, looking the avatar up again on each unpaused
 * frame until it is found.
 */
#include "battle/TrunkControl.h"

#include "battle/StationManager.h"
#include "platform/GameObject.h"

namespace corvane {

void TrunkControl::Awake() {
    if (platform::GameObject* go = platform::GameObject::FindWithTag("Player")) player = go->transform();
}

void TrunkControl::Update() {
    if (StationManager* sm = StationManager::Existing(); sm && sm->isGamePause) return;
    if (!player) {
        Awake();  // the avatar may come after the ground
        if (!player) return;
    }
    const float z = transform()->position().z;
    // With two segments, one at z 0 jumps to 79.94 once the avatar is beyond 25.
    if (player->position().z > z + kPassedBy)
        transform()->SetPosition({0, 0, z + float(initialTrunkCount) * kSegmentLength});
}

}  // namespace corvane
