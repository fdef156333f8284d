/*
 * Keeps a carrier circling the player and shooting. Move sets its place on the ring; from then on
 * each unpaused physics step runs ObrRotate and then Launch, so a shot starts from the place just
 * reached. offset_ and placed_ carry the ring position from one step to the next.
 */
#include "battle/weapons/Orb.h"

#include <cmath>

#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/GameObject.h"

namespace corvane {

using platform::Vector3;

void Orb::OnEnable() {
    transform()->SetRotation(platform::Quaternion::Euler(90, 0, 0));  // the carrier lies flat
    // An offset left from an earlier use must not pull the carrier, so it counts only once set
    // anew.
    placed_ = false;
}

// With angle 360 and OrbNumber 4, indexNumber 1 gives 90 * 3.14 / 180 = 1.57, so the orb sits
// about 0.7 from the player along +z.
void Orb::Move() {
    if (!fahterTransform || OrbNumber <= 0) return;
    // 3.14, not pi: the ring's angles are laid out by this conversion.
    const float theta = angle / float(OrbNumber) * float(indexNumber) * 3.14f / 180;
    const Vector3 f = fahterTransform->position();
    transform()->SetPosition({f.x + platform::Mathf::Cos(theta) * kRadius, kHeight, f.z + platform::Mathf::Sin(theta) * kRadius});
    offset_ = transform()->position() - f;
    placed_ = true;
}

void Orb::ObrRotate() {
    if (!fahterTransform) return;
    const Vector3 f = fahterTransform->position();
    if (placed_) transform()->SetPosition(f + offset_);  // follow the player first
    transform()->RotateAround(f, Vector3::up(), kStepDegrees);
    offset_ = transform()->position() - f;
    placed_ = true;
}

void Orb::Launch() {
    if (WeaponStage::StepCooldown(time, LaunchInterval())) MoveTo();
}

void Orb::MoveTo() {
    if (platform::Pool* pool = WeaponStage::BulletPool()) {
        if (platform::Transform* t = pool->Spawn(kShotItemName))
            WeaponStage::Ensure<OrbBullet>(t->gameObject())->Init(transform()->position(), OrbDistance, OrbSpeed, Launchdamage);
    }
    if (fahterTransform)
        if (auto* manager = fahterTransform->GetComponent<OrbManager>()) manager->SetData();
}

void Orb::Init(platform::Transform* fahter, float launchSpeed, float orbSpeed, int number, float orbDistance, int index,
               float launchdamage) {
    fahterTransform = fahter;
    InitData(launchSpeed, orbSpeed, number, orbDistance, index, launchdamage);
    Move();
}

// Changes the settings without moving the orb or touching its timer; a new count or index shows on
// the ring only at the next Move.
void Orb::InitData(float launchSpeed, float orbSpeed, int number, float orbDistance, int index, float launchdamage) {
    LaunchSpeed = launchSpeed;
    OrbSpeed = orbSpeed;
    OrbNumber = number;
    OrbDistance = orbDistance;
    indexNumber = index;
    Launchdamage = launchdamage;
}

void Orb::FixedUpdate() {
    if (WeaponStage::Paused()) return;
    ObrRotate();
    Launch();
}

}  // namespace corvane
