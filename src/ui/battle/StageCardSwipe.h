// A swipe across the stage select's card row turns the row as its arrow buttons do: a swipe to the left
// shows the next stage, to the right the previous one. A short drag (under a twelfth of the screen's
// width) turns nothing, and a side whose arrow is hidden (no stage there) does not turn.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace corvane {

class StationPanel;

class StageCardSwipe : public platform::Component,
                       public platform::IBeginDragHandler,
                       public platform::IDragHandler,
                       public platform::IEndDragHandler {
public:
    static constexpr float kMinShare = 1.0f / 12;  // of the screen's width

    platform::Ref<StationPanel> panel;

    void OnBeginDrag(platform::PointerEventData&) override {}
    void OnDrag(platform::PointerEventData&) override {}
    void OnEndDrag(platform::PointerEventData& e) override;
    uint8_t FramePhases() const override { return platform::kNoFramePhase; }
};

}  // namespace corvane
