// Tweens: timed changes of a value bound to a target object, and sequences of them (handles only).
//
//   // Pop a panel in, then dim its background once the pop is over.
//   panel->SetLocalScale(Vector3::zero());
//   Tween::Scale(panel, 1.0f, 0.3f).OnComplete([bg] { bg->SetColor({0, 0, 0, 100 / 255.0f}); });
//
//   // A projectile flies at constant speed and goes back to its pool at the end.
//   Tween::LocalMove(transform(), target, distance / speed).SetEase(Ease::Linear).OnComplete([this] { Dis(); });
//   Tween::KillOn(transform());                               // stop what runs on it, no callbacks
//
//   // Any value through a getter and a setter, bound to the object that owns the value.
//   Tween::To(this, [this] { return hp; }, [this](int v) { hp = v; }, realHp, 0.3f).OnUpdate([this] { ShowHp(); });
//
//   // Widgets wrap the generic colour API in one line each (see platform/ui):
//   //   Tween Fade(Image* i, float a, float d) {
//   //       return Tween::Fade(i, [i] { return i->color(); }, [i](Color c) { i->SetColor(c); }, a, d); }
//
//   // A damage number rises, shrinks, then goes back to its pool.
//   sq = Sequence::Create(this)
//            .Append(Tween::LocalMoveY(transform(), 1.5f, 0.4f))
//            .Append(Tween::Scale(transform(), 0.0f, 0.3f))
//            .AppendCallback([this] { ReturnToPool(); });
//
// Rules the game relies on:
// - Tweens advance once per frame after routines and before LateUpdate, by the frame's scaled
//   deltaTime (SetUpdate(true): unscaled). A tween made during a frame first moves in the next one.
//   The start value is read when the tween starts (after its delay; in a sequence, when reached).
// - The default ease is Ease::OutQuad. At the end the value is exactly the end value; OnUpdate runs
//   after every change, OnComplete once at the end. A callback that throws is logged; the game goes on.
// - A tween is bound to its target. Once the target is destroyed (gone at the end of the frame of
//   Destroy) the tween ends quietly: no further change, no callback. With a null target a tween is
//   bound to nothing, and what its callbacks touch must outlive it. A sequence ends quietly once its own target (Sequence::Create(owner)) or the
//   target of any tween in it is destroyed, so its callbacks never reach a destroyed owner.
// - Kill(false) stops where it is, no callback. Kill(true) jumps to the end: end values, then the
//   callbacks that were still due, in order. KillOn(target) does either to every tween on that exact
//   object (including tweens inside sequences). Killing from inside a callback is safe.
// - Handles are small values, safe to copy and keep: once the tween has ended they read inactive
//   and every call on them does nothing. A handle can be awaited in a routine (co_await t).
// - Tweens keep running on inactive objects and while the game is paused; only Kill stops them.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/Math.h"

