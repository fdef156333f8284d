// Routines: waits, nesting, awaiting operations, delayed calls, and stopping with their owner.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

using namespace corvane::platform;

namespace {

// An empty component, needed because routines are started on one and stop with it.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    // Must be declared before go and host: members are initialised in this order, and those two
    // initialisers need a live engine.
    Engine engine{11};
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
};

// Stands for an asset load or a web request: anything with IsDone().
struct FakeOperation {
    // Set by the test by hand. The waiting routine is not notified; it notices when IsDone() is
    // next asked.
    bool done = false;
    bool IsDone() const { return done; }
};

// Records the frame in which the wait ended. The target must outlive the routine, and a starting
// value of -1 stays in place if the wait never ends.
Routine WaitThenMark(float seconds, int64_t* frame) {
    co_await WaitForSeconds{seconds};
    *frame = Engine::Get().frameCount();
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFrameTheTimeIsReached) {
    struct Case {
        float wait, dt;
        // The expected frame is the wait divided by the frame time: 0.05 / 0.01 gives 5, and 0.1
        // at 60 frames per second gives 6. A wait of zero still takes one frame.
        int64_t frame;
    };
    // Float frame times land a hair under the decimal value; that must not cost a frame.
    for (Case c : {Case{0.05f, 0.01f, 5}, Case{0.5f, 0.02f, 25}, Case{1.0f, 1.0f / 60, 60}, Case{0.1f, 1.0f / 60, 6},
                   Case{0.3f, 0.1f, 3}, Case{0.0f, 0.02f, 1}}) {
        // A new engine for each case, so that the frame count starts over and can be compared
        // directly.
        Engine e;
        auto* h = GameObject::Create("h")->AddComponent<Host>();
        int64_t frame = -1;
        h->StartRoutine(WaitThenMark(c.wait, &frame));
        // Runs half a second longer than needed, so a late resume shows as a wrong frame number
        // instead of as no result.
        e.RunFor(c.wait + 0.5f, c.dt);
        EXPECT_EQ(frame, c.frame) << "wait " << c.wait << " dt " << c.dt;
    }
}

TEST_F(RoutineTest, GameTimeWaitsPauseWithTimeScaleRealtimeWaitsDoNot) {
    int64_t game = -1, real = -1;
    host->StartRoutine(WaitThenMark(0.5f, &game));
    // The pointer is passed as a parameter and not captured. Parameters are copied into the
    // coroutine, whereas captures stay in the lambda object, which is gone after this statement
    // while the routine still waits. The other routines here that outlive their lambda do the
    // same.
    host->StartRoutine([](int64_t* f) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        *f = Engine::Get().frameCount();
    }(&real));
    engine.SetTimeScale(0);
    engine.RunFor(1.0f, 0.02f);
    // 0.5 s at 0.02 s per frame is 25 frames, although game time stands still.
    EXPECT_EQ(real, 25);
    EXPECT_EQ(game, -1);
    engine.SetTimeScale(1);
    engine.RunFor(0.5f, 0.02f);
    // Paused frames are still counted: 50 during the pause, then 25 until the game-time wait ends.
    EXPECT_EQ(game, 75);
}

TEST_F(RoutineTest, AwaitsAnythingThatSaysWhenItIsDone) {
    FakeOperation op;
    auto shared = std::make_shared<FakeOperation>();
    std::vector<std::string> seen;
    // Two forms are awaited: an object owned by the test, which must outlive the wait, and a
    // shared pointer, of which the routine holds its own copy.
    host->StartRoutine([](FakeOperation* op, std::shared_ptr<FakeOperation> shared,
                            std::vector<std::string>* seen) -> Routine {
        co_await *op;
        seen->push_back("op");
        co_await shared;
        seen->push_back("shared");
    }(&op, shared, &seen));
    engine.Step(3);
    EXPECT_TRUE(seen.empty());
    op.done = true;
    engine.Step(1);
    // The first operation is noticed one frame after it is set; the routine then goes straight on
    // to the second, which still holds it.
    EXPECT_EQ(seen, std::vector<std::string>{"op"});
    shared->done = true;
    engine.Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"op", "shared"}));

    // Another routine's handle is awaitable too.
    RoutineRef slow = host->StartRoutine([]() -> Routine { co_await WaitForSeconds{0.2f}; }());
    int64_t after = -1;
    host->StartRoutine([](RoutineRef c, int64_t* f) -> Routine {
        co_await c;
        *f = Engine::Get().frameCount();
    }(slow, &after));
    engine.RunFor(0.5f, 0.02f);
    EXPECT_TRUE(slow->IsDone());
    // Checks that the waiting routine went on at all; the exact frame is left open.
    EXPECT_GT(after, 0);
}

