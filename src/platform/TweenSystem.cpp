#include "platform/TweenSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace corvane::platform {

namespace {
// Serials never repeat within a process, so a handle kept from an earlier engine (or an earlier use
// of the same slot) can never reach a newer tween.
std::atomic<uint64_t> g_nextTweenSerial{1};
// Passed as the time to jump to the end. Taking a delay or an item's start from infinity leaves
// infinity, so items nested in sequences receive the same request and recognise it by comparing
// with kToEnd.
constexpr float kToEnd = std::numeric_limits<float>::infinity();
// Frame times summed in float miss round ends by a hair (18 x 1/60 s < 0.3 s); that hair does not
// cost an extra frame.
constexpr float kTimeSlack = 1e-5f;

float AxisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

TweenSystem::TweenSystem() : engine_(Engine::Current()) {
    hot_.reserve(64);
    free_.reserve(64);
    active_.reserve(64);
}

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TweenSystem>() : nullptr;
}

TweenSystem& TweenSystem::Get() { return Engine::Get().System<TweenSystem>(); }

// A reused slot carries a new serial, so an old handle gets null here. The pointer holds until
// hot_ grows; after game code has run, read the record again by index.
TweenSystem::Hot* TweenSystem::Resolve(const Tween& h) {
    if (h.serial_ == 0 || h.slot_ >= hot_.size()) return nullptr;
    Hot& r = hot_[h.slot_];
    return r.serial == h.serial_ ? &r : nullptr;
}

// Looks at the targets as well as the state, so a handle reads inactive as soon as its target is
// gone, even before the next step marks the tween Orphaned.
bool TweenSystem::IsRunning(const Tween& h) {
    Hot* r = Resolve(h);
    if (!r || r->state != State::Live) return false;
    return r->kind == Kind::Sequence ? SequenceTargetsAlive(h.slot_) : TargetAlive(*r);
}

size_t TweenSystem::runningCount() const {
    return size_t(std::count_if(hot_.begin(), hot_.end(), [](const Hot& h) { return h.state == State::Live; }));
}

// --- storage -------------------------------------------------------------------------------------------

uint32_t TweenSystem::Allocate(Kind kind, Object* target, float duration) {
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = uint32_t(hot_.size());
        hot_.emplace_back();
        cold_.emplace_back();
        links_.emplace_back();
        // Ending and running tweens must never allocate: the lists indexing slots always have room.
        if (free_.capacity() < hot_.capacity()) free_.reserve(hot_.capacity());
        if (active_.capacity() < hot_.capacity()) active_.reserve(hot_.capacity());
    }
    Hot& h = hot_[idx];
    h = Hot{};
    h.cold = &cold_[idx];
    h.serial = g_nextTweenSerial.fetch_add(1, std::memory_order_relaxed);
    h.kind = kind;
    h.state = State::Live;
    h.duration = duration > 0 ? duration : 0;  // NaN and negatives: at once
    h.bornFrame = Engine::Get().frameCount();
    if (target) {
        h.targetSlot = target->SlotIndex();
        h.targetSerial = target->Serial();
        h.targetGone = engine_->Resolve(h.targetSlot, h.targetSerial) != target;  // made on a dead object
        LinkTarget(idx, h.targetSlot);
    }
    active_.push_back(idx);
    return idx;
}

void TweenSystem::Release(uint32_t idx) {
    // Only what this kind of tween can have set is cleared: most tweens are plain transform tweens that
    // set none of it, and touching it all would read a slot's whole cold part for each one that ends.
    Cold& c = cold_[idx];
    Hot& h = hot_[idx];
    if (h.hasUpdate) c.onUpdate = nullptr;
    if (h.hasComplete) c.onComplete = nullptr;
    switch (h.kind) {
        case Kind::Int:
            c.getInt = nullptr;
            c.setInt = nullptr;
            break;
        case Kind::Float:
            c.getFloat = nullptr;
            c.setFloat = nullptr;
            break;
        case Kind::Vec3:
            c.getVec = nullptr;
            c.setVec = nullptr;
            break;
        case Kind::Colour:
        case Kind::Fade:
            c.getColor = nullptr;
            c.setColor = nullptr;
            break;
        case Kind::ShakeScale: c.shake.clear(); break;  // capacity kept for the next shake
        case Kind::Sequence:
            for (const Entry& e : c.entries)
                if (e.serial != 0 && hot_[e.slot].serial == e.serial) Release(e.slot);
            c.entries.clear();  // capacity kept for the next sequence
            c.lastAt = 0;
            break;
        default: break;
    }
    h.state = State::Free;
    h.serial = 0;
    h.transform = nullptr;
    UnlinkTarget(idx);
    free_.push_back(idx);
}

