/*
 * Starts a shot at zero size, then grows it and flies it forward at the same time, until its path
 * ends or a contact deals damage.
 */
#include "battle/weapons/OrbBullet.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace corvane {

using platform::Vector3;

void OrbBullet::Init(const Vector3& pos, float orbDistance, float FlyingSwordSpeed, float launchdamage) {
    damage = launchdamage;
    transform()->SetPosition(pos);
    // Read before the scale is zeroed, as it is the size the tween grows back to.
    const Vector3 size = transform()->localScale();
    transform()->SetLocalScale(Vector3::zero());
    NoteTween();
    platform::Tween::Scale(transform(), size, kGrowSeconds);
    // With the container at the origin, a start at z 3, distance 10 and speed 5 give a target of z
    // 13 and a flight of 2 seconds.
    const Vector3 local = transform()->localPosition();
    // With the bullet container at the origin the duration is orbDistance / speed.
    FlyTo({local.x, 1, local.z + orbDistance}, (local.z + orbDistance - pos.z) / FlyingSwordSpeed, [this] { Dis(); });
}

void OrbBullet::OnEnemyContact(platform::Collider* /*enemy*/) {
    CreatBulletDamage(Vector3::zero());
    Dis();
}

}  // namespace corvane
