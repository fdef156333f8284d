// One fire: lies flat and runs straight ahead along the stage at constant speed, hurting every monster
// it passes through, and goes back to the pool at the end of its run.
#pragma once
#include "battle/weapons/Bullet.h"

namespace corvane {

class Fire : public Bullet {
public:
    // pos: the start in world units; the fire runs `distance` ahead at `speed`.
    void Init(const platform::Vector3& pos, float distance, float speed, float dam);

protected:
    void OnEnemyContact(platform::Collider* enemy) override;
};

}  // namespace corvane
