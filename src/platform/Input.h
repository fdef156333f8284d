// Keyboard and primary-pointer state for one frame, fed by the window backend or, headless, by a script.
//
// Queries (static, on the running engine's Input):
//   Input::GetKeyDown(KeyCode::S)   went down this frame     Input::GetKey(k)   held     Input::GetKeyUp(k)
//   Input::GetPointerDown()  / GetPointer() / GetPointerUp()  the primary pointer (mouse button 0 or a finger)
//   Input::pointerPosition()  screen pixels, origin at the bottom-left, y up
// Feeding (members, e.g. engine.System<Input>().PressKey(KeyCode::S)): events are queued and take
// effect at the start of the next frame (BeginFrame), in order. A key or pointer that goes down and
// up again before a frame starts is still seen down for one frame and up in the frame after, so no
// tap is lost; the rest of the queue then waits for that next frame.
#pragma once
#include <bitset>
#include <deque>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace corvane::platform {

enum class KeyCode : int {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 304, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
};

class Input : public EngineSystem {
public:
    static constexpr int kKeyCount = 512;

    // The running engine's input (created on first use).
    static Input& Get();

    static bool GetKeyDown(KeyCode k) { return Get().Has(Get().down_, k); }
    static bool GetKey(KeyCode k) { return Get().Has(Get().held_, k); }
    static bool GetKeyUp(KeyCode k) { return Get().Has(Get().up_, k); }
    static bool anyKeyDown() { return Get().down_.any() || Get().pointerDown_; }

    static bool GetPointerDown() { return Get().pointerDown_; }
    static bool GetPointer() { return Get().pointerHeld_; }
    static bool GetPointerUp() { return Get().pointerUp_; }
    static Vector2 pointerPosition() { return Get().pointerPos_; }

    // --- feeding ---
    void PressKey(KeyCode k);  // down in the next frame, up in the one after
    void KeyDown(KeyCode k);   // held until KeyUp
    void KeyUp(KeyCode k);
    void PointerDown(Vector2 screenPos);
    void PointerMove(Vector2 screenPos);
    void PointerUp(Vector2 screenPos);
    void PointerUp() { PointerUp(queuedPos_); }
    // A full tap: down at pos in the next frame, up in the one after.
    void Tap(Vector2 screenPos);
    size_t pendingEvents() const { return queue_.size(); }

    void BeginFrame() override;

private:
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
    struct Event {
        Kind kind;
        KeyCode key;
        Vector2 pos;
    };
    static int Index(KeyCode k) {
        const int i = int(k);
        return i > 0 && i < kKeyCount ? i : 0;
    }
    bool Has(const std::bitset<kKeyCount>& set, KeyCode k) const {
        const int i = Index(k);
        return i != 0 && set.test(size_t(i));
    }
    void Push(Event e);

    std::bitset<kKeyCount> held_, down_, up_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    Vector2 pointerPos_;
    Vector2 queuedPos_;  // where the pointer will be once the queue is applied
    std::deque<Event> queue_;
};

}  // namespace corvane::platform
