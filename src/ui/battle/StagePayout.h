// The mark a stage carries once its settlement has paid out, with what was paid (on the stage
// manager's object, so it goes with the stage).
#pragma once
#include "platform/Component.h"

namespace corvane {

class StagePayout : public platform::Component {
public:
    int coins = 0;
    int exp = 0;
    bool chest = false;
};

}  // namespace corvane
