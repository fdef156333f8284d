// One of the four clones around the avatar: it carries a sword weapon of its own.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane {

class Player;
class FlyingSwordManager;

class PlayerCopy : public platform::Component {
public:
    platform::Ref<Player> player;
    platform::Ref<FlyingSwordManager> flyingSwordManager;

    // Adds the copy's sword weapon (its owner and copy flag are the weapon's own fields, filled by the
    // weapons work).
    void Start() override;
    uint8_t FramePhases() const override { return platform::kNoFramePhase; }
};

}  // namespace corvane
