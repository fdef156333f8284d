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

    // Adds the copy's sword weapon, in clone mode: it aims at the avatar's line.
    void Start() override;
};

}  // namespace corvane