void TweenSystem::LinkTarget(uint32_t idx, uint32_t targetSlot) {
    if (targetSlot >= firstOnTarget_.size()) firstOnTarget_.resize(size_t(targetSlot) + 1, kNoTarget);
    TargetLink& l = links_[idx];
    l.prev = kNoTarget;
    l.next = firstOnTarget_[targetSlot];
    l.linked = true;
    if (l.next != kNoTarget) links_[l.next].prev = idx;
    firstOnTarget_[targetSlot] = idx;
}

void TweenSystem::UnlinkTarget(uint32_t idx) {
    TargetLink& l = links_[idx];
    if (!l.linked) return;
    if (l.prev != kNoTarget) links_[l.prev].next = l.next;
    else firstOnTarget_[hot_[idx].targetSlot] = l.next;
    if (l.next != kNoTarget) links_[l.next].prev = l.prev;
    l = TargetLink{};
}

void TweenSystem::CollectOn(const Object* target, std::vector<std::pair<uint32_t, uint64_t>>& out) const {
    const uint32_t slot = target->SlotIndex();
    if (slot >= firstOnTarget_.size()) return;
    const size_t from = out.size();
    for (uint32_t i = firstOnTarget_[slot]; i != kNoTarget; i = links_[i].next) {
        const Hot& h = hot_[i];
        if (h.state == State::Live && h.targetSerial == target->Serial()) out.emplace_back(i, h.serial);
    }
    std::sort(out.begin() + long(from), out.end());
}

// Closes the gaps in active_ in place and keeps the order of those that stay. With 3 live, 5
// inside a sequence, 7 completed and 9 live, the list becomes 3, 9: slot 7 is released here, slot
// 5 later along with its sequence.
void TweenSystem::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        const uint32_t idx = active_[r];
        Hot& h = hot_[idx];
        if (h.parent != kNoParent) continue;  // run by its sequence, released with it
        if (h.state == State::Live) {
            active_[w++] = idx;
        } else if (h.state != State::Free) {
            Release(idx);
        }
    }
    active_.resize(w);
    dirty_ = false;
}

// --- running ---------------------------------------------------------------------------------------------

void TweenSystem::MarkInnerGone(uint32_t parent) {
    for (uint32_t p = parent; p != kNoParent && !hot_[p].innerGone; p = hot_[p].parent) hot_[p].innerGone = true;
}

void TweenSystem::OnObjectDestroyed(Object* o) {
    const uint32_t slot = o->SlotIndex();
    if (slot >= firstOnTarget_.size()) return;
    for (uint32_t i = firstOnTarget_[slot]; i != kNoTarget; i = links_[i].next) {
        Hot& h = hot_[i];
        if (h.targetSerial != o->Serial() || h.targetGone) continue;
        h.targetGone = true;
        MarkInnerGone(h.parent);
    }
}

// Whether the sequence and everything nested in it still has its targets: its own record says so.
bool TweenSystem::SequenceTargetsAlive(uint32_t idx) {
    const Hot& h = hot_[idx];
    return TargetAlive(h) && !h.innerGone;
}

