/*
 * Answers the weapons' questions about the stage through StationManager::Existing(), testing the
 * pointer on each call, and holds the timer and count arithmetic they share.
 */
#include "battle/weapons/WeaponStage.h"

#include "battle/GameLayers.h"
#include "battle/StationManager.h"
#include "platform/Engine.h"

namespace corvane {

bool WeaponStage::Paused() {
    const StationManager* sm = StationManager::Existing();
    return sm && sm->isGamePause;
}

bool WeaponStage::Playing() {
    const StationManager* sm = StationManager::Existing();
    return sm && sm->GameState == EGameState::Playing;
}

platform::Pool* WeaponStage::BulletPool() {
    const StationManager* sm = StationManager::Existing();
    return sm ? sm->BulletPool.Get() : nullptr;
}

platform::Pool* WeaponStage::OrbPool() {
    const StationManager* sm = StationManager::Existing();
    return sm ? sm->ObrEnemyPool.Get() : nullptr;
}

platform::Pool* WeaponStage::DamagePool() {
    const StationManager* sm = StationManager::Existing();
    return sm ? sm->BulletDamagePool.Get() : nullptr;
}

bool WeaponStage::StepCooldown(float& time, float interval) {
    time += platform::Time::fixedDeltaTime();
    if (!(time > interval)) return false;
    // With interval 0.6, a time of 0.59 and a step of 0.02 give 0.61: the call answers true and
    // the extra 0.01 is dropped.
    time = 0;
    return true;
}

int WeaponStage::ToCount(float value) {
    // The negated test also catches not-a-number, for which a > comparison is false; 3.9 passes
    // and becomes 3.
    if (!(value > 0)) return 0;
    if (value >= 2147483520.0f) return 2147483647;  // the largest float below 2^31
    return static_cast<int>(value);
}

bool WeaponStage::IsEnemyLayer(int layer) {
    return layer == GameLayers::kEnemy;
}

}  // namespace corvane
