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

CoroutineRef RoutineScheduler::Start(Component* owner, Routine r) {
    if (!r.valid()) return nullptr;
    auto c = std::make_shared<Coroutine>();
    c->owner_ = owner;
    c->h_ = r.Release();
    list_.push_back(c);
    // Runs at once up to its first wait, as callers expect.
    if (!Advance(*c)) Finish(*c);
    return c;
}

void RoutineScheduler::Finish(Coroutine& c) {
    *c.done_ = true;
    if (c.h_) {
        auto h = c.h_;
        c.h_ = {};
        h.destroy();
    }
}

bool RoutineScheduler::Advance(Coroutine& c) {
    auto& p = c.h_.promise();
    p.wait = Routine::WaitKind::None;
    c.running_ = true;
    c.h_.resume();
    c.running_ = false;
    if (p.error) {
        std::string what = "routine failed";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        p.error = nullptr;
        Debug::LogException(what);
        return false;
    }
    if (c.stopRequested_ || c.h_.done()) return false;
    c.waitFrame_ = Engine::Get().frameCount();
    if (p.wait == Routine::WaitKind::Child && p.pendingChild) {
        std::unique_ptr<Routine> child = std::move(p.pendingChild);
        CoroutineRef cc = Start(c.owner_, std::move(*child));
        p.childDone = cc ? cc->doneFlag() : std::make_shared<bool>(true);
    }
    return true;
}

bool RoutineScheduler::IsDue(const Coroutine& c) const {
    const Engine& e = Engine::Get();
    const auto& p = c.h_.promise();
    // Nothing resumes in the frame its wait began.
    if (c.waitFrame_ >= e.frameCount()) return false;
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame: return true;
        case Routine::WaitKind::Seconds: return e.time() >= p.until;
        case Routine::WaitKind::Realtime: return e.realtimeSinceStartup() >= p.until;
        case Routine::WaitKind::Condition: {
            bool ok = false;
            Engine::Guard("routine condition", [&] { ok = p.condition(); });
            return ok;
        }
        case Routine::WaitKind::Child: return !p.childDone || *p.childDone;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    resuming_ = true;
    // Index loop: routines started while resuming are appended and wait for the next frame.
    for (size_t i = 0; i < list_.size(); ++i) {
        Coroutine& c = *list_[i];
        if (!c.h_ || *c.done_) continue;
        if (!IsDue(c)) continue;
        if (!Advance(c)) Finish(c);
    }
    resuming_ = false;
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& c) { return *c->done_ && !c->running_; }),
                list_.end());
}

void RoutineScheduler::Stop(const CoroutineRef& target) {
    for (auto& c : list_) {
        if (c != target || *c->done_) continue;
        if (c->running_) {
            c->stopRequested_ = true;  // its frame goes when it next suspends
        } else {
            Finish(*c);
        }
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    for (size_t i = 0; i < list_.size(); ++i) {
        Coroutine& c = *list_[i];
        if (c.owner_ != owner || *c.done_) continue;
        if (c.running_) c.stopRequested_ = true;
        else Finish(c);
    }
    if (!resuming_)
        list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& c) { return *c->done_ && !c->running_; }),
                    list_.end());
}

void RoutineScheduler::StopEverything() {
    for (auto& c : list_)
        if (!*c->done_ && !c->running_) Finish(*c);
    list_.clear();
}

size_t RoutineScheduler::runningCount() const {
    return size_t(std::count_if(list_.begin(), list_.end(), [](const auto& c) { return !*c->done_; }));
}

}  // namespace corvane::platform
