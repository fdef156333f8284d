// A health bar over a figure on the track: a trough, a fill that shows the share of health left, and
// the health left as a number. It only reads; it never changes a figure's health.
//
//   Over a boss it follows that boss's shown health (Enemy::hp, easing after a hit) against the
//   health it was spawned with; over the avatar (`avatar` set) it follows the stage's health against
//   the profile's health for the stage.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace corvane {

class Enemy;

class HealthBar : public platform::Component {
public:
    platform::Ref<platform::Image> fill;     // a horizontally filled image
    platform::Ref<platform::Text> caption;   // the health left (optional)
    platform::Ref<Enemy> enemy;              // the boss it sits on (found above it when not set)
    bool avatar = false;

    // Shows `current` of `maximum` (clamped; nothing shown for a maximum of 0).
    void Show(int current, int maximum);
    float fraction() const { return fill ? fill->fillAmount() : 0; }

    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    int shownCurrent_ = -1, shownMaximum_ = -1;
};

}  // namespace corvane
