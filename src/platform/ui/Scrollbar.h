// A bar with a handle: value (0..1, where the handle sits) and size (0..1, how much of the bar it
// covers). The game's progress bars are scroll bars whose size shows the progress.
#pragma once
#include "platform/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace corvane::platform {

class RectTransform;

class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0..1 (and to steps when numberOfSteps > 1); onValueChanged runs if it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);  // clamped to 0..1
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // The handle is anchored to cover `size` of the bar, at `value` of the remaining room.
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();

    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handleRect_;
};

}  // namespace corvane::platform
