// The sword family: every interval, while the stage is being played, a fan of swords flies from the
// carrier toward a line ahead of the player. It also runs on the player's clones (clone mode), which
// aim at the real player's line.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane {

class FlyingSwordManager : public platform::Component {
public:
    static constexpr const char* kItemName = "FlyingSword";
    static constexpr float kMaxFanWidth = 250;  // world units
    static constexpr float kSwordHeight = 1;

    float time = 0;  // the cooldown timer; the clones' appearance sets the player's to -0.01
    float Launchdamage = 0;
    float LaunchSpeed = 5000;
    float FlyingSwordSpeed = 400;
    int FlyingSwordNumber = 1;
    float FlyingSwordDistance = 10;
    bool isCopy = false;                         // on one of the player's clones
    platform::Ref<platform::Component> playerTransform;  // the real player (clone mode)

    // Reads the five sword attributes.
    void SetData();
    // The per-step cooldown; fires only while the stage is in Playing and not paused.
    void Launch();
    // Clone mode: aim at this player's line.
    void init(platform::Component* player);

    float LaunchInterval() const { return LaunchSpeed / 350 * 0.4f; }

    void OnEnable() override { time = 0; }
    void Start() override { SetData(); }
    void FixedUpdate() override { Launch(); }
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }

private:
    void MoveTo(float xPos);
};

}  // namespace corvane
