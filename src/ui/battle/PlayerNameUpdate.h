// Shows the player's name on its Text once, when it starts (later renames are not followed).
#pragma once
#include "platform/Component.h"

namespace corvane {

class PlayerNameUpdate : public platform::Component {
public:
    void Start() override;
};

}  // namespace corvane
