/*
 * Counts down between shots and copies the template each time the countdown runs out. A copy is
 * placed relative to the weapon, moved to bulletParent and only then activated, so it starts with
 * its settings and position in place.
 */
#include "battle/weapons/SwortWeapon.h"

#include "battle/weapons/SwortBullet.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace corvane {

void SwortWeapon::Update() {
    if (currentTime > 0) {
        currentTime -= platform::Time::deltaTime();
        return;
    }
    Shoot();
    // Time overshot below zero is dropped, and the wait restarts even when Shoot made nothing.
    currentTime = spanTime;
}

void SwortWeapon::Shoot() {
    if (!bullet) {
        if (!warned_) platform::Debug::LogWarning("SwortWeapon on \"" + name() + "\" has no shot template");
        warned_ = true;
        return;
    }
    platform::GameObject* shot = platform::GameObject::Instantiate(bullet.Get(), transform());
    if (!shot) return;
    const SwortBullet* settings = bullet->GetComponent<SwortBullet>();
    SwortBullet* copy = shot->GetComponent<SwortBullet>();
    if (settings && copy) {
        copy->durationTime = settings->durationTime;
        copy->speed = settings->speed;
        copy->damage = settings->damage;
    } else if (!copy && !warned_) {
        // warned_ is shared with the missing-template warning, so a weapon logs one of the two at
        // most, and once.
        platform::Debug::LogWarning("the shot template \"" + bullet->name() +
                                    "\" is not a registered model: its copies have no SwortBullet");
        warned_ = true;
    }
    // The offset is in the weapon's space, so it is set while the copy is still the weapon's
    // child.
    shot->transform()->SetLocalPosition({0, 0.7f, 1.5f});
    shot->transform()->SetParent(bulletParent.Get(), true);
    shot->SetActive(true);  // the template itself may be kept inactive
    platform::Debug::Log(kCreatedLine);
}

}  // namespace corvane