void TweenSystem::Start(uint32_t idx) {
    // Set before any getter runs. For a sequence this also closes the timeline, since
    // AddToSequence refuses a started one.
    hot_[idx].started = true;
    Hot& h = hot_[idx];
    Cold& c = cold_[idx];
    switch (h.kind) {
        case Kind::Move: h.from = h.transform->position(); break;
        case Kind::LocalMove: h.from = h.transform->localPosition(); break;
        // A one-axis tween keeps its start in from.x whichever axis it moves; SetTransform pairs
        // it with to.x.
        case Kind::LocalAxis: h.from.x = AxisOf(h.transform->localPosition(), h.axis); break;
        case Kind::Scale:
        case Kind::ShakeScale: h.from = h.transform->localScale(); break;
        // Getters are game code: they may throw (logged, the start value is then 0) or make tweens,
        // which may move hot_, so results are stored by index.
        case Kind::Int: {
            int v = 0;
            Engine::Guard("tween getter", [&] { v = c.getInt(); });
            c.intFrom = v;
            break;
        }
        case Kind::Float: {
            float v = 0;
            Engine::Guard("tween getter", [&] { v = c.getFloat(); });
            hot_[idx].from.x = v;
            break;
        }
        case Kind::Vec3: {
            Vector3 v{};
            Engine::Guard("tween getter", [&] { v = c.getVec(); });
            hot_[idx].from = v;
            break;
        }
        case Kind::Colour: {
            Color v = Color::clear();
            Engine::Guard("tween getter", [&] { v = c.getColor(); });
            c.colorFrom = v;
            break;
        }
        case Kind::Fade: {
            Color v = Color::clear();
            Engine::Guard("tween getter", [&] { v = c.getColor(); });
            hot_[idx].from.x = v.a;
            break;
        }
        case Kind::Sequence: break;
    }
}

// Move, local move, one axis, scale. At e = 1 the end value exactly, not a float sum that misses it.
void TweenSystem::SetTransform(Hot& h, float e) {
    const bool end = e >= 1.0f;
    switch (h.kind) {
        case Kind::Move: h.transform->SetPosition(end ? h.to : Vector3::LerpUnclamped(h.from, h.to, e)); break;
        case Kind::LocalMove:
            h.transform->SetLocalPosition(end ? h.to : Vector3::LerpUnclamped(h.from, h.to, e));
            break;
        case Kind::LocalAxis: {
            // Reads the position afresh and changes one component, so an X and a Y tween running
            // on the same transform do not undo each other.
            Vector3 p = h.transform->localPosition();
            (h.axis == 0 ? p.x : h.axis == 1 ? p.y : p.z) = end ? h.to.x : h.from.x + (h.to.x - h.from.x) * e;
            h.transform->SetLocalPosition(p);
            break;
        }
        default: h.transform->SetLocalScale(end ? h.to : Vector3::LerpUnclamped(h.from, h.to, e)); break;
    }
}

// Writes the value for eased progress e. Setter cases work out their value before calling game
// code, because a tween made in the setter may move hot_ and leave h dangling.
void TweenSystem::Apply(uint32_t idx, float e) {
    Hot& h = hot_[idx];
    const bool end = e >= 1.0f;
    auto lerp = [&](const Vector3& a, const Vector3& b) { return end ? b : Vector3::LerpUnclamped(a, b, e); };
    auto lerpf = [&](float a, float b) { return end ? b : a + (b - a) * e; };
    switch (h.kind) {
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::LocalAxis:
        case Kind::Scale: SetTransform(h, e); break;
        case Kind::ShakeScale: {
            const std::vector<Vector3>& pts = cold_[idx].shake;
            const size_t n = pts.size();
            Vector3 offset{};
            if (!end && n > 0) {
                // Progress is spread evenly over the points, starting from a zero offset. With 4
                // points and e = 0.6, s is 2.4, so k is 2 and the offset lies 0.4 of the way from
                // pts[1] to pts[2]. The clamp to n - 1 covers s rounding up to n.
                const float s = e * float(n);
                const size_t k = std::min(size_t(std::max(s, 0.0f)), n - 1);
                const Vector3 prev = k == 0 ? Vector3{} : pts[k - 1];
                offset = Vector3::LerpUnclamped(prev, pts[k], s - float(k));
            }
            h.transform->SetLocalScale(h.from + offset);  // the last point is zero: back to the start
            break;
        }
        case Kind::Int: {
            Cold& c = cold_[idx];
            // Rounds to the nearest whole number, halves away from zero: from 0 to 10 at e = 0.25
            // gives 2.5, so the setter gets 3.
            const int v = end ? int(c.intTo) : int(std::lround(c.intFrom + (c.intTo - c.intFrom) * double(e)));
            Engine::Guard("tween setter", [&] { c.setInt(v); });
            break;
        }
        case Kind::Float: {
            const float v = lerpf(h.from.x, h.to.x);
            Cold& c = cold_[idx];
            Engine::Guard("tween setter", [&] { c.setFloat(v); });
            break;
        }
        case Kind::Vec3: {
            const Vector3 v = lerp(h.from, h.to);
            Cold& c = cold_[idx];
            Engine::Guard("tween setter", [&] { c.setVec(v); });
            break;
        }
        case Kind::Colour: {
            Cold& c = cold_[idx];
            const Color& a = c.colorFrom;
            const Color& b = c.colorTo;
            const Color v = end ? b
                                : Color{a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e,
                                        a.a + (b.a - a.a) * e};
            Engine::Guard("tween setter", [&] { c.setColor(v); });
            break;
        }
        case Kind::Fade: {
            const float alpha = lerpf(h.from.x, h.to.x);
            Cold& c = cold_[idx];
            // Getter and setter share one guard: if the getter throws, the setter is not called
            // with a made-up colour.
            Engine::Guard("tween setter", [&] {
                Color v = c.getColor();
                v.a = alpha;
                c.setColor(v);
            });
            break;
        }
        case Kind::Sequence: break;
    }
}