// The mark before the wait shows when the body starts, and the one after it when the wait ends.
Routine Child(std::vector<std::string>* seen, float wait) {
    seen->push_back("child begins");
    co_await WaitForSeconds{wait};
    seen->push_back("child ends");
}

// The second child starts in the same step that finishes the first, so the order of marks shows
// whether a frame was lost between them.
Routine Parent(std::vector<std::string>* seen, float wait) {
    co_await Child(seen, wait);
    seen->push_back("parent goes on");
    co_await Child(seen, 0);  // a wait of zero seconds still lasts until the next frame
    seen->push_back("parent ends");
}

TEST_F(RoutineTest, ANestedRoutineRunsInlineAndItsParentGoesOnInTheSameFrame) {
    std::vector<std::string> seen;
    int64_t endFrame = -1;
    host->StartRoutine([](std::vector<std::string>* s, int64_t* f) -> Routine {
        co_await Parent(s, 0.1f);
        *f = Engine::Get().frameCount();
    }(&seen, &endFrame));
    EXPECT_EQ(seen, std::vector<std::string>{"child begins"});  // synchronously, down to the first wait
    // Four frames of 0.025 s reach the 0.1 s wait. In that fourth frame the child ends, the parent
    // goes on and the second child begins.
    engine.Step(4, 0.025f);
    EXPECT_EQ(seen, (std::vector<std::string>{"child begins", "child ends", "parent goes on", "child begins"}));
    engine.Step(1, 0.025f);
    EXPECT_EQ(seen.back(), "parent ends");
    // The zero wait ends in frame 5, and both outer routines finish in that same frame, so
    // returning through nested levels adds no delay.
    EXPECT_EQ(endFrame, 5);

    // A nested routine with no wait at all costs no frame.
    seen.clear();
    host->StartRoutine([](std::vector<std::string>* s) -> Routine {
        co_await []() -> Routine { co_return; }();
        s->push_back("straight on");
    }(&seen));
    // No frame has been stepped since the start: the nested routine, the return to its parent and
    // the mark all happen inside StartRoutine.
    EXPECT_EQ(seen, std::vector<std::string>{"straight on"});
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheRoutineItIsWaitingOn) {
    std::vector<std::string> seen;
    RoutineRef c = host->StartRoutine(Parent(&seen, 0.5f));
    engine.Step(2);
    // The handle belongs to the outer routine, which is waiting inside Child at this point.
    // Stopping it must take the child along, or "child ends" would appear later.
    host->StopRoutine(c);
    EXPECT_TRUE(c->IsDone());
    engine.RunFor(1.0f);
    EXPECT_EQ(seen, std::vector<std::string>{"child begins"});
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsNestedRoutinesMidWait) {
    std::vector<std::string> seen;
    host->StartRoutine(Parent(&seen, 0.5f));
    engine.Step(2);
    go->SetActive(false);
    // Read right after the deactivation, so the routines must be gone by the time SetActive
    // returns.
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // Activating the object again must not revive what was stopped; the full second gives a
    // surviving wait time to end.
    go->SetActive(true);
    engine.RunFor(1.0f);
    EXPECT_EQ(seen, std::vector<std::string>{"child begins"});
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    int n = 0;
    host->StartRoutine([](GameObject* self, int* n) -> Routine {
        ++*n;
        self->SetActive(false);
        ++*n;  // the rest of this step still runs, as after any call
        co_await NextFrame{};
        ++*n;
    }(go, &n));
    // The first step runs inside StartRoutine, so both increments have already happened.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // Active again before the frames run, so a routine that was merely paused would go on and
    // raise n to 3.
    go->SetActive(true);
    engine.Step(3);
    EXPECT_EQ(n, 2);

    // The same from inside a nested routine's first step: the parent goes with it.
    std::vector<std::string> seen;
    host->StartRoutine([](GameObject* self, std::vector<std::string>* s) -> Routine {
        // The child runs inside the parent's first step and deactivates the owner both share.
        // Neither may pass that point once the child waits.
        co_await [](GameObject* self, std::vector<std::string>* s) -> Routine {
            s->push_back("child");
            self->SetActive(false);
            co_await NextFrame{};
            s->push_back("child after");
        }(self, s);
        s->push_back("parent after");
    }(go, &seen));
    go->SetActive(true);
    engine.Step(3);
    EXPECT_EQ(seen, std::vector<std::string>{"child"});
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnOwnerStops) {
    // Covers destruction at the end of the frame and destruction in the middle of the routine's
    // own step.
    for (bool immediate : {false, true}) {
        auto* g = GameObject::Create("doomed");
        auto* h = g->AddComponent<Host>();
        Ref<GameObject> r(g);
        int n = 0;
        h->StartRoutine([](GameObject* self, bool immediate, int* n) -> Routine {
            // Moves the destruction out of StartRoutine and into a frame, where the engine is
            // resuming the routine.
            co_await NextFrame{};
            if (immediate) GameObject::DestroyImmediate(self);
            else GameObject::Destroy(self);
            // After DestroyImmediate the owner is already gone while this step still runs, so the
            // coroutine's own storage must last until the next wait.
            ++*n;
            co_await NextFrame{};
            ++*n;
        }(g, immediate, &n));
        engine.Step(3);
        EXPECT_EQ(n, 1) << immediate;
        EXPECT_FALSE(r);
    }
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// Counts before it waits, so starting it gives 1 at once and each frame adds one more.
Routine CountForever(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}

// Stopping an owner's routines skips owners that have none, so the count of each owner's live routines
// must stay exact through every way a routine ends: finishing, stopped singly, stopping itself while it
// runs, and stopped with its owner while it waits.
TEST_F(RoutineTest, StoppingWithTheOwnerStaysExactAcrossEveryWayARoutineEnds) {
    // A routine on a second object, to show that stopping one owner's routines leaves another's
    // alone.
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    int otherSteps = 0;
    other->StartRoutine(CountForever(&otherSteps));
    // Repeated on the same host, so an error left in its count by one round can show in the next.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int64_t finishedAt = 0;
        host->StartRoutine(WaitThenMark(0.0f, &finishedAt));
        int single = 0;
        // Started and stopped in one statement: the first step has run, so single stays at 1.
        host->StopRoutine(host->StartRoutine(CountForever(&single)));
        int selfStopped = 0;
        host->StartRoutine([](Host* h, int* n) -> Routine {
            co_await NextFrame{};
            h->StopAllRoutines();  // this one included: it ends at its next wait
            ++*n;
            co_await NextFrame{};
            ++*n;
        }(host, &selfStopped));
        engine.Step(3);
        EXPECT_GT(finishedAt, 0);
        EXPECT_EQ(single, 1);
        EXPECT_EQ(selfStopped, 1);

        int waiting = 0;
        host->StartRoutine(CountForever(&waiting));
        engine.Step(2);
        go->SetActive(false);
        // Fails if the host's count had fallen too low, since the host would then be skipped and
        // its waiting routine would live on.
        EXPECT_EQ(engine.routines().runningCount(), 1u);  // only the other object's
        const int seen = waiting;
        go->SetActive(true);
        engine.Step(2);
        EXPECT_EQ(waiting, seen);
    }
    // Three rounds of 3 + 2 + 2 frames make 21, and the first step adds one, so 22 steps are
    // expected.
    EXPECT_GT(otherSteps, 20);
}

