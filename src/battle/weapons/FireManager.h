// The avatar's fire weapon component, attached by Player::AddWeapon; the weapons work fills its behaviour.
#pragma once
#include "platform/Component.h"

namespace corvane {

class FireManager : public platform::Component {
public:
    uint8_t FramePhases() const override { return platform::kNoFramePhase; }
};

}  // namespace corvane