// Most frames of most tweens: a started transform tween, mid-way, with no OnUpdate. No game code runs,
// so the record stays put.
bool TweenSystem::Step(Hot& h, float time) {
    // Relies on the order of Kind: the kinds up to Scale are the ones SetTransform handles. A
    // false return leaves the record untouched, so Run can take over with the same time.
    if (!h.started || h.hasUpdate || h.kind > Kind::Scale || h.busy) return false;
    const float local = time - h.delay;
    // The last step is left to Run, which also handles completion. A zero duration stops here too,
    // so the division below never sees it.
    if (local + kTimeSlack >= h.duration || !TargetAlive(h)) return false;
    h.elapsed = time;
    SetTransform(h, EaseValue(h.ease, local / h.duration));
    return true;
}

// Most frames of a value tween: mid-way, started, not inside one of its own callbacks. The setter and
// OnUpdate are game code: they may make tweens (hot_ may move: read it again by index), kill this one
// or ask it to complete (then Run makes the jump to the end, as it does for its own callbacks).
bool TweenSystem::StepValue(uint32_t idx, float time) {
    Hot& h = hot_[idx];
    // ShakeScale sits between Scale and Int in Kind, so neither cheap step takes it and its frames
    // go through Run.
    if (!h.started || h.kind < Kind::Int || h.kind == Kind::Sequence || h.busy) return false;
    const float local = time - h.delay;
    if (local + kTimeSlack >= h.duration || !TargetAlive(h)) return false;
    h.elapsed = time;
    // While busy is set, Kill(true) from the setter or OnUpdate just records completeRequested,
    // and Run on this tween returns at once.
    h.busy = true;
    Cold& c = *h.cold;
    const float e = EaseValue(h.ease, local / h.duration);
    if (h.kind == Kind::Float) {
        const float v = h.from.x + (h.to.x - h.from.x) * e;
        Engine::Guard("tween setter", [&] { c.setFloat(v); });
    } else {
        Apply(idx, e);
    }
    // The setter may have killed the tween; OnUpdate must not follow then.
    if (hot_[idx].state == State::Live && hot_[idx].hasUpdate) {
        hot_[idx].inUpdate = true;
        Engine::Guard("tween OnUpdate", [&] { c.onUpdate(); });
        hot_[idx].inUpdate = false;
    }
    Hot& after = hot_[idx];
    after.busy = false;
    if (after.state == State::Live && after.completeRequested) {
        after.completeRequested = false;
        // busy has to be cleared first, or Run would return without making the jump.
        Run(idx, kToEnd);
    }
    return true;
}

