// What the event system tells a widget about the pointer, and the handler interfaces widgets implement.
//
// The event system sends each event to the first object, from the one hit upwards through its
// parents, that has an active, enabled component implementing the handler (all such components on
// that object get it). So a press on a button's label reaches the button, and a drag that starts on a
// cell of a scroll view reaches the scroll view.
#pragma once
#include "platform/Math.h"

namespace corvane::platform {

class GameObject;

struct PointerEventData {
    Vector2 position;       // screen pixels, origin lower-left, y up
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // movement since the last event
    bool dragging = false;
    bool eligibleForClick = false;
    GameObject* pointerPress = nullptr;  // object that took the press (or will take the click)
    GameObject* pointerDrag = nullptr;   // object that takes drag events
    GameObject* hit = nullptr;           // object whose graphic is under the pointer now
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A click: press and release on the same handler, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace corvane::platform
