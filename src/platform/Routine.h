// Resumable routines as C++20 coroutines, resumed by the engine on the main thread after Update.
//
//   Routine Blink(Image* img) {
//       co_await WaitForSeconds{0.5f};        // game time
//       co_await NextFrame{};                 // the next frame
//       co_await WaitUntil{[&] { return done; }};
//       co_await someLoadHandle;              // anything with IsDone() (or a pointer/shared_ptr to it)
//       co_await OtherRoutine();              // runs as a child; this one resumes when it ends
//   }
//   component->StartRoutine(Blink(img));
//
// A routine belongs to the component that started it and stops (its frame is destroyed) when that
// component's object is deactivated or destroyed. An exception escaping a routine is logged and ends it.
// A child runs at once, down to its first wait; its parent goes on in the same frame the child ends
// (straight away if it never waited), ends with it if it fails, and stopping the parent stops it.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Coroutine.h"

namespace corvane::platform {

class Component;
class RunningRoutine;
using RoutineRef = std::shared_ptr<RunningRoutine>;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
// These two have constructors on purpose: g++ 12 copies an aggregate temporary in a co_await
// expression bit for bit and destroys both copies, which frees a condition's storage twice. With the
// constructor, conditions that are named lambdas or capture only pointers and plain values are safe.
// The compiler does the same to a lambda written inside the co_await, though, which no library can
// prevent: such a lambda must not capture by value anything that owns memory (a shared_ptr, a
// string, a std::function). Capture the routine's own parameters or locals by reference instead
// (they live in the routine's frame), or build the lambda in a named variable first.
struct WaitUntil {
    WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};
struct WaitWhile {
    WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

template <class T>
concept HasIsDone = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};
template <class T>
concept PointsToHasIsDone = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Realtime, Frame, Condition, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::function<bool()> condition;
        std::unique_ptr<Routine> pendingChild;  // a nested routine to start on suspension
        std::shared_ptr<bool> childDone;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(Routine&& child);
        template <HasIsDone T>
        Awaiter await_transform(T& op) {
            return await_transform(WaitUntil{[&op] { return bool(op.IsDone()); }});
        }
        template <PointsToHasIsDone T>
        Awaiter await_transform(T p) {
            return await_transform(WaitUntil{[p] { return bool(p->IsDone()); }});
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() { Destroy(); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// One running routine, as handed out by StartRoutine (shared, so a handle kept after the routine
// ended stays safe to test and to stop).
class RunningRoutine {
public:
    bool IsDone() const { return *done_; }
    Component* owner() const { return owner_; }
    const std::shared_ptr<bool>& doneFlag() const { return done_; }

private:
    friend class RoutineScheduler;
    Component* owner_ = nullptr;
    Routine::Handle h_;
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
    std::weak_ptr<RunningRoutine> parent_;  // the routine that awaits this one as its child
    RoutineRef child_;               // the child this one awaits
    int64_t waitFrame_ = 0;            // frame in which the current wait began
    bool running_ = false;
    bool stopRequested_ = false;
    bool failed_ = false;
};

// Owned by the engine. Components reach it through StartRoutine and friends.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineRef Start(Component* owner, Routine r);
    void Stop(const RoutineRef& c);
    void StopAll(Component* owner);
    void StopEverything();
    void ResumeDue();  // once per frame, after Update
    size_t runningCount() const;

private:
    RoutineRef Launch(Component* owner, Routine r, const RoutineRef& parent);
    bool Advance(const RoutineRef& c);  // resume once; returns false when the routine has ended
    bool IsDue(RunningRoutine& c) const;       // a wait condition that throws ends the routine as failed
    void Finish(RunningRoutine& c);
    void Forget(RunningRoutine& c);  // its owner no longer lists it, and it has no owner
    void ResumeParentOf(RunningRoutine& ended);
    std::vector<RoutineRef> list_;
    bool resuming_ = false;
};

}  // namespace corvane::platform