bool TweenSystem::StepSequence(uint32_t idx, float time) {
    Hot& h = hot_[idx];
    if (!h.started || h.busy || h.hasUpdate || h.runChild == kNoParent || !SequenceTargetsAlive(idx)) return false;
    const float local = std::max(time - h.delay, 0.0f);
    if (local + kTimeSlack >= h.nextAt) return false;  // another item is due: the full step
    Hot& c = hot_[h.runChild];
    if (c.parent != idx || c.state != State::Live || !Step(c, std::max(local - h.runChildAt, 0.0f))) return false;
    h.elapsed = time;
    return true;
}

// The full step: target check, delay, start value, change, OnUpdate, completion. The loop goes
// round a second time when a callback asked for completion; that pass runs with kToEnd, which
// cannot ask for another.
void TweenSystem::Run(uint32_t idx, float time) {
    if (hot_[idx].state != State::Live || hot_[idx].busy) return;
    hot_[idx].busy = true;
    for (;;) {
        Hot* h = &hot_[idx];
        const bool alive = h->kind == Kind::Sequence ? SequenceTargetsAlive(idx) : TargetAlive(*h);
        if (!alive) {
            Finish(idx, State::Orphaned);
            break;
        }
        // Stores a finite time for a jump: with a delay of 0.2 and a duration of 0.5, elapsed
        // becomes 0.7, not infinity.
        h->elapsed = time == kToEnd ? h->delay + h->duration : time;
        if (time + kTimeSlack < h->delay) break;  // still in its delay
        // The slack can let a time just short of the delay through, so the difference is held at
        // zero.
        const float local = std::max(time - h->delay, 0.0f);
        if (!h->started) {
            Start(idx);
            if (hot_[idx].state != State::Live) break;
        }
        bool finished;
        if (hot_[idx].kind == Kind::Sequence) {
            finished = RunSequence(idx, local);
        } else {
            h = &hot_[idx];
            // A zero duration gives p = 1 straight away and never reaches the division.
            const float p = local + kTimeSlack >= h->duration ? 1.0f : local / h->duration;
            Apply(idx, p >= 1.0f ? 1.0f : EaseValue(h->ease, p));
            finished = p >= 1.0f;
        }
        if (hot_[idx].state != State::Live) break;  // killed by a setter or a sequence item
        if (hot_[idx].hasUpdate) {
            hot_[idx].inUpdate = true;
            Engine::Guard("tween OnUpdate", [&] { cold_[idx].onUpdate(); });
            hot_[idx].inUpdate = false;
            if (hot_[idx].state != State::Live) break;
        }
        if (hot_[idx].completeRequested && time != kToEnd) {  // Kill(true) from one of its own callbacks
            hot_[idx].completeRequested = false;
            time = kToEnd;
            continue;
        }
        if (finished) {
            // The state changes before OnComplete runs, so the handle already reads inactive
            // inside the callback and a Kill from there does nothing.
            hot_[idx].state = State::Completed;
            dirty_ = true;
            if (hot_[idx].hasComplete) Engine::Guard("tween OnComplete", [&] { cold_[idx].onComplete(); });
        }
        break;
    }
    hot_[idx].busy = false;
}

bool TweenSystem::RunSequence(uint32_t idx, float t) {
    // The timeline cannot change once the sequence has started, so entries stay put during callbacks.
    std::vector<Entry>& entries = cold_[idx].entries;
    hot_[idx].runChild = kNoParent;
    bool allDone = true;
    int running = 0;  // items still running after this step, and the last of them
    uint32_t runSlot = kNoParent;
    float runAt = 0, nextAt = kToEnd;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.done) continue;
        if (t + kTimeSlack < e.at) {
            allDone = false;
            nextAt = e.at;
            break;  // ordered by time: nothing further is due
        }
        if (e.serial == 0) {
            // An earlier item may have destroyed what this callback is about.
            if (!SequenceTargetsAlive(idx)) {
                Finish(idx, State::Orphaned);
                return false;
            }
            e.done = true;
            Engine::Guard("sequence callback", [&] { e.callback(); });
        } else if (hot_[e.slot].serial != e.serial || hot_[e.slot].state != State::Live) {
            e.done = true;  // killed on its own
        } else {
            Run(e.slot, std::max(t - e.at, 0.0f));
            const State s = hot_[e.slot].state;
            if (s == State::Orphaned) {
                Finish(idx, State::Orphaned);
                return false;
            }
            if (s == State::Live) {
                allDone = false;
                ++running;
                runSlot = e.slot;
                runAt = e.at;
            } else {
                e.done = true;
            }
        }
        if (hot_[idx].state != State::Live) return false;
    }
    if (running == 1) {
        Hot& h = hot_[idx];
        h.runChild = runSlot;
        h.runChildAt = runAt;
        h.nextAt = nextAt;
    }
    return allDone && t + kTimeSlack >= hot_[idx].duration;
}

