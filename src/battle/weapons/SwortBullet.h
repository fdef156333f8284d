// The straight-shot weapon's shot: flies along its own forward axis and is destroyed when its
// lifetime runs out or when it touches anything at all. Not pooled.
#pragma once
#include "battle/weapons/Bullet.h"

namespace corvane {

class SwortBullet : public Bullet {
public:
    static constexpr const char* kExpiredLine = "销毁子弹111";
    static constexpr const char* kTouchedLine = "销毁子弹222";

    float durationTime = 2;  // remaining lifetime, seconds (set on the template)
    float speed = 6;         // world units per second (set on the template)

    void Update() override;
    // Any collider, whatever its layer.
    void OnTriggerEnter(platform::Collider* other) override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }
};

}  // namespace corvane
