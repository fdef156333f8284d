#include "battle/weapons/FireManager.h"

#include "battle/weapons/Fire.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/GameObject.h"
#include "profile/GetAttribute.h"

namespace corvane {

using platform::Vector3;

void FireManager::SetData() {
    Launchdamage = GetAttribute::GetfireAtk();
    LaunchSpeed = GetAttribute::GetfireCD();
    FlyingSwordSpeed = GetAttribute::GetfireMoveSpeed() / 50;
    FlyingSwordNumber = WeaponStage::ToCount(GetAttribute::GetfireNum());
    FlyingSwordDistance = GetAttribute::GetfireRange() / 75;
}

void FireManager::Launch() {
    if (WeaponStage::Paused()) return;
    if (!WeaponStage::StepCooldown(time, LaunchInterval())) return;
    SetData();
    StartRoutine(MoveTo());
}

platform::Routine FireManager::MoveTo() {
    for (int i = 0; i < FlyingSwordNumber; ++i) {
        platform::Pool* pool = WeaponStage::BulletPool();
        platform::Transform* t = pool ? pool->Spawn(kItemName) : nullptr;
        // The fire waits at the pool's origin; note this use of it, so a fire that went back to the
        // pool meanwhile (and maybe out again for someone else) is left alone.
        platform::Ref<Fire> fire = t ? WeaponStage::Ensure<Fire>(t->gameObject()) : nullptr;
        const uint32_t use = fire ? fire->uses() : 0;
        const Vector3 p{0, 1, transform()->position().z - 1};  // the centre line, behind the player
        co_await platform::WaitForSeconds{kFireGapSeconds};
        if (fire && fire->uses() == use && fire->gameObject()->activeInHierarchy())
            fire->Init(p, FlyingSwordDistance, FlyingSwordSpeed, Launchdamage);
    }
    SetData();
}

}  // namespace corvane