// Conditions whose storage is on the heap (more than two pointers' worth, or a named lambda that owns
// memory) are moved into the routine exactly once, so a wait that ends, or is cut short, frees them once.
TEST_F(RoutineTest, WaitConditionsAreFreedOnceWhetherTheyEndOrAreCutShort) {
    for (bool cut : {false, true}) {
        // Each living copy of the pointer raises its use count, which makes the lifetime of the
        // captured condition visible.
        auto token = std::make_shared<int>(0);
        int a = 0, b = 0, c = 0;
        host->StartRoutine([](int* a, int* b, int* c) -> Routine {
            // Three captured pointers are above the size named above, so this condition takes the
            // heap path without owning anything itself.
            co_await WaitUntil{[a, b, c] { return *a + *b + *c > 0; }};
            co_await WaitWhile{[a, b, c] { return *a + *b + *c < 2; }};
        }(&a, &b, &c));
        host->StartRoutine([](std::shared_ptr<int> t) -> Routine {
            auto ready = [t] { return *t > 0; };
            co_await WaitUntil{ready};
        }(token));
        engine.Step(2);
        if (cut) {
            // Ends both routines during their first wait; the reactivation readies the host for
            // the next use.
            go->SetActive(false);
            go->SetActive(true);
        } else {
            // The sum becomes 1, which ends the first wait but still holds the second, as 1 is
            // below 2. Setting b makes it 2 and releases the routine.
            a = 1;
            *token = 1;
            engine.Step(1);
            b = 1;
            engine.Step(1);
        }
        EXPECT_EQ(engine.routines().runningCount(), 0u) << cut;
        // Back to the test's own pointer. A leaked condition would leave the count higher, and one
        // freed twice would take it too low.
        EXPECT_EQ(token.use_count(), 1) << cut;
    }
}

