/*
 * Carries a pooled projectile through flight, contact and return. Contacts on the enemy layer go
 * to the subclass hook, which can show a number from the damage pool. Deactivation raises the use
 * count that FlyTo captured, so a late arrival does nothing.
 */
#include "battle/weapons/Bullet.h"

#include <cmath>
#include <utility>

#include "battle/weapons/BulletDamage.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace corvane {

using platform::Vector3;

void Bullet::Dis() {
    platform::Pool* pool = WeaponStage::BulletPool();
    // A second call in the same use finds the object inactive or no longer spawned and stops here,
    // so it is not despawned twice.
    if (!pool || !gameObject()->activeInHierarchy() || !pool->IsSpawned(gameObject())) return;
    pool->Despawn(gameObject());  // deactivating it stops its tweens (OnDisable)
}

void Bullet::CreatBulletDamage(const Vector3& pos) {
    platform::Pool* pool = WeaponStage::DamagePool();
    if (!pool) return;
    platform::Transform* number = pool->Spawn(BulletDamage::kItemName);
    if (!number) return;
    WeaponStage::Ensure<BulletDamage>(number->gameObject())->SetData(damage);
    const Vector3 at = Vector3::Approximately(pos, Vector3::zero()) ? transform()->localPosition() : pos;
    number->SetLocalPosition(at);
    number->SetLocalRotation(platform::Quaternion::Euler(0, 180, 0));  // faces the camera behind the player
}

void Bullet::OnTriggerEnter(platform::Collider* other) {
    if (other && WeaponStage::IsEnemyLayer(other->gameObject()->layer())) OnEnemyContact(other);
}

void Bullet::OnDisable() {
    // Counted before the kill, so a completion running during it already sees a different use.
    ++uses_;
    // Looking for a target's tweens walks every tween there is: only a use that made some pays for it.
    if (tweened_) platform::Tween::KillOn(transform());
    tweened_ = false;
}

void Bullet::FlyTo(const Vector3& target, float duration, std::function<void()> arrived) {
    // The negated test also catches NaN, and an infinite duration, such as a distance divided by
    // zero speed, fails the second.
    if (!(duration > 0) || !std::isfinite(duration)) {
        transform()->SetLocalPosition(target);
        if (arrived) arrived();
        return;
    }
    const uint32_t use = uses_;
    tweened_ = true;
    platform::Tween::LocalMove(transform(), target, duration)
        .SetEase(platform::Ease::Linear)
        .OnComplete([this, use, arrived = std::move(arrived)] {
            if (use == uses_ && arrived) arrived();
        });
}

}  // namespace corvane
