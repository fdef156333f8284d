// One ground segment of the endless track: once the avatar is 25 units past it, it jumps ahead by the
// length of the whole track (initialTrunkCount segments of 39.97).
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace corvane {

class TrunkControl : public platform::Component {
public:
    static constexpr float kSegmentLength = 39.97f;
    static constexpr float kPassedBy = 25.0f;

    platform::Ref<platform::Transform> player;  // the object tagged "Player"
    int initialTrunkCount = 2;

    void Awake() override;
    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }
};

}  // namespace corvane
