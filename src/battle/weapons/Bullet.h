// Base of every projectile: the damage one contact with a monster deals. The monster applies it
// (its own trigger sees the "Bullet" layer and reads this component); the projectile only shows the
// floating number and goes back to its pool.
//
// A projectile is used many times over through the pool. Everything that outlives one use (a flight
// tween, a delayed call holding it) is tied to that use: going back to the pool, or being deactivated
// in any other way, ends the use, so an old flight can never send back the projectile's next use.
#pragma once
#include <cstdint>
#include <functional>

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

    // Counts the uses that have ended (returns to the pool, deactivations). Code that must act on the
    // projectile later notes it and acts only while it still reads the same.
    uint32_t uses() const { return uses_; }

    // Hears only colliders on the "Enemy" layer (OnEnemyContact); other layers pass through.
    void OnTriggerEnter(platform::Collider* other) override;
    void OnDisable() override;

protected:
    virtual void OnEnemyContact(platform::Collider* /*enemy*/) {}

    // Moves the local position to `target` at constant speed in `duration` seconds, then runs
    // `arrived` (unless this use has ended by then). A flight that has no time to run (zero, negative
    // or not a number: its target is behind it) is placed at its target and arrives at once.
    void FlyTo(const platform::Vector3& target, float duration, std::function<void()> arrived);

    // A tween of this use runs on the projectile's transform (FlyTo says so itself).
    void NoteTween() { tweened_ = true; }

private:
    uint32_t uses_ = 0;
    bool tweened_ = false;
};

}  // namespace corvane
