// A scroll view: moves its content rectangle inside a viewport, by dragging or by normalizedPosition.
//
// normalizedPosition is (0, 0) with the content's lower-left corner at the viewport's, (1, 1) with its
// upper-right at the viewport's: vertical 1 = top of the list. Along an axis where the content is no
// larger than the viewport it reads 0 or 1. onValueChanged runs (with normalizedPosition) in LateUpdate
// of any frame in which the content moved or the content or viewport changed size, whatever moved it
// (a drag, a setter, a tween, the game resizing the content); not in the frame the view is enabled.
// Movement is Clamped (the content never leaves the viewport's edges) or Unrestricted; there is no
// inertia and no elastic overshoot. The content should be a child of the viewport.
#pragma once
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTypes.h"

#include "platform/Component.h"

namespace corvane::platform {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    UiEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // The visible area; the scroll view's own rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
    // Drags do nothing but stop on a scroll view; kept for callers that reset it.
    void StopMovement() {}

    // The player's drag by `delta` screen pixels without a pointer (the content follows the finger);
    // false unless the scroll view is active and enabled.
    bool ScrollFromUser(Vector2 delta);

    void OnEnable() override { primed_ = false; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

    uint8_t FramePhases() const override { return kLateUpdatePhase; }

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    // Content and viewport in the viewport's local space; a content smaller than the view counts as
    // the view's size around its pivot.
    bool GetBounds(Bounds& view, Bounds& content) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(int axis, float v);
    // How far the content must move so that, moved by delta, it stays within the clamp.
    Vector2 ClampOffset(Vector2 delta) const;
    void MoveContentTo(Vector2 anchoredPosition);

    Ref<RectTransform> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    bool dragging_ = false;
    Vector2 dragStartLocal_, contentStart_;
    bool primed_ = false;
    Vector2 prevPosition_;
    Bounds prevView_, prevContent_;
};

}  // namespace corvane::platform
