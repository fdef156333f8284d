// One orb carrier: sits on the ring around the player, turns about the player by a fixed angle each
// physics step and shoots an orb shot forward on its own timer.
//
// The ring stays around a walking player because each step first carries the orb along with the
// player (it keeps its offset from the player's world position as the last step left it) and then
// turns it about the player. This holds whether or not the orb pool's container travels with the
// player, and whatever the player's parent is.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace corvane {

class Orb : public platform::Component {
public:
    static constexpr const char* kShotItemName = "OrbBullet";
    static constexpr float kRadius = 0.7f;
    static constexpr float kHeight = 1.5f;
    static constexpr float kStepDegrees = -0.5f;  // per physics step, about the vertical

    platform::Ref<platform::Transform> fahterTransform;  // the manager's object: the player
    int indexNumber = 0;
    float angle = 360;  // the full circle the ring divides
    float Launchdamage = 0;
    float LaunchSpeed = 0;
    float OrbSpeed = 0;
    int OrbNumber = 0;
    float OrbDistance = 0;
    float time = 0;  // the shot timer

    // Places the carrier on the ring by its index (nothing without a player or with no ring count).
    void Move();
    // Turns the carrier about the player.
    void ObrRotate();
    // The shot timer.
    void Launch();
    // One shot forward from the carrier.
    void MoveTo();
    void Init(platform::Transform* fahter, float launchSpeed, float orbSpeed, int number, float orbDistance, int index,
              float launchdamage);
    void InitData(float launchSpeed, float orbSpeed, int number, float orbDistance, int index, float launchdamage);

    float LaunchInterval() const { return LaunchSpeed * 0.3f / 200; }

    void OnEnable() override;
    void FixedUpdate() override;
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }

private:
    platform::Vector3 offset_{};  // from the player's world position, as the last step left it
    bool placed_ = false;
};

}  // namespace corvane
