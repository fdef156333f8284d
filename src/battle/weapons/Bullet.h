// Base of every projectile: the damage one contact with a monster deals. The monster applies it
// (its own trigger sees the "Bullet" layer and reads this component); the projectile only shows the
// floating number and goes back to its pool.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane {

class Bullet : public platform::Component {
public:
    float damage = 0;

    // Stops the tweens on this projectile and returns it to the stage's bullet pool (once).
    void Dis();
    // A floating damage number for `damage` at `pos`, or at this projectile's own local position
    // when `pos` is the zero vector.
    void CreatBulletDamage(const platform::Vector3& pos);
};

}  // namespace corvane
