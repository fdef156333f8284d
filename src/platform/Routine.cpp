#include "platform/Routine.h"

#include <algorithm>
#include <string>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace corvane::platform {

using Awaiter = Routine::promise_type::Awaiter;

Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    until = Engine::Get().time() + double(w.seconds);
    return {};
}
Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Engine::Get().realtimeSinceStartup() + double(w.seconds);
    return {};
}
Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    return {};
}
Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    return {};
}
Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    wait = WaitKind::Condition;
    condition = [f = std::move(w.condition)] { return !f(); };
    return {};
}
Awaiter Routine::promise_type::await_transform(Routine&& child) {
    wait = WaitKind::Child;
    pendingChild = std::make_unique<Routine>(std::move(child));
    return {};
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineRef RoutineScheduler::Start(Component* owner, Routine r) { return Launch(owner, std::move(r), nullptr); }

RoutineRef RoutineScheduler::Launch(Component* owner, Routine r, const RoutineRef& parent) {
    if (!r.valid()) return nullptr;
    auto c = std::make_shared<RunningRoutine>();
    c->owner_ = owner;
    if (owner) owner->routines_.push_back(c.get());
    c->h_ = r.Release();
    c->parent_ = parent;
    list_.push_back(c);
    // Runs at once up to its first wait, as callers expect.
    if (!Advance(c)) Finish(*c);
    return c;
}

void RoutineScheduler::Forget(RunningRoutine& c) {
    if (!c.owner_) return;
    auto& mine = c.owner_->routines_;
    if (auto it = std::find(mine.begin(), mine.end(), &c); it != mine.end()) mine.erase(it);
    c.owner_ = nullptr;
}

void RoutineScheduler::Finish(RunningRoutine& c) {
    if (!*c.done_ && c.owner_) {
        // Its owner's list forgets it, but a child still started by it runs for the same owner.
        auto& mine = c.owner_->routines_;
        if (auto it = std::find(mine.begin(), mine.end(), &c); it != mine.end()) mine.erase(it);
    }
    *c.done_ = true;
    if (c.h_) {
        auto h = c.h_;
        c.h_ = {};
        h.destroy();
    }
    if (RoutineRef child = std::move(c.child_)) Stop(child);  // a nested routine ends with its parent
}

static std::string FailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "routine failed";
}

bool RoutineScheduler::Advance(const RoutineRef& self) {
    RunningRoutine& c = *self;
    // Stays "running" while a child it starts takes its first step, so that a stop from in there (the
    // child deactivating the owner) is deferred like one from the routine's own step.
    c.running_ = true;
    for (;;) {
        auto& p = c.h_.promise();
        p.wait = Routine::WaitKind::None;
        p.childDone = nullptr;
        c.h_.resume();
        if (p.error) {
            std::exception_ptr error = std::move(p.error);
            p.error = nullptr;
            c.running_ = false;
            c.failed_ = true;
            Debug::LogException(FailureText(error));
            return false;
        }
        if (c.stopRequested_ || c.h_.done()) break;
        c.waitFrame_ = Engine::Get().frameCount();
        if (p.wait != Routine::WaitKind::Child || !p.pendingChild) {
            c.running_ = false;
            return true;
        }
        std::unique_ptr<Routine> child = std::move(p.pendingChild);
        RoutineRef cc = Launch(c.owner_, std::move(*child), self);
        c.child_ = cc;
        if (c.stopRequested_) break;  // Finish stops the child as well
        if (cc && !*cc->done_) {
            p.childDone = cc->doneFlag();
            c.running_ = false;
            return true;
        }
        c.child_ = nullptr;
        if (cc && cc->failed_) {
            c.failed_ = true;
            break;
        }
        // The child ended without waiting: go straight on, like after a plain call.
    }
    c.running_ = false;
    return false;
}

bool RoutineScheduler::IsDue(RunningRoutine& c) const {
    const Engine& e = Engine::Get();
    auto& p = c.h_.promise();
    // Nothing resumes in the frame its wait began.
    if (c.waitFrame_ >= e.frameCount()) return false;
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame: return true;
        case Routine::WaitKind::Seconds: return e.time() + Engine::kTimeTolerance >= p.until;
        case Routine::WaitKind::Realtime: return e.realtimeSinceStartup() + Engine::kTimeTolerance >= p.until;
        case Routine::WaitKind::Condition: {
            try {
                return p.condition();
            } catch (...) {
                // Like an exception from the routine's own step: logged once, and the routine ends.
                Engine::ReportFailure("routine condition", FailureText(std::current_exception()).c_str());
                c.failed_ = true;
                return false;
            }
        }
        case Routine::WaitKind::Child: return !p.childDone || *p.childDone;
    }
    return true;
}

void RoutineScheduler::ResumeParentOf(RunningRoutine& ended) {
    // The child took this frame's step; its parent goes on now rather than a frame later.
    RunningRoutine* child = &ended;
    while (RoutineRef parent = child->parent_.lock()) {
        if (!parent->h_ || *parent->done_ || parent->running_ || parent->child_.get() != child) return;
        parent->child_ = nullptr;
        if (child->failed_) {
            parent->failed_ = true;  // it fails with its child, as after a throwing call
        } else if (Advance(parent)) {
            return;
        }
        Finish(*parent);
        child = parent.get();
    }
}

void RoutineScheduler::ResumeDue() {
    resuming_ = true;
    // Index loop: routines started while resuming are appended and wait for the next frame.
    for (size_t i = 0; i < list_.size(); ++i) {
        RoutineRef c = list_[i];  // a copy: starting a routine below may grow the list
        if (!c->h_ || *c->done_) continue;
        if (!IsDue(*c) && !c->failed_) continue;
        if (!c->failed_ && Advance(c)) continue;
        Finish(*c);
        ResumeParentOf(*c);
    }
    resuming_ = false;
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& c) { return *c->done_ && !c->running_; }),
                list_.end());
}

void RoutineScheduler::Stop(const RoutineRef& target) {
    if (!target || *target->done_) return;
    if (target->running_) target->stopRequested_ = true;  // its frame goes when it next suspends
    else Finish(*target);
}

void RoutineScheduler::StopAll(Component* owner) {
    // Destroying a tree stops the routines of each of its components: each owner pays for its own.
    if (!owner || owner->routines_.empty()) return;
    // In start order, as the owner's list keeps them; finishing one may end another (a child).
    while (!owner->routines_.empty()) {
        RunningRoutine& c = *owner->routines_.front();
        if (c.running_) {
            // It ends when its step returns, maybe after its owner is gone: it counts as ended now.
            c.stopRequested_ = true;
            Forget(c);
        } else {
            Finish(c);
        }
    }
    // Ended routines leave the list at the next resume; a stop outside one sweeps them now.
    if (!resuming_)
        list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& c) { return *c->done_ && !c->running_; }),
                    list_.end());
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < list_.size(); ++i) {
        RoutineRef c = list_[i];
        if (*c->done_) continue;
        if (!c->running_) Finish(*c);
        else Forget(*c);  // a running one outlives the list: its owner must not name it
    }
    list_.clear();
}

size_t RoutineScheduler::runningCount() const {
    return size_t(std::count_if(list_.begin(), list_.end(), [](const auto& c) { return !*c->done_; }));
}

}  // namespace corvane::platform
