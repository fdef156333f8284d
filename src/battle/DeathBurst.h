// When a monster falls (it goes while still ahead of the avatar, as a kill or a touch does; one left
// behind just walks out of view), a burst of shards in its colours flies from where it stood: a short
// effect of its own, unlike a hit's sparks. Only pictures move; the monster itself is already gone.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane {

class DeathBurst : public platform::Component {
public:
    platform::Color color = platform::Color::white();  // the shards: the monster's own colour
    platform::Color trim = platform::Color::white();   // the ring and flash

    void OnEnable() override { armed_ = false; }
    void Update() override { armed_ = true; }
    void OnDisable() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    bool armed_ = false;  // it has been out on the track for a frame (a pool's fresh copy has not)
};

}  // namespace corvane
