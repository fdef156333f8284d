// What the weapons read of the running stage: the pause flag, the game state, the three pools, and the
// common cooldown. Every weapon goes through here, so a weapon on an object outside a stage (a test
// bench, a menu backdrop) sees "not paused, not playing, no pools" instead of making a stage manager.
#pragma once
#include "platform/GameObject.h"
#include "platform/Pool.h"

namespace corvane {

class WeaponStage {
public:
    WeaponStage() = delete;

    // The stage is paused (the None state was entered); false with no stage.
    static bool Paused();
    // The requested state is Playing.
    static bool Playing();
    // StationManager's pools, or null when there is no stage or the pool is not set (yet).
    static platform::Pool* BulletPool();
    static platform::Pool* OrbPool();
    static platform::Pool* DamagePool();

    // One physics step of a weapon timer: time grows by the step; when it is strictly greater than the
    // interval it restarts at 0 (no debt is kept for the excess) and the call answers true. The caller
    // checks the pause flag first, so a paused timer neither grows nor restarts.
    static bool StepCooldown(float& time, float interval);

    // A projectile count from an attribute value: truncated toward zero; nothing (0) for a negative or
    // not-a-number value, so no fan or ring is ever laid out for a negative count.
    static int ToCount(float value);

    // The component T of a pooled object, added when the model lacks it.
    template <class T>
    static T* Ensure(platform::GameObject* go) {
        if (T* c = go->GetComponent<T>()) return c;
        return go->AddComponent<T>();
    }

    // The layer the projectiles react to (GameLayers::kEnemy).
    static bool IsEnemyLayer(int layer);
};

}  // namespace corvane
