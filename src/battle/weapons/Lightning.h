// One lightning bolt: charged hidden, then struck at a point where it flashes for half a second,
// hurting every monster that touches it, before it leaves its cycle and goes back to the pool.
//
// The strike plays the clip "fx1_3" on the bolt's animator (its model holds the clip): the first child,
// the picture, snaps up, holds and collapses within the clip's half second.
#pragma once
#include "battle/weapons/Bullet.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace corvane {

class Lightning : public Bullet {
public:
    static constexpr const char* kClip = "fx1_3";
    static constexpr float kClipSeconds = 0.5f;  // how long a struck bolt stays
    static constexpr float kStrikeHeight = 0.5f;
    static constexpr float kStrikeBehind = 0.5f;  // toward the player from the point found

    platform::Ref<platform::Transform> fatherTransform;   // the manager's object
    platform::Ref<platform::Transform> armatureComponent;  // the first child: what flashes

    // Charges the bolt: its damage, hidden (it touches nothing) until it strikes.
    void Init(platform::Transform* father, float dam);
    // Strikes at the world point: shown at (pos.x, 0.5, pos.z - 0.5), flashes, leaves after 0.5 s.
    void Atk(const platform::Vector3& pos);
    platform::Routine DisGame();

    void OnDisable() override;

protected:
    void OnEnemyContact(platform::Collider* enemy) override;

private:
    void CacheArmature();
    void PlayClip();
    platform::Vector3 armatureScale_{1, 1, 1};  // the picture's own scale, restored after a flash
};

}  // namespace corvane
