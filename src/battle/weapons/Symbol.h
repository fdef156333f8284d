// One spirit symbol: hovers at a random spot around and above the player, searching ahead with a fan
// of 140 rays over +-45 degrees; ordered to attack, it flies at the point found and goes back to the
// pool at the first monster it touches or at the end of its flight.
#pragma once
#include "battle/weapons/Bullet.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace corvane {

class SymbolManager;

class Symbol : public Bullet {
public:
    static constexpr int kRaysPerSide = 70;
    static constexpr float kFanHalfAngle = 45;  // degrees

    float symbolDistance = 0;  // reach of the search rays
    float symbolSpeed = 0;     // flight speed
    platform::Ref<platform::Transform> fatherTransform;
    float randRadian = 0, gen_r = 0, value = 0;  // the hovering spot, drawn once per summons
    bool isAtk = false;                          // ordered to attack: no more searching

    void Init(platform::Transform* father, float distance, float speed, float launchdamage);
    // Hovers at the symbol's spot around the player.
    void Move();
    bool Look(platform::GameObject* controller);
    bool LookAround(platform::GameObject* attacker, const platform::Quaternion& eulerAnger,
                    const platform::Color& DebugColor);
    // Flies at pos (a little beside and above it), touching monsters from now on.
    void AllAtk(const platform::Vector3& pos);

    void Update() override;
    void FixedUpdate() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase | platform::kFixedUpdatePhase; }

protected:
    void OnEnemyContact(platform::Collider* enemy) override;

private:
    // One ray from origin along direction: LookAround with the attacker's place already read.
    bool CastAlong(const platform::Vector3& origin, const platform::Vector3& direction);
    SymbolManager* Manager() const;
    void SetColliderEnabled(bool on);
};

}  // namespace corvane
