// Shows the player's downloaded head image in the raw image of its own object, once, at start.
#pragma once
#include "platform/Component.h"

namespace corvane {

class WXIcon : public platform::Component {
public:
    void Start() override;
};

}  // namespace corvane
