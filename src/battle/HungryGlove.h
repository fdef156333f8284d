// The glove the stage's first boss drops: running over it unlocks the three-choice screens of later
// level-ups and announces itself (the banner then opens one screen at once).
#pragma once
#include "platform/Component.h"

namespace corvane {

namespace platform {
class Collider;
}

class HungryGlove final : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider* other) override;

private:
    bool taken_ = false;
};

}  // namespace corvane
