#include "battle/IdleBob.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace corvane {

void IdleBob::OnEnable() {
    if (!rest_) {
        restY_ = transform()->localPosition().y;
        rest_ = true;
    }
    // Neighbours out of step: the phase follows where the figure stands (no draw from the game's random).
    const platform::Vector3 at = transform()->position();
    phase_ = std::fmod(std::fabs(at.x * 1.7f + at.z * 0.9f), 6.2831853f);
}

uint8_t IdleBob::FramePhases() const {
    return ForTheEye(platform::kUpdatePhase);
}

void IdleBob::Update() {
    phase_ += speed * platform::Time::deltaTime();
    if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
    platform::Vector3 p = transform()->localPosition();
    p.y = restY_ + height * std::fabs(platform::Mathf::Sin(phase_));
    transform()->SetLocalPosition(p);
}

}  // namespace corvane
