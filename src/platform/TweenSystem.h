// The tween service: owns every tween's storage and advances them once per frame (see Tween.h).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace corvane::platform {

class Object;
class Transform;

// Storage is reused: a finished tween's slot (and the capacity of its lists) serves the next one,
// so frames in which tweens only run allocate nothing. The per-frame data of all tweens sits in one
// dense array; callbacks and other rarely read parts live apart in a stable container, so a callback
// may create tweens while it runs.
class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    void AfterRoutines() override;
    void OnObjectDestroyed(Object* o) override;

    size_t runningCount() const;  // tweens and sequences still running, nested ones included
    size_t slotCount() const { return hot_.size(); }

private:
    friend class Tween;
    friend class Sequence;

    // The plain transform kinds come first: Step tells them apart by `<= Scale`.
    enum class Kind : uint8_t { Move, LocalMove, LocalAxis, Scale, ShakeScale, Int, Float, Vec3, Colour, Fade,
                                Sequence };
    enum class State : uint8_t { Free, Live, Completed, Killed, Orphaned };

    struct Cold;
    struct Hot {  // read every frame
        uint64_t serial = 0;
        Cold* cold = nullptr;            // this slot's cold part (deque elements never move)
        uint64_t targetSerial = 0;       // 0: bound to nothing
        Transform* transform = nullptr;  // transform kinds; valid while the target lives
        uint32_t targetSlot = 0;
        uint32_t parent = kNoParent;     // the sequence running this tween
        float elapsed = 0, delay = 0, duration = 0;
        int64_t bornFrame = 0;
        Vector3 from{}, to{};
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        State state = State::Free;
        uint8_t axis = 0;
        bool started = false, unscaled = false, busy = false, completeRequested = false;
        bool hasUpdate = false, hasComplete = false, inUpdate = false;
        // Its target was destroyed / one of the tweens nested in it has a destroyed target. Kept by
        // OnObjectDestroyed, so a check of a sequence reads its own record only.
        bool targetGone = false, innerGone = false;
        // A sequence whose timeline is inside one item (the tween in slot runChild, placed at runChildAt)
        // until nextAt, as its last full step found: until then a frame only steps that item.
        uint32_t runChild = kNoParent;
        float runChildAt = 0, nextAt = 0;
    };
    struct Entry {  // one item of a sequence's timeline
        float at = 0;
        uint32_t slot = 0;
        uint64_t serial = 0;  // 0: a callback
        std::function<void()> callback;
        bool done = false;
    };
    // Read when starting, for values behind callbacks, and by sequences. What a value tween's every
    // frame calls (OnUpdate and the setter) comes first, so a float tween's frame reads one cache line.
    struct alignas(64) Cold {
        std::function<void()> onUpdate;
        std::function<void(float)> setFloat;
        std::function<void(int)> setInt;
        std::function<void(Vector3)> setVec;
        std::function<void()> onComplete;
        std::function<int()> getInt;
        std::function<float()> getFloat;
        std::function<Vector3()> getVec;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        Color colorFrom, colorTo;
        double intFrom = 0, intTo = 0;
        std::vector<Vector3> shake;   // offsets the shake passes through; the last is zero
        std::vector<Entry> entries;   // a sequence's timeline, ordered by time
        float lastAt = 0;             // where Join puts the next item
    };
    static constexpr uint32_t kNoParent = 0xffffffffu;
    static constexpr uint32_t kNoTarget = 0xffffffffu;

    static TweenSystem* Find();  // the running engine's, if any
    static TweenSystem& Get();   // the running engine's, created on first use
    Hot* Resolve(const Tween& h);
    bool IsRunning(const Tween& h);

    uint32_t Allocate(Kind kind, Object* target, float duration);
    Tween NewTransformTween(Kind kind, Transform* t, const Vector3& to, float duration, uint8_t axis = 0);
    Tween Handle(uint32_t idx) const { return Tween(idx, hot_[idx].serial); }
    void Release(uint32_t idx);
    bool TargetAlive(const Hot& h) const { return h.targetSerial == 0 || !h.targetGone; }
    void MarkInnerGone(uint32_t parent);
    bool SequenceTargetsAlive(uint32_t idx);
    void Start(uint32_t idx);
    bool Step(Hot& h, float time);  // the plain case without game code; false: Run must do it
    // A value tween mid-way (setter and OnUpdate, no start, no end): false when Run must do it.
    bool StepValue(uint32_t idx, float time);
    // A sequence mid-way through one plain transform tween: false when Run must do it.
    bool StepSequence(uint32_t idx, float time);
    void Apply(uint32_t idx, float eased);
    static void SetTransform(Hot& h, float eased);
    // Brings a tween to `time` seconds since it was made (infinity: to its end), running its callbacks.
    void Run(uint32_t idx, float time);
    bool RunSequence(uint32_t idx, float localTime);  // true when the whole timeline is done
    void Kill(uint32_t idx, bool complete);
    void Finish(uint32_t idx, State how);  // ends it and every tween nested in it, with no callbacks
    bool AddToSequence(uint32_t seq, const Tween& t, float at, bool setLastAt);
    void Compact();
    // The tweens bound to a registry slot, as a chain through the tween slots, so that finding a
    // target's tweens costs what the target has, not what the whole system holds.
    void LinkTarget(uint32_t idx, uint32_t targetSlot);
    void UnlinkTarget(uint32_t idx);
    // Appends the live tweens bound to exactly this object to `out`, in slot order.
    void CollectOn(const Object* target, std::vector<std::pair<uint32_t, uint64_t>>& out) const;

    Engine* engine_;
    std::vector<Hot> hot_;
    struct TargetLink {
        uint32_t prev = kNoTarget, next = kNoTarget;  // tween slots on the same registry slot
        bool linked = false;
    };
    std::vector<TargetLink> links_;           // per tween slot
    std::vector<uint32_t> firstOnTarget_;     // per registry slot: its chain's first tween, or kNoTarget
    std::vector<std::pair<uint32_t, uint64_t>> killScratch_;  // KillOn's matches (slot, serial); reentrant
    std::deque<Cold> cold_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens in creation order
    bool dirty_ = false;            // active_ holds ended or nested tweens
};

}  // namespace corvane::platform
