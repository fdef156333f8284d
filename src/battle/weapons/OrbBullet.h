// One orb shot: pops out of its carrier, flies straight ahead at constant speed and goes back to the
// pool at the first monster it touches or at the end of its flight.
#pragma once
#include "battle/weapons/Bullet.h"

namespace corvane {

class OrbBullet : public Bullet {
public:
    static constexpr float kGrowSeconds = 0.2f;

    void Init(const platform::Vector3& pos, float orbDistance, float FlyingSwordSpeed, float launchdamage);

protected:
    void OnEnemyContact(platform::Collider* enemy) override;
};

}  // namespace corvane
