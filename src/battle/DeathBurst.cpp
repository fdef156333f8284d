/*
 * Plays the burst when the component is disabled, provided it had an Update since being enabled,
 * its object is not being destroyed and it stood at most 5 units behind the avatar.
 */
#include "battle/DeathBurst.h"

#include "battle/Enemy.h"
#include "battle/MonsterBurst.h"
#include "battle/Player.h"
#include "platform/GameObject.h"

namespace corvane {

void DeathBurst::OnDisable() {
    if (!armed_) return;
    armed_ = false;
    Player* player = Player::Existing();
    if (!player || gameObject()->IsDestroyingInHierarchy()) return;
    const platform::Vector3 at = transform()->position();
    if (at.z - player->transform()->position().z < Enemy::kPassedBy) return;  // walked past, not fallen
    MonsterBurst::Play(at, transform()->lossyScale().y, color, trim);
}

}  // namespace corvane