namespace corvane::platform {

class Object;
class Transform;
class Sequence;

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad };
// Maps progress t in [0, 1] to the eased progress (0 -> 0, 1 -> 1).
inline float EaseValue(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

class Tween {
public:
    Tween() = default;

    // --- transforms (the target is the transform) ---
    static Tween Move(Transform* t, const Vector3& to, float duration);  // world position
    static Tween LocalMove(Transform* t, const Vector3& to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);      // one axis; the others
    static Tween LocalMoveY(Transform* t, float to, float duration);      // stay free for others
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    static Tween Scale(Transform* t, const Vector3& to, float duration);  // local scale
    static Tween Scale(Transform* t, float to, float duration);
    // Shakes the local scale around its start value and returns to it exactly at the end:
    // vibrato shakes per second (at least two moves), each turned from the last by up to
    // `randomness` degrees; with fadeOut the strength shrinks to nothing. Drawn from the engine's random.
    static Tween ShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);

    // --- any value (int, float, Vector3 or Color), chosen by what the getter returns ---
    template <class Get, class Set>
    static Tween To(Object* target, Get get, Set set,
                    std::type_identity_t<std::remove_cvref_t<std::invoke_result_t<Get&>>> to, float duration);

    // --- colours, for widget wrappers ---
    static Tween ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                         const Color& to, float duration);
    // Alpha only; the colour's other channels are read afresh at every step.
    static Tween Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                        float duration);
    // A plain alpha value (a canvas group's).
    static Tween Fade(Object* target, std::function<float()> get, std::function<void(float)> set, float alpha,
                        float duration);

    // Kills every tween whose target is exactly `target`; with complete, jumps each to its end first.
    // Returns how many were running.
    static int KillOn(Object* target, bool complete = false);
    static bool IsTweening(Object* target);  // any running tween on exactly this object

    // --- settings (chainable; set them before the tween starts or is appended) ---
    Tween SetEase(Ease e) const;
    Tween SetDelay(float seconds) const;
    Tween SetUpdate(bool unscaledTime) const;  // true: advance by unscaled time
    Tween OnUpdate(std::function<void()> fn) const;
    Tween OnComplete(std::function<void()> fn) const;

    // --- control ---
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    bool IsActive() const;  // running (or waiting for its delay) and its target is alive
    bool IsDone() const { return !IsActive(); }
    explicit operator bool() const { return IsActive(); }
    float Elapsed() const;   // seconds since it was made, delay included
    float Duration() const;  // without the delay; a sequence's whole length

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}

    static Tween ToInt(Object* target, std::function<int()> get, std::function<void(int)> set, int to,
                       float duration);
    static Tween ToFloat(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                         float duration);
    static Tween ToVector3(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                           const Vector3& to, float duration);

    uint32_t slot_ = 0;
    uint64_t serial_ = 0;  // 0: empty handle
};

// A timeline of tweens, pauses and callbacks. Build it in one go, before its first frame; a tween
// given to a sequence is run by it from then on (its own handle still works for Kill).
class Sequence : public Tween {
public:
    Sequence() = default;
    // owner: the object whose destruction ends the sequence quietly (its callbacks usually touch it).
    static Sequence Create(Object* owner = nullptr);

    Sequence Append(const Tween& t) const;               // after everything so far
    Sequence Join(const Tween& t) const;                 // at the same time as the last item added
    Sequence Insert(float atSeconds, const Tween& t) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;

    Sequence SetDelay(float seconds) const { return Sequence(Tween::SetDelay(seconds)); }
    Sequence SetUpdate(bool unscaledTime) const { return Sequence(Tween::SetUpdate(unscaledTime)); }
    Sequence OnUpdate(std::function<void()> fn) const { return Sequence(Tween::OnUpdate(std::move(fn))); }
    Sequence OnComplete(std::function<void()> fn) const { return Sequence(Tween::OnComplete(std::move(fn))); }
    Sequence SetEase(Ease) const = delete;  // a sequence runs its timeline linearly; ease the tweens in it

private:
    explicit Sequence(const Tween& t) : Tween(t) {}
};

template <class Get, class Set>
Tween Tween::To(Object* target, Get get, Set set,
                std::type_identity_t<std::remove_cvref_t<std::invoke_result_t<Get&>>> to, float duration) {
    using T = std::remove_cvref_t<std::invoke_result_t<Get&>>;
    if constexpr (std::is_same_v<T, int>)
        return ToInt(target, std::move(get), std::move(set), to, duration);
    else if constexpr (std::is_same_v<T, float>)
        return ToFloat(target, std::move(get), std::move(set), to, duration);
    else if constexpr (std::is_same_v<T, Vector3>)
        return ToVector3(target, std::move(get), std::move(set), to, duration);
    else if constexpr (std::is_same_v<T, Color>)
        return ColorTo(target, std::move(get), std::move(set), to, duration);
    else
        static_assert(std::is_same_v<T, int>, "Tween::To handles int, float, Vector3 and Color values");
}

}  // namespace corvane::platform
