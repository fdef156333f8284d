// One flying sword: starts at height 1 beside its carrier, flies in a straight line at constant speed
// and goes back to the pool at its target or at the first monster it touches.
#pragma once
#include "battle/weapons/Bullet.h"

namespace corvane {

class FlyingSword : public Bullet {
public:
    // pos: the start (its height is taken from pos1); pos1: the target, in world units.
    void Init(const platform::Vector3& pos, const platform::Vector3& pos1, float FlyingSwordSpeed, float launchdamage);

protected:
    void OnEnemyContact(platform::Collider* enemy) override;
};

}  // namespace corvane
