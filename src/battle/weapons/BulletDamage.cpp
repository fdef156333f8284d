/*
 * Plays one damage number from the pool: SetData writes the text and builds a sequence whose last
 * step returns the object. Deactivation raises the use count and kills the sequence, so the next
 * use starts fresh.
 */
#include "battle/weapons/BulletDamage.h"

#include <cmath>

#include "battle/weapons/WeaponStage.h"
#include "platform/GameObject.h"

namespace corvane {

using platform::Tween;
using platform::Vector3;

std::string BulletDamage::Digits(float value) {
    if (!std::isfinite(value)) return "0";
    const double whole = std::trunc(double(value));
    // Casting a double outside the int range is undefined, so both ends are clamped first; 3e9
    // shows as 2147483647.
    if (whole >= 2147483647.0) return "2147483647";
    if (whole <= -2147483648.0) return "-2147483648";
    return std::to_string(static_cast<int>(whole));
}

void BulletDamage::SetData(float value) {
    platform::Transform* t = transform();
    // This also undoes the previous use, whose shrink ended at scale zero.
    t->SetLocalScale({-kScale, kScale, kScale});  // mirrored: it is turned 180 degrees to face the camera
    if (!text) text = gameObject()->GetComponentInChildren<platform::Text>(true);
    if (text) text->SetText(Digits(value));

    sq.Kill();
    const uint32_t use = uses_;
    sq = platform::Sequence::Create(this)
             .Append(Tween::LocalMoveY(t, kRiseToY, kRiseSeconds))
             .Append(Tween::Scale(t, 0.0f, kShrinkSeconds))
             .AppendCallback([this, use] { Finish(use); });
}

void BulletDamage::Finish(uint32_t use) {
    if (use != uses_) return;
    platform::Pool* pool = WeaponStage::DamagePool();
    if (!pool || !gameObject()->activeInHierarchy() || !pool->IsSpawned(gameObject())) return;
    sq.Kill();
    pool->Despawn(gameObject());
}

void BulletDamage::OnDisable() {
    ++uses_;
    sq.Kill();
}

}  // namespace corvane
