/*
 * Turns queued key and pointer events into the state that queries read during a frame. The feeding
 * methods only append through Push; BeginFrame clears the one-frame flags, then applies events
 * until one has to wait. That event stays at the front of the queue and holds back everything
 * behind it, so order is kept across keys and pointer alike.
 */
#include "platform/Input.h"

namespace corvane::platform {

Input& Input::Get() { return Engine::Get().System<Input>(); }

void Input::Push(Event e) {
    // Runs ahead of pointerPos_, so PointerUp() without a position releases at the last queued
    // spot.
    if (e.kind == Kind::PointerDown || e.kind == Kind::PointerMove || e.kind == Kind::PointerUp) queuedPos_ = e.pos;
    queue_.push_back(e);
}

void Input::PressKey(KeyCode k) {
    KeyDown(k);
    KeyUp(k);
}
void Input::KeyDown(KeyCode k) { Push({Kind::KeyDown, k, {}}); }
void Input::KeyUp(KeyCode k) { Push({Kind::KeyUp, k, {}}); }
void Input::PointerDown(Vector2 p) { Push({Kind::PointerDown, KeyCode::None, p}); }
void Input::PointerMove(Vector2 p) { Push({Kind::PointerMove, KeyCode::None, p}); }
void Input::PointerUp(Vector2 p) { Push({Kind::PointerUp, KeyCode::None, p}); }
void Input::Tap(Vector2 p) {
    PointerDown(p);
    PointerUp(p);
}

void Input::BeginFrame() {
    down_.reset();
    up_.reset();
    pointerDown_ = pointerUp_ = false;
    while (!queue_.empty()) {
        const Event e = queue_.front();
        const size_t k = size_t(Index(e.key));
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp: {
                // This leaves only the switch; the event is still popped below.
                if (k == 0) break;  // unknown key: dropped
                // A second transition of the same key waits for the next frame, so each is seen.
                if (down_.test(k) || up_.test(k)) return;
                const bool press = e.kind == Kind::KeyDown;
                // A KeyDown for a key already held changes nothing and sets no flag, so repeats do
                // not show as new presses.
                if (held_.test(k) != press) {
                    held_.set(k, press);
                    (press ? down_ : up_).set(k);
                }
                break;
            }
            case Kind::PointerDown:
            case Kind::PointerUp: {
                // Returning before the position changes keeps this frame consistent: down at (1,1)
                // then up at (5,5) reads (1,1) now and (5,5) next frame.
                if (pointerDown_ || pointerUp_) return;
                const bool press = e.kind == Kind::PointerDown;
                pointerPos_ = e.pos;
                if (pointerHeld_ != press) {
                    pointerHeld_ = press;
                    (press ? pointerDown_ : pointerUp_) = true;
                }
                break;
            }
            case Kind::PointerMove:
                pointerPos_ = e.pos;
                break;
        }
        queue_.pop_front();
    }
}

}  // namespace corvane::platform
