/*
 * Times a straight flight by its z gap alone and ends it through Dis, at the target or on contact.
 */
#include "battle/weapons/FlyingSword.h"

#include "platform/GameObject.h"

namespace corvane {

void FlyingSword::Init(const platform::Vector3& pos, const platform::Vector3& pos1, float FlyingSwordSpeed,
                       float launchdamage) {
    transform()->SetPosition({pos.x, pos1.y, pos.z});
    damage = launchdamage;
    // From z 2 to z 12 at speed 5, the flight lasts 2 seconds.
    const float duration = (pos1.z - transform()->position().z) / FlyingSwordSpeed;
    FlyTo(pos1, duration, [this] { Dis(); });
}

void FlyingSword::OnEnemyContact(platform::Collider* /*enemy*/) {
    CreatBulletDamage(platform::Vector3::zero());
    Dis();
}

}  // namespace corvane
