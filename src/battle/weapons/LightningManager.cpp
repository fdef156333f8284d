#include "battle/weapons/LightningManager.h"

#include <algorithm>
#include <array>

#include "battle/GameLayers.h"
#include "battle/weapons/Lightning.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/Physics.h"
#include "profile/GetAttribute.h"

namespace corvane {

using platform::Quaternion;
using platform::Vector3;

void LightningManager::SetData() {
    Launchdamage = GetAttribute::GetlightAtk();
    LaunchSpeed = GetAttribute::GetlightCD();
    LightningSpeed = GetAttribute::GetlightMoveSpeed() * 3;
    LightningNumber = WeaponStage::ToCount(GetAttribute::GetlightNum());
    LightningDistance = GetAttribute::GetlightRange() / 75;
}

void LightningManager::FixedUpdate() {
    Launch();
    // The search does not look at the pause flag: a charged cycle may start its discharge while paused.
    // With nothing charged a search can find a monster but do nothing with it, so its 140 rays are
    // spared (the bare profile has no bolts at all).
    if (!isAtk && !lightnings.empty()) Look(gameObject());
}

void LightningManager::DropGone() {
    std::erase_if(lightnings, [](const platform::Ref<Lightning>& l) { return !l; });
}

void LightningManager::Launch() {
    DropGone();  // a bolt destroyed with its pool can never come back to leave the list
    if (WeaponStage::Paused() || !lightnings.empty()) return;
    if (WeaponStage::StepCooldown(time, LaunchInterval())) MoveTo();
}

void LightningManager::MoveTo() {
    platform::Pool* pool = WeaponStage::BulletPool();
    for (int i = 0; pool && i < LightningNumber && int(lightnings.size()) < LightningNumber; ++i) {
        platform::Transform* t = pool->Spawn(kItemName);
        if (!t) break;
        Lightning* bolt = WeaponStage::Ensure<Lightning>(t->gameObject());
        bolt->Init(transform(), Launchdamage);
        lightnings.emplace_back(bolt);
    }
    isAtk = false;
    SetData();
}

namespace {

// The fan's turns, k = 1 ... 70 on each side (a constant table: the fan is cast every step).
struct LightningFan {
    std::array<Quaternion, LightningManager::kRaysPerSide> minus, plus;
    LightningFan() {
        for (int k = 1; k <= LightningManager::kRaysPerSide; ++k) {
            const float a = float(k) * LightningManager::kFanHalfAngle / float(LightningManager::kRaysPerSide);
            minus[size_t(k - 1)] = Quaternion::Euler(0, -a, 0);
            plus[size_t(k - 1)] = Quaternion::Euler(0, a, 0);
        }
    }
};
const LightningFan& Fan() {
    static const LightningFan fan;
    return fan;
}

}  // namespace

bool LightningManager::Look(platform::GameObject* controller) {
    // The side toward the middle of the stage first: a negative yaw turns toward -x.
    const LightningFan& fan = Fan();
    const bool minusFirst = controller->transform()->position().x >= 0;
    const auto& first = minusFirst ? fan.minus : fan.plus;
    const auto& second = minusFirst ? fan.plus : fan.minus;
    // A miss changes nothing, so the controller's place is read once for the whole fan.
    const platform::Transform* from = controller->transform();
    const Vector3 origin = from->position(), forward = from->forward();
    // With no monster near enough, every ray of the fan would miss: one look instead of the whole fan.
    if (!platform::Physics::AnyBoxWithin(origin, LightningDistance, GameLayers::kEnemyMask)) return false;
    for (size_t k = 0; k < first.size(); ++k) {
        if (CastAlong(origin, first[k] * forward)) return true;
        if (CastAlong(origin, second[k] * forward)) return true;
    }
    return false;
}

bool LightningManager::LookAround(platform::GameObject* attacker, const Quaternion& eulerAnger,
                                  const platform::Color& /*DebugColor*/) {
    const platform::Transform* from = attacker->transform();
    return CastAlong(from->position(), eulerAnger * from->forward());
}

bool LightningManager::CastAlong(const Vector3& origin, const Vector3& direction) {
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(origin, direction, LightningDistance, GameLayers::kEnemyMask, hit))
        return false;
    if (!WeaponStage::IsEnemyLayer(hit.transform->gameObject()->layer())) return false;
    if (!lightnings.empty()) {
        isAtk = true;
        StartRoutine(Atk(hit.transform->position()));
    }
    return true;
}

platform::Routine LightningManager::Atk(Vector3 pos) {
    // From the end of the list, so bolts leaving it do not shift the ones still to strike.
    for (int i = int(lightnings.size()) - 1; i >= 0; --i) {
        co_await platform::WaitForSeconds{LightningSpeed};
        if (i < int(lightnings.size()) && lightnings[size_t(i)]) lightnings[size_t(i)]->Atk(pos);
    }
}

void LightningManager::DisSymbols(Lightning* lightning) {
    auto it = std::find_if(lightnings.begin(), lightnings.end(),
                           [lightning](const platform::Ref<Lightning>& l) { return l.Get() == lightning; });
    if (it != lightnings.end()) lightnings.erase(it);
}

}  // namespace corvane