TEST_F(RoutineTest, AFailingStepOrConditionIsLoggedOnceAndEndsTheRoutine) {
    host->StartRoutine([]() -> Routine {
        // A condition that throws must not be asked again in the next frame, or the same error
        // would be logged once per frame.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition broke"); }};
    }());
    host->StartRoutine([]() -> Routine {
        throw std::runtime_error("first step broke");
        // Not reached, but it makes the lambda a coroutine. Without it the exception would leave a
        // plain function call before StartRoutine received anything.
        co_return;
    }());
    // A failing child fails its parent too, as a throwing call would, whether it fails at once or later.
    bool parentWentOn = false;
    host->StartRoutine([](bool* on) -> Routine {
        co_await []() -> Routine {
            co_await NextFrame{};
            // Thrown when the engine resumes the child, so the error has to travel up to the
            // waiting parent by way of the routine and not the call stack.
            throw std::runtime_error("child broke later");
        }();
        *on = true;
    }(&parentWentOn));
    host->StartRoutine([](bool* on) -> Routine {
        co_await []() -> Routine {
            throw std::runtime_error("child broke at once");
            co_return;
        }();
        *on = true;
    }(&parentWentOn));
    // Several frames, so that a failed condition which was still being polled would log more than
    // one line.
    engine.Step(5);
    EXPECT_FALSE(parentWentOn);
    EXPECT_TRUE(engine.log().Contains("child broke later"));
    EXPECT_TRUE(engine.log().Contains("child broke at once"));
    int conditionLines = 0;
    for (const auto& [type, text] : engine.log().recent())
        if (text.find("condition broke") != std::string::npos) {
            ++conditionLines;
            EXPECT_EQ(type, LogType::Exception);
        }
    EXPECT_EQ(conditionLines, 1);
    EXPECT_TRUE(engine.log().Contains("first step broke"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsFireOnTimeAndStopWithTheirOwner) {
    int hidden = 0, ticks = 0;
    host->CallAfter([&] { ++hidden; }, 3.0f);
    // First after 0.5 s, then every 0.25 s.
    host->CallEvery([&] { ++ticks; }, 0.5f, 0.25f);
    // 149 frames, which stops one frame short of 3 s; the single frame after it must fire the
    // call.
    engine.RunFor(2.98f, 0.02f);
    EXPECT_EQ(hidden, 0);
    engine.Frame(0.02f);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(ticks, 11);  // 0.5, 0.75, ..., 3.0
    engine.RunFor(1.0f, 0.02f);
    EXPECT_EQ(hidden, 1);
    // Another second at four calls per second adds 4 to the 11.
    EXPECT_EQ(ticks, 15);

    // A delayed call is a routine: deactivating the owner cancels it for good.
    int late = 0;
    host->CallAfter([&] { ++late; }, 0.5f);
    go->SetActive(false);
    go->SetActive(true);
    engine.RunFor(1.0f);
    EXPECT_EQ(late, 0);
    // The repeating call was cancelled by the same deactivation, so its count stands still as
    // well.
    EXPECT_EQ(ticks, 15);

    // And nothing starts on an inactive object.
    go->SetActive(false);
    // The caller gets a null handle and must not use it unchecked.
    EXPECT_EQ(host->CallAfter([&] { ++late; }, 0.1f), nullptr);
    EXPECT_TRUE(engine.log().Contains("inactive"));
}

TEST(RoutineTeardownTest, AnEngineGoingAwayFreesEveryLiveRoutineAndObject) {
    auto token = std::make_shared<int>(0);
    // Watches the shared value without keeping it alive, so it can tell afterwards whether the
    // last owner is gone.
    std::weak_ptr<int> watch = token;
    {
        Engine e;
        e.log().SetConsole(false);
        auto* parent = GameObject::Create("p");
        auto* child = GameObject::Create("c");
        child->transform()->SetParent(parent->transform());
        auto* h = child->AddComponent<Host>();
        h->StartRoutine([](std::shared_ptr<int> t) -> Routine {
            // The inner condition refers to t2, which lives in the nested coroutine, so teardown
            // must free that condition and its coroutine together.
            co_await [](std::shared_ptr<int> t2) -> Routine { co_await WaitUntil{[&t2] { return *t2 > 0; }}; }(t);
        }(token));
        // Due long after the three frames below, so this call is still pending, with its copy of
        // the token, when the engine goes.
        h->CallAfter([token] { ++*token; }, 100.0f);
        // Leaves a delayed destruction outstanding as well, on the parent of the routine's owner.
        GameObject::Destroy(parent, 50.0f);
        e.Step(3);
        // Gives up the test's own share; what remains is held by the waiting routines and the
        // pending call.
        token.reset();
    }
    // True only if the engine's destructor released every remaining copy.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
