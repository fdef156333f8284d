// The fire family: every interval a wave of fires runs down the middle of the stage, one fire every
// half second, each piercing every monster in its way. Waves may overlap.
#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

namespace corvane {

class FireManager : public platform::Component {
public:
    static constexpr const char* kItemName = "Fire";
    static constexpr float kFireGapSeconds = 0.5f;

    float time = 0;
    float Launchdamage = 0;
    float LaunchSpeed = 1000;
    float FlyingSwordSpeed = 15;
    int FlyingSwordNumber = 0;
    float FlyingSwordDistance = 20;

    void SetData();
    // The cooldown; nothing while paused. Each launch starts its own wave.
    void Launch();
    // One wave: FlyingSwordNumber fires (read again before each), 0.5 s apart.
    platform::Routine MoveTo();

    float LaunchInterval() const { return LaunchSpeed / 11000 * 15; }

    void Start() override { SetData(); }
    void FixedUpdate() override { Launch(); }
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }
};

}  // namespace corvane
