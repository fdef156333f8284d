/*
 * Carries the parts of a component that reach past its own fields: queries go to the owning game
 * object, and routine calls go to the engine's scheduler. SetEnabled keeps the enabled flag and
 * the OnEnable/OnDisable hooks in step. CallAfter and CallEvery wrap a plain function in a small
 * coroutine and pass it through StartRoutine, so both return null when the object is missing or
 * inactive.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace corvane::platform {

uint8_t Component::ForTheEye(uint8_t phases) {
    const Engine* e = Engine::Current();
    return e && !e->presentsFrames() ? uint8_t(kNoFramePhase) : phases;
}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string kEmpty;
    return gameObject_ ? gameObject_->name() : kEmpty;
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive object only the flag changes; no hook runs here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying()) return;
    if (e && !enabledCalled_) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
        // matching OnDisable.
        enabledCalled_ = true;
        Engine::Get().NoteEnabled(this);
        Engine::Guard("OnEnable", [this] { OnEnable(); });
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        Engine::Get().NoteDisabled(this);
        Engine::Guard("OnDisable", [this] { OnDisable(); });
    }
}

RoutineRef Component::StartRoutine(Routine r) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogError("RunningRoutine couldn't be started because the game object '" + name() + "' is inactive!");
        return nullptr;
    }
    return Engine::Get().routines().Start(this, std::move(r));
}

void Component::StopRoutine(const RoutineRef& c) {
    if (c) Engine::Get().routines().Stop(c);
}

void Component::StopAllRoutines() { Engine::Get().routines().StopAll(this); }

// fn is taken by value so that it lives in the coroutine frame across the wait.
static Routine CallAfterRoutine(std::function<void()> fn, float delay) {
    co_await WaitForSeconds{delay};
    fn();
}

static Routine CallEveryRoutine(std::function<void()> fn, float delay, float interval) {
    // Each call is due at a fixed time from the start, so an interval that is not a whole number of
    // frames does not drift later with every call.
    double due = Engine::Get().time() + double(delay);
    for (;;) {
        // Started at time 0 with delay 1 and interval 0.25, calls are due at 1, 1.25 and 1.5; if
        // the first runs at 1.01, the next wait is 0.24.
        co_await WaitForSeconds{float(due - Engine::Get().time())};
        fn();
        due += double(interval);
    }
}

RoutineRef Component::CallAfter(std::function<void()> fn, float delay) {
    return StartRoutine(CallAfterRoutine(std::move(fn), delay));
}

RoutineRef Component::CallEvery(std::function<void()> fn, float delay, float interval) {
    return StartRoutine(CallEveryRoutine(std::move(fn), delay, interval));
}

}  // namespace corvane::platform
