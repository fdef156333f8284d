// Puts every earned blessing into the buff table once when a stage starts.
//
// The home screen empties the buff table each time it shows, so blessings cannot live there between
// stages; instead each stage scene gets them afresh: this component sits on a model every stage
// instantiates (the console panel) and applies, when it wakes, the buff of each blessing row whose
// threshold the watched-video count has reached.
#pragma once
#include "platform/Component.h"

namespace corvane {

class StageBlessings : public platform::Component {
public:
    // The buffs of every earned blessing, each once; returns how many were applied.
    static int ApplyEarned();

    void Awake() override;

private:
    bool applied_ = false;
};

}  // namespace corvane
