#include "battle/weapons/OrbManager.h"

#include <algorithm>

#include "battle/weapons/Orb.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/GameObject.h"
#include "profile/GetAttribute.h"

namespace corvane {

void OrbManager::SetData() {
    Launchdamage = GetAttribute::GetorbAtk();
    LaunchSpeed = GetAttribute::GetorbCD();
    OrbSpeed = GetAttribute::GetorbMoveSpeed() / 100;
    OrbNumber = WeaponStage::ToCount(GetAttribute::GetorbNum());
    OrbDistance = GetAttribute::GetorbRange() / 75;
    UpdataOrb(0);
}

void OrbManager::FixedUpdate() {
    // A carrier destroyed with its pool leaves a gap that the next fill closes.
    std::erase_if(Orbs, [](const platform::Ref<Orb>& o) { return !o; });
    OrbNumber = WeaponStage::ToCount(GetAttribute::GetorbNum());
    if (int(Orbs.size()) < OrbNumber) Creat();
}

void OrbManager::Creat() {
    platform::Pool* pool = WeaponStage::OrbPool();
    for (int i = 0; pool && i < OrbNumber && int(Orbs.size()) < OrbNumber; ++i) {
        platform::Transform* t = pool->Spawn(kItemName);
        if (!t) break;
        Orbs.emplace_back(WeaponStage::Ensure<Orb>(t->gameObject()));
        UpdataOrb(1);
    }
    SetData();
}

void OrbManager::UpdataOrb(int type) {
    if (int(Orbs.size()) == OrbNumber) {
        for (size_t k = 0; k < Orbs.size(); ++k) {
            Orb* orb = Orbs[k].Get();
            if (!orb) continue;
            orb->indexNumber = int(k);
            orb->OrbDistance = OrbDistance;
            orb->Launchdamage = Launchdamage;
            orb->LaunchSpeed = LaunchSpeed;
            orb->OrbSpeed = OrbSpeed;
            orb->OrbNumber = OrbNumber;
            if (type == 1) {
                orb->fahterTransform = transform();
                orb->Move();
            }
        }
    }
    while (int(Orbs.size()) > std::max(OrbNumber, 0)) Dis();
}

void OrbManager::Dis() {
    if (Orbs.empty()) return;
    platform::Ref<Orb> last = Orbs.back();
    Orbs.pop_back();
    platform::Pool* pool = WeaponStage::OrbPool();
    if (last && pool && pool->IsSpawned(last->gameObject())) pool->Despawn(last->gameObject());
    UpdataOrb(0);
}

}  // namespace corvane
