#include "battle/weapons/Fire.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace corvane {

using platform::Vector3;

void Fire::Init(const Vector3& pos, float distance, float speed, float dam) {
    damage = dam;
    transform()->SetPosition(pos);
    transform()->SetRotation(platform::Quaternion::Euler(90, 0, 0));  // the flame lies flat
    FlyTo({pos.x, 1, pos.z + distance}, distance / speed, [this] { Dis(); });
}

void Fire::OnEnemyContact(platform::Collider* enemy) {
    // The number floats a little above the monster and toward the player; the fire goes on.
    const Vector3 e = enemy->transform()->position();
    auto& rnd = platform::Engine::Get().random();
    const float up = rnd.Range(0.7f, 1.0f);
    const float toward = rnd.Range(-2.0f, -1.0f);
    CreatBulletDamage({e.x, e.y + up, e.z + toward});
}

}  // namespace corvane
