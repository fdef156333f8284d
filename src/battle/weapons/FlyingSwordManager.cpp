#include "battle/weapons/FlyingSwordManager.h"

#include <algorithm>

#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/WeaponStage.h"
#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/GameObject.h"
#include "profile/GetAttribute.h"

namespace corvane {

using platform::Vector3;

void FlyingSwordManager::SetData() {
    Launchdamage = GetAttribute::GetswordAtk();
    LaunchSpeed = GetAttribute::GetswordCD();
    FlyingSwordSpeed = GetAttribute::GetswordMoveSpeed() / 100;
    FlyingSwordNumber = WeaponStage::ToCount(GetAttribute::GetswordNum());
    FlyingSwordDistance = GetAttribute::GetswordRange() / 75;
}

void FlyingSwordManager::init(platform::Component* player) {
    playerTransform = player;
    isCopy = true;
}

void FlyingSwordManager::Launch() {
    if (WeaponStage::Paused() || !WeaponStage::Playing()) return;
    if (!WeaponStage::StepCooldown(time, LaunchInterval())) return;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("gongji"));
    MoveTo(transform()->localPosition().x);
}

void FlyingSwordManager::MoveTo(float xPos) {
    const int n = FlyingSwordNumber;
    platform::Pool* pool = WeaponStage::BulletPool();
    if (n > 0 && pool) {
        const float w = std::min(0.3f * float(n), kMaxFanWidth);
        // The fan is not centred: sword i lands at w / n * i - w / 2 beside xPos.
        for (int i = 0; i < n; ++i) {
            platform::Transform* t = pool->Spawn(kItemName);
            if (!t) break;
            const platform::Transform* line = isCopy && playerTransform ? playerTransform->transform() : transform();
            const float baseZ = line->localPosition().z;
            FlyingSword* sword = WeaponStage::Ensure<FlyingSword>(t->gameObject());
            const Vector3 p = transform()->position();
            sword->Init({p.x, p.y, p.z + 0.5f}, {xPos + w / float(n) * float(i) - w / 2, kSwordHeight, baseZ + FlyingSwordDistance},
                        FlyingSwordSpeed, Launchdamage);
        }
    }
    SetData();
}

}  // namespace corvane
