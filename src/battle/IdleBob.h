// Makes a figure's visual child bob up and down while it stands or walks: only the picture moves; the
// figure's own object (its collider, its position, its tweens) is left alone. A headless run keeps it still.
#pragma once
#include "platform/Component.h"

namespace corvane {

class IdleBob : public platform::Component {
public:
    float height = 0.06f;  // world units up and down
    float speed = 5.0f;    // radians per second

    void OnEnable() override;
    void Update() override;
    // Only the picture moves: in a run nobody sees, it takes no frame phase.
    uint8_t FramePhases() const override;

private:
    float phase_ = 0, restY_ = 0;
    bool rest_ = false;
};

}  // namespace corvane
