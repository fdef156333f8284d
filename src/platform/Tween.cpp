/*
 * Starts tweens and sequences and gives control over them through small handles; the stepping of
 * values is left to TweenSystem. A factory call checks its arguments, takes a slot with Allocate,
 * fills the slot's records in hot_ and cold_, and returns a handle made of slot and serial. Later
 * calls go the other way: they look the system up with Find, which may give null, and Resolve the
 * handle before they touch the slot. Settings need a Live tween, and a sequence takes new items
 * only until it has started. The kill path can run user callbacks, which may call back into this
 * code, so it holds no reference across them.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TweenSystem.h"

namespace corvane::platform {

namespace {

// Gives a unit vector spread evenly over the sphere: equal slices of height z have equal surface
// area, so a uniform z and a uniform angle are enough. The radius at that height follows from z,
// so z = 0.6 gives r = 0.8. The max keeps rounding near the poles from handing sqrt a negative
// number.
Vector3 RandomDirection(Random& rnd) {
    const float z = rnd.Range(-1.0f, 1.0f);
    const float a = rnd.Range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * Mathf::Cos(a), r * Mathf::Sin(a), z};
}

// A missing target or callback is a programmer's slip: say so and hand back an empty handle.
bool Missing(bool ok, const char* what) {
    // The result is inverted: true means the argument is missing, so callers can return an empty
    // handle at once.
    if (!ok) Debug::LogWarning(std::string("tween not started: no ") + what);
    return !ok;
}

}  // namespace

// Shared start of the transform tweens. The null check comes before Allocate, so a refused call
// takes no slot and returns a handle with serial 0. The axis matters to LocalAxis tweens, which
// the three LocalMoveX/Y/Z calls create.
Tween TweenSystem::NewTransformTween(Kind kind, Transform* t, const Vector3& to, float duration, uint8_t axis) {
    if (Missing(t != nullptr, "transform")) return {};
    const uint32_t i = Allocate(kind, t, duration);
    hot_[i].transform = t;
    hot_[i].to = to;
    hot_[i].axis = axis;
    return Handle(i);
}

// --- transforms ---------------------------------------------------------------------------------------------

Tween Tween::Move(Transform* t, const Vector3& to, float duration) {
    return TweenSystem::Get().NewTransformTween(TweenSystem::Kind::Move, t, to, duration);
}
Tween Tween::LocalMove(Transform* t, const Vector3& to, float duration) {
    return TweenSystem::Get().NewTransformTween(TweenSystem::Kind::LocalMove, t, to, duration);
}
Tween Tween::LocalMoveX(Transform* t, float to, float duration) {
    return TweenSystem::Get().NewTransformTween(TweenSystem::Kind::LocalAxis, t, {to, 0, 0}, duration, 0);
}
// The end value travels in to.x whatever the axis; the last argument (0, 1 or 2) says which
// coordinate it is meant for.
Tween Tween::LocalMoveY(Transform* t, float to, float duration) {
    return TweenSystem::Get().NewTransformTween(TweenSystem::Kind::LocalAxis, t, {to, 0, 0}, duration, 1);
}
Tween Tween::LocalMoveZ(Transform* t, float to, float duration) {
    return TweenSystem::Get().NewTransformTween(TweenSystem::Kind::LocalAxis, t, {to, 0, 0}, duration, 2);
}
Tween Tween::Scale(Transform* t, const Vector3& to, float duration) {
    return TweenSystem::Get().NewTransformTween(TweenSystem::Kind::Scale, t, to, duration);
}
Tween Tween::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

Tween Tween::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// Builds the shake as a list of n offsets, computed here in full. With vibrato 10, a 0.5 second
// shake gets 5 points; a 0.1 second one would get 1 and is raised to 2, which also keeps the
// divisor n - 1 in the fade from being zero.
Tween Tween::ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                          bool fadeOut) {
    TweenSystem& s = TweenSystem::Get();
    Tween h = s.NewTransformTween(TweenSystem::Kind::ShakeScale, t, {}, duration);
    // An empty handle has slot 0, which may belong to another tween, so the code below must not
    // index with it.
    if (!h.serial_) return h;
    // The path is drawn at once, so the seed alone fixes it, whenever the shake starts.
    const int n = std::max(2, int(float(std::max(vibrato, 0)) * s.hot_[h.slot_].duration));
    Random& rnd = Engine::Get().random();
    std::vector<Vector3>& pts = s.cold_[h.slot_].shake;
    pts.resize(size_t(n));
    Vector3 dir = RandomDirection(rnd);
    for (int k = 0; k < n - 1; ++k) {
        // With n = 5 the weights are 1, 0.75, 0.5 and 0.25, and the closing zero point completes
        // the fade.
        const float weight = fadeOut ? float(n - 1 - k) / float(n - 1) : 1.0f;
        pts[size_t(k)] = Vector3::Scale(dir, strength) * weight;
        // Each move heads roughly back the other way, turned by up to `randomness` degrees.
        Vector3 axis = Vector3::Cross(dir, RandomDirection(rnd)).normalized();
        // The cross product of parallel vectors is zero and gives no axis to turn about. A second
        // try uses the right vector, and if dir lies along that too, up serves as the axis.
        if (axis.sqrMagnitude() == 0.0f) axis = Vector3::Cross(dir, Vector3::right()).normalized();
        if (axis.sqrMagnitude() == 0.0f) axis = Vector3::up();
        // Only the direction is carried from move to move; strength and weight are applied to the
        // stored point, so they do not build up.
        dir = Quaternion::AngleAxis(rnd.Range(-randomness, randomness), axis) * -dir;
    }
    // The loop stops one short of the end, and this zero offset brings the scale back to where it
    // began.
    pts[size_t(n - 1)] = Vector3{};
    return h;
}

// --- values ---------------------------------------------------------------------------------------------------

Tween Tween::ToInt(Object* target, std::function<int()> get, std::function<void(int)> set, int to,
                   float duration) {
    // Both functions must be set, and the test runs before Allocate so that a refused call leaves
    // no half-filled slot behind.
    if (Missing(get && set, "getter or setter")) return {};
    TweenSystem& s = TweenSystem::Get();
    const uint32_t i = s.Allocate(TweenSystem::Kind::Int, target, duration);
    s.cold_[i].getInt = std::move(get);
    s.cold_[i].setInt = std::move(set);
    // The target number has its own field instead of going through the float to.x, which could not
    // hold a value such as 16777217 exactly.
    s.cold_[i].intTo = to;
    return s.Handle(i);
}

Tween Tween::ToFloat(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration) {
    if (Missing(get && set, "getter or setter")) return {};
    TweenSystem& s = TweenSystem::Get();
    const uint32_t i = s.Allocate(TweenSystem::Kind::Float, target, duration);
    s.cold_[i].getFloat = std::move(get);
    s.cold_[i].setFloat = std::move(set);
    // A single float needs no field of its own, so it uses the x of the vector end value.
    s.hot_[i].to.x = to;
    return s.Handle(i);
}

Tween Tween::ToVector3(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                       const Vector3& to, float duration) {
    if (Missing(get && set, "getter or setter")) return {};
    TweenSystem& s = TweenSystem::Get();
    const uint32_t i = s.Allocate(TweenSystem::Kind::Vec3, target, duration);
    s.cold_[i].getVec = std::move(get);
    s.cold_[i].setVec = std::move(set);
    s.hot_[i].to = to;
    return s.Handle(i);
}

Tween Tween::ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, const Color& to,
                     float duration) {
    if (Missing(get && set, "getter or setter")) return {};
    TweenSystem& s = TweenSystem::Get();
    const uint32_t i = s.Allocate(TweenSystem::Kind::Colour, target, duration);
    s.cold_[i].getColor = std::move(get);
    s.cold_[i].setColor = std::move(set);
    s.cold_[i].colorTo = to;
    return s.Handle(i);
}

Tween Tween::Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                    float duration) {
    if (Missing(get && set, "getter or setter")) return {};
    TweenSystem& s = TweenSystem::Get();
    const uint32_t i = s.Allocate(TweenSystem::Kind::Fade, target, duration);
    s.cold_[i].getColor = std::move(get);
    s.cold_[i].setColor = std::move(set);
    // Only the alpha is stored as the end value; no full colour is captured here, unlike in
    // ColorTo.
    s.hot_[i].to.x = alpha;
    return s.Handle(i);
}

// With a plain float there are no other channels to preserve, so this is an ordinary float tween.
Tween Tween::Fade(Object* target, std::function<float()> get, std::function<void(float)> set, float alpha,
                    float duration) {
    return ToFloat(target, std::move(get), std::move(set), alpha, duration);
}

// --- by target ------------------------------------------------------------------------------------------------

int Tween::KillOn(Object* target, bool complete) {
    TweenSystem* s = TweenSystem::Find();
    if (!s || !target) return 0;
    // Only the tweens running on it now: those made by completion callbacks on the way are left running.
    // A callback may kill on another target meanwhile, which appends behind these and trims back.
    const size_t from = s->killScratch_.size();
    s->CollectOn(target, s->killScratch_);
    const size_t to = s->killScratch_.size();
    int n = 0;
    for (size_t k = from; k < to; ++k) {
        // The pair is copied, not referenced: a callback run by Kill may append to killScratch_
        // and move its storage.
        const auto [idx, serial] = s->killScratch_[k];
        const TweenSystem::Hot& h = s->hot_[idx];
        if (h.serial != serial || h.state != TweenSystem::State::Live) continue;  // ended by an earlier one
        ++n;
        s->Kill(idx, complete);
    }
    // Cuts the list back to the length found on entry, so nested calls work like a stack. If an
    // outer call holds entries 0 to 2, an inner one adds its own from 3 on and leaves the size at
    // 3 again.
    s->killScratch_.resize(from);
    return n;
}

bool Tween::IsTweening(Object* target) {
    TweenSystem* s = TweenSystem::Find();
    if (!s || !target) return false;
    const uint32_t slot = target->SlotIndex();
    // The table is indexed by object slot, so a slot past its end has no tween list to walk.
    if (slot >= s->firstOnTarget_.size()) return false;
    for (uint32_t i = s->firstOnTarget_[slot]; i != TweenSystem::kNoTarget; i = s->links_[i].next) {
        // The serial comparison skips entries bound to a different object that had the same slot
        // number.
        const TweenSystem::Hot& h = s->hot_[i];
        if (h.state == TweenSystem::State::Live && h.targetSerial == target->Serial() && s->TargetAlive(h))
            return true;
    }
    return false;
}

// --- settings and control -------------------------------------------------------------------------------------

Tween Tween::SetEase(Ease e) const {
    // The settings share this guard: with no system, a handle that does not resolve or a tween
    // that is not Live, nothing changes, and the handle is still returned so a chain can go on.
    TweenSystem* s = TweenSystem::Find();
    if (auto* h = s ? s->Resolve(*this) : nullptr; h && h->state == TweenSystem::State::Live) h->ease = e;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenSystem* s = TweenSystem::Find();
    // The delay is fixed once the tween has started. Negative values and NaN fail the comparison
    // with zero and become no delay.
    if (auto* h = s ? s->Resolve(*this) : nullptr; h && h->state == TweenSystem::State::Live && !h->started)
        h->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    TweenSystem* s = TweenSystem::Find();
    if (auto* h = s ? s->Resolve(*this) : nullptr; h && h->state == TweenSystem::State::Live)
        h->unscaled = unscaledTime;
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    if (!h || h->state != TweenSystem::State::Live) return *this;
    if (h->inUpdate) {  // replacing the function that is running would pull it from under itself
        Debug::LogWarning("a tween's OnUpdate cannot be replaced from inside itself");
        return *this;
    }
    // The flag in the hot record mirrors whether cold_ holds a function, so both must change
    // together. An empty fn clears the callback.
    h->hasUpdate = bool(fn);
    s->cold_[slot_].onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    // Once completed the callback has run (or is running), so an ended tween takes no new one.
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    if (!h || h->state != TweenSystem::State::Live) return *this;
    h->hasComplete = bool(fn);
    s->cold_[slot_].onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenSystem* s = TweenSystem::Find();
    if (s && s->Resolve(*this)) s->Kill(slot_, complete);
}

bool Tween::IsActive() const {
    TweenSystem* s = TweenSystem::Find();
    return s && s->IsRunning(*this);
}

// Gives 0 for a handle that no longer resolves, so 0 alone does not tell a fresh tween from an
// ended one.
float Tween::Elapsed() const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    return h ? h->elapsed : 0.0f;
}

float Tween::Duration() const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    return h ? h->duration : 0.0f;
}

// --- sequences ------------------------------------------------------------------------------------------------

Sequence Sequence::Create(Object* owner) {
    // The length starts at 0 and grows as items are added.
    TweenSystem& s = TweenSystem::Get();
    return Sequence(s.Handle(s.Allocate(TweenSystem::Kind::Sequence, owner, 0)));
}

Sequence Sequence::Append(const Tween& t) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    // The current length is the start time, so in a sequence 0.4 seconds long the new tween begins
    // at 0.4.
    if (h && h->state == TweenSystem::State::Live) s->AddToSequence(slot_, t, h->duration, true);
    return *this;
}

Sequence Sequence::Join(const Tween& t) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    // Uses the start time of the last item instead of the sequence's end, which is what makes the
    // two run together.
    if (h && h->state == TweenSystem::State::Live) s->AddToSequence(slot_, t, s->cold_[slot_].lastAt, false);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& t) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    if (h && h->state == TweenSystem::State::Live) s->AddToSequence(slot_, t, atSeconds, true);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    if (!h || h->state != TweenSystem::State::Live) return *this;
    if (h->started) {
        Debug::LogWarning("a sequence cannot take new items once it has started");
        return *this;
    }
    // The pause counts as an item that starts at the old end. With a length of 0.4 and a pause of
    // 0.3, a following Join starts at 0.4 and a following Append at 0.7.
    s->cold_[slot_].lastAt = h->duration;
    h->duration += seconds > 0 ? seconds : 0;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    if (h && h->state == TweenSystem::State::Live) {
        // InsertCallback leaves lastAt alone, so it is set here for a Join that follows the
        // callback.
        s->cold_[slot_].lastAt = h->duration;
        InsertCallback(h->duration, std::move(fn));
    }
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
    TweenSystem* s = TweenSystem::Find();
    auto* h = s ? s->Resolve(*this) : nullptr;
    if (!h || h->state != TweenSystem::State::Live || !fn) return *this;
    if (h->started) {
        Debug::LogWarning("a sequence cannot take new items once it has started");
        return *this;
    }
    const float at = atSeconds > 0 ? atSeconds : 0;
    std::vector<TweenSystem::Entry>& entries = s->cold_[slot_].entries;
    // Keeps entries sorted by time, with equal times in the order they were added: among 0, 0.4,
    // 0.4 and 0.7, a new 0.4 goes just before 0.7.
    auto pos = std::upper_bound(entries.begin(), entries.end(), at,
                                [](float v, const TweenSystem::Entry& x) { return v < x.at; });
    TweenSystem::Entry e;
    e.at = at;
    e.callback = std::move(fn);
    entries.insert(pos, std::move(e));
    // A callback placed past the end stretches the sequence to reach it: length 0.7 with a
    // callback at 1.0 becomes 1.0.
    h->duration = std::max(h->duration, at);
    return *this;
}

}  // namespace corvane::platform