// Ends a live tween without callbacks and passes the end down to a sequence's live items. Items
// that already ended keep their state. Slots are not freed here, since a caller further up may
// still be using them.
void TweenSystem::Finish(uint32_t idx, State how) {
    if (hot_[idx].state != State::Live) return;
    hot_[idx].state = how;
    dirty_ = true;
    if (hot_[idx].kind != Kind::Sequence) return;
    const State inner = how == State::Orphaned ? State::Orphaned : State::Killed;
    for (const Entry& e : cold_[idx].entries)
        if (e.serial != 0 && hot_[e.slot].serial == e.serial) Finish(e.slot, inner);
}

void TweenSystem::Kill(uint32_t idx, bool complete) {
    if (hot_[idx].state != State::Live) return;
    if (!complete) {
        Finish(idx, State::Killed);
        return;
    }
    if (hot_[idx].busy) {  // inside its own callback: the running step finishes the jump
        hot_[idx].completeRequested = true;
        return;
    }
    Run(idx, kToEnd);
    // The jump can fall short when an item is busy: completing an item by its own handle, whose
    // OnUpdate then completes the sequence, makes Run skip that item. The sequence is then stopped
    // where it is.
    if (hot_[idx].state == State::Live) Finish(idx, State::Killed);
}

bool TweenSystem::AddToSequence(uint32_t seq, const Tween& t, float at, bool setLastAt) {
    if (hot_[seq].started) {
        Debug::LogWarning("a sequence cannot take new items once it has started");
        return false;
    }
    Hot* c = Resolve(t);
    if (!c || c->state != State::Live) return false;  // an ended or empty tween adds nothing
    for (uint32_t p = seq; p != kNoParent; p = hot_[p].parent)
        if (p == t.slot_) {
            Debug::LogWarning("a sequence cannot contain itself");
            return false;
        }
    if (c->parent != kNoParent) {
        Debug::LogWarning("a tween can belong to one sequence only");
        return false;
    }
    c->parent = seq;
    c->elapsed = 0;
    c->started = false;
    if (!TargetAlive(*c) || c->innerGone) MarkInnerGone(seq);
    const float span = c->delay + c->duration;
    dirty_ = true;  // drop it from the top-level list

    std::vector<Entry>& entries = cold_[seq].entries;
    Entry e;
    e.at = std::max(at, 0.0f);
    e.slot = t.slot_;
    e.serial = t.serial_;
    auto pos = std::upper_bound(entries.begin(), entries.end(), e.at,
                                [](float v, const Entry& x) { return v < x.at; });
    entries.insert(pos, std::move(e));
    hot_[seq].duration = std::max(hot_[seq].duration, std::max(at, 0.0f) + span);
    if (setLastAt) cold_[seq].lastAt = std::max(at, 0.0f);
    return true;
}

void TweenSystem::AfterRoutines() {
    Engine& engine = Engine::Get();
    const int64_t frame = engine.frameCount();
    const float scaled = engine.deltaTime();
    const float unscaled = engine.unscaledDeltaTime();
    const size_t n = active_.size();  // tweens made by callbacks now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        const uint32_t idx = active_[i];
        Hot& h = hot_[idx];
        if (h.state != State::Live || h.parent != kNoParent || h.bornFrame >= frame) continue;
        const float time = h.elapsed + (h.unscaled ? unscaled : scaled);
        const bool stepped = h.kind <= Kind::Scale      ? Step(h, time)
                             : h.kind == Kind::Sequence ? StepSequence(idx, time)
                                                        : StepValue(idx, time);
        if (!stepped) Run(idx, time);
    }
    if (dirty_) Compact();
}

}  // namespace corvane::platform
