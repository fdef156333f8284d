// Tweens and sequences: values along the way, callbacks, kills, destroyed targets, shakes.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "testkit/AllocationCounter.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/TweenSystem.h"

using namespace corvane::platform;

namespace {

// Frames of 1/8 s keep every sum exact, so "after 2 frames" is exactly 0.25 s.
constexpr float kDt = 0.125f;

// Each test gets its own engine, since gtest builds a new fixture per test, so frame numbers such
// as those logged by the sequence test count from that test's own first step. Tweens move only
// when Frames steps the engine; creating or chaining one does not advance it.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    Transform* Make(const char* name = "t") { return GameObject::Create(name)->transform(); }
    // With kDt at 1/8 s, a duration of d seconds takes d * 8 frames: 0.25 s is 2 frames and 1 s is
    // 8. The frame counts in the tests below come from this.
    void Frames(int n) { engine.Step(n, kDt); }
    Engine engine{7};
};

// One sample: the ease to use, how many frames to run, and the local x expected then.
struct EaseCase {
    bool setLinear;
    int frames;
    float x;
};

// Out-quad is 1 - (1 - t)^2, so at 2 of 8 frames t is 0.25 and x is 8 * (1 - 0.5625) = 3.5, where
// linear gives 2. At 6 frames it is 8 * 0.9375 = 7.5.
TEST_F(TweenTest, ValuesAlongTheWayFollowTheEase) {
    // Linear and the default ease-out-quad, 0 -> 8 over 1 s, sampled every 1/4 s.
    const EaseCase cases[] = {{true, 2, 2.0f}, {true, 4, 4.0f},  {true, 6, 6.0f},    {true, 8, 8.0f},
                              {false, 2, 3.5f}, {false, 4, 6.0f}, {false, 6, 7.5f}, {false, 8, 8.0f}};
    for (const EaseCase& c : cases) {
        Transform* t = Make();
        Tween tw = Tween::LocalMove(t, {8, 0, 0}, 1.0f);
        if (c.setLinear) tw.SetEase(Ease::Linear);
        Frames(c.frames);
        EXPECT_FLOAT_EQ(t->localPosition().x, c.x) << (c.setLinear ? "linear" : "out-quad") << " after " << c.frames;
        // The handle goes inactive within the frame that reaches the end value, so after exactly 8
        // frames it is already false.
        EXPECT_EQ(tw.IsActive(), c.frames < 8);
        // Cases shorter than 8 frames leave their tween running; destroying the target keeps it
        // from running on into the next case.
        GameObject::DestroyImmediate(t->gameObject());
    }
}

TEST_F(TweenTest, KindsReachTheirEndValues) {
    auto* parent = Make("parent");
    parent->SetLocalPosition({100, 0, 0});
    Transform* world = Make("world");
    world->SetParent(parent, false);
    Transform* axis = Make("axis");
    axis->SetLocalPosition({1, 2, 3});
    Transform* scaled = Make("scaled");

    Tween::Move(world, {110, 5, 0}, 0.5f);  // world position: local becomes (10, 5, 0)
    Tween::LocalMoveY(axis, 1.5f, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(scaled, 0.0f, 0.5f);
    Frames(2);
    // Written halfway through the 4-frame tween, so the later steps would overwrite x and z if the
    // tween wrote the whole vector.
    axis->SetLocalPosition({-7, axis->localPosition().y, 9});  // one-axis tween leaves x and z to others
    Frames(2);

    EXPECT_FLOAT_EQ(world->localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(world->localPosition().y, 5.0f);
    EXPECT_EQ(axis->localPosition(), (Vector3{-7, 1.5f, 9}));
    EXPECT_EQ(scaled->localScale(), Vector3::zero());
}

TEST_F(TweenTest, UpdateEveryStepAndCompleteOnceAtTheEnd) {
    Transform* t = Make();
    std::vector<float> seen;
    int completes = 0;
    // The returned handle is dropped, yet the tween runs on: its life does not depend on anyone
    // keeping the handle. The callbacks capture locals by reference, so those must outlive the
    // frames stepped below.
    Tween::LocalMoveX(t, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(t->localPosition().x); })
        .OnComplete([&] {
            ++completes;
            EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);  // already at the end value
        });
    // The tween needs 4 frames; the other 6 show that neither callback fires again after the end.
    Frames(10);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RoutineCanAwaitATween) {
    struct Waiter : Component {
        // Stays -1 if the routine never gets past the co_await, which keeps that failure apart
        // from a resume in the wrong frame.
        int64_t resumedAt = -1;
        Routine Go() {
            Tween t = Tween::LocalMoveX(transform(), 1.0f, 0.25f);
            co_await t;
            resumedAt = Engine::Get().frameCount();
        }
    };
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Go());
    Frames(4);
    EXPECT_EQ(w->resumedAt, 3);  // ends in frame 2's tween phase, routines resume in frame 3
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    Transform* t = Make();
    // The 0.25 s delay takes frames 1 and 2, and the move takes the next 4.
    Tween tw = Tween::LocalMoveX(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(1);
    t->SetLocalPosition({6, 0, 0});  // moved by someone else during the delay
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 6.0f);  // the delay just ended: starts from 6
    Frames(2);
    // Two of the move's four frames have run, so x is 6 + (10 - 6) * 0.5 = 8. A start value read
    // at creation would have given 5.
    EXPECT_FLOAT_EQ(t->localPosition().x, 8.0f);
    // Elapsed counts the delay too: 0.25 s of waiting plus 0.25 s of moving.
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.5f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameFirstMovesInTheNext) {
    struct Starter : Component {
        uint8_t FramePhases() const override { return kUpdatePhase; }
        Tween tw;
        void Update() override {
            // A default-made handle is inactive, so the first Update starts the tween. In frame 2
            // the handle is active, which stops a restart.
            if (!tw.IsActive() && transform()->localPosition().x == 0)
                tw = Tween::LocalMoveX(transform(), 1.0f, 0.25f).SetEase(Ease::Linear);
        }
    };
    auto* go = GameObject::Create("s");
    go->AddComponent<Starter>();
    Frames(1);
    // The tween was made in this frame's Update and has not stepped yet. The next frame covers
    // 0.125 of its 0.25 s, hence 0.5.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.5f);
}

TEST_F(TweenTest, SequenceRunsItemsInOrderWithIntervalAndCallback) {
    // The banner: pop in (with a tween joined to it), hold, pop out, then a callback.
    Transform* t = Make();
    Transform* other = Make("other");
    t->SetLocalScale(Vector3::zero());
    std::vector<std::string> log;
    // Builds a callback that logs its name and the frame it ran in. The name is captured by value
    // because the argument is a temporary that is gone before the callback runs; engine needs an
    // init capture because it is a member, not a local.
    auto mark = [&](const std::string& what) {
        return [&log, &engine = engine, what] { log.push_back(what + "@" + std::to_string(engine.frameCount())); };
    };
    Sequence sq = Sequence::Create()
                      .Append(Tween::Scale(t, 1.0f, 0.25f).OnComplete(mark("in")))
                      .Join(Tween::LocalMoveX(other, 2.0f, 0.25f).OnComplete(mark("joined")))
                      .AppendInterval(1.0f)
                      .Append(Tween::Scale(t, 0.0f, 0.25f).OnComplete(mark("out")))
                      .AppendCallback(mark("callback"))
                      .OnComplete(mark("done"));
    // 0.25 + 1.0 + 0.25. The joined tween runs beside the first one and the callback takes no
    // time, so neither adds to the length.
    EXPECT_FLOAT_EQ(sq.Duration(), 1.5f);
    Frames(2);
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_FLOAT_EQ(other->localPosition().x, 2.0f);
    Frames(8);  // 1.25 s: the hold is over and the pop-out starts from the scale it finds
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_TRUE(sq.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.25f);  // out-quad halfway: 1 - 0.75
    Frames(1);
    EXPECT_EQ(t->localScale(), Vector3::zero());
    // The pop-out ends at 1.5 s, which is frame 12. Its own completion, the appended callback and
    // the sequence's completion all run in that frame, in this order.
    EXPECT_EQ(log, (std::vector<std::string>{"in@2", "joined@2", "out@12", "callback@12", "done@12"}));
    EXPECT_FALSE(sq.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    // Both ways of killing start from the same state: after 2 of 8 linear frames x is 1 and
    // OnUpdate has run twice.
    for (bool complete : {false, true}) {
        Transform* t = Make();
        int completes = 0, updates = 0;
        Tween tw = Tween::LocalMoveX(t, 4.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .OnUpdate([&] { ++updates; })
                       .OnComplete([&] { ++completes; });
        Frames(2);
        tw.Kill(complete);
        Frames(4);
        tw.Kill(true);  // a second kill, and calls on the ended handle, do nothing
        // Adding 100 makes a callback wrongly attached to an ended tween stand out in the count
        // checked below.
        tw.SetEase(Ease::InQuad).OnComplete([&] { completes += 100; });
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FLOAT_EQ(t->localPosition().x, complete ? 4.0f : 1.0f);
        EXPECT_EQ(completes, complete ? 1 : 0);
        // Jumping to the end counts as one more step, so OnUpdate runs a third time; a plain kill
        // runs neither callback.
        EXPECT_EQ(updates, complete ? 3 : 2);
    }
}

TEST_F(TweenTest, OldHandleNeverReachesTheTweenThatReusesItsSlot) {
    Transform* t = Make();
    Tween old = Tween::LocalMoveX(t, 1.0f, 0.125f);
    Frames(2);  // ended; its slot is free for the next tween
    Tween next = Tween::LocalMoveX(t, 5.0f, 1.0f);
    // If the old handle reached the new tween, this would jump x to 5 and end it. x stays 1
    // because next has not had a frame yet.
    old.Kill(true);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(next.IsActive());
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, KillAllOnTargetReachesOnlyThatObject) {
    for (bool complete : {false, true}) {
        Transform* t = Make();
        Transform* other = Make("other");
        int completes = 0, sequenceCalls = 0;
        Tween::LocalMoveX(t, 4.0f, 1.0f).OnComplete([&] { ++completes; });
        Tween::Scale(t, 2.0f, 1.0f).OnComplete([&] { ++completes; });
        // A tween on t inside a sequence is killed too; the sequence (not on t) goes on.
        Sequence::Create().Append(Tween::LocalMoveY(t, 3.0f, 1.0f)).AppendCallback([&] { ++sequenceCalls; });
        Tween keep = Tween::LocalMoveX(other, 4.0f, 1.0f);
        Frames(2);
        // Three tweens are on t: the x move, the scale, and the y move nested in the sequence.
        EXPECT_EQ(Tween::KillOn(t, complete), 3);
        EXPECT_FALSE(Tween::IsTweening(t));
        EXPECT_TRUE(keep.IsActive());
        // Taken right after the kill, so a tween that survived it would show up as a difference
        // after the next frames.
        const Vector3 pos = t->localPosition(), scale = t->localScale();
        // With the 2 frames before, this makes 1.25 s, past the 1 s of everything started here.
        // Nothing is left to call back into this round's locals once they go out of scope.
        Frames(8);
        EXPECT_EQ(t->localPosition(), pos) << "nothing moves t after the kill";
        EXPECT_EQ(t->localScale(), scale);
        if (complete) {
            EXPECT_EQ(pos, (Vector3{4, 3, 0}));
            EXPECT_EQ(scale, (Vector3{2, 2, 2}));
        } else {
            // Out-quad after 2 of 8 frames: 4 * 0.4375 = 1.75, kept where the kill left it.
            EXPECT_FLOAT_EQ(pos.x, 1.75f);
        }
        EXPECT_EQ(completes, complete ? 2 : 0);
        // Once in both rounds: killing the nested tween neither stops the sequence nor makes its
        // callback run twice.
        EXPECT_EQ(sequenceCalls, 1);
        EXPECT_FLOAT_EQ(other->localPosition().x, 4.0f);
    }
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
    // Holds a pointer to the test's counter, so a callback that captures the owner has to go
    // through the component itself to count. Such a callback must not run once the component is
    // destroyed.
    struct Owner : Component {
        int* calls;
        explicit Owner(int* c) : calls(c) {}
    };
    // Each kind of callback adds its own amount: 1 for updates and setter calls, 100 for a
    // completion, 1000 and 10000 for the sequences. The total shows which kind ran when it should
    // not have.
    int calls = 0;
    auto* go = GameObject::Create("dying");
    auto* owner = go->AddComponent<Owner>(&calls);
    Tween move = Tween::LocalMoveX(go->transform(), 1.0f, 1.0f).OnUpdate([owner] { ++*owner->calls; });
    int hp = 10;
    // The owner passed first is what ties a getter/setter tween to an object's life; the lambdas
    // alone give the system no target to watch.
    Tween number = Tween::To(owner, [&hp] { return hp; }, [owner, &hp](int v) { hp = v; ++*owner->calls; }, 0, 1.0f)
                       .OnComplete([owner] { *owner->calls += 100; });
    // The damage number's pattern: the sequence's callback touches its owner.
    Sequence sq = Sequence::Create(owner).AppendInterval(0.5f).AppendCallback([owner] { *owner->calls += 1000; });
    // A sequence with no owner still ends once an object it animates is gone.
    auto* shown = GameObject::Create("shown");
    Sequence banner = Sequence::Create()
                          .Append(Tween::Scale(shown->transform(), 1.0f, 0.25f))
                          .AppendInterval(1.0f)
                          .AppendCallback([&calls] { calls += 10000; });
    // A callback that destroys the owner at once stops the callbacks after it.
    auto* popup = GameObject::Create("popup");
    auto* pop = popup->AddComponent<Owner>(&calls);
    // Both callbacks are due at the same moment. The first destroys pop, so the second would write
    // through a dead component if the owner were checked only once per frame.
    Sequence::Create(pop)
        .AppendCallback([popup] { GameObject::DestroyImmediate(popup); })
        .AppendCallback([pop] { *pop->calls += 1; });
    Frames(2);
    GameObject::Destroy(go);  // gone at the end of the next frame
    GameObject::Destroy(shown);
    Frames(1);
    const int before = calls;
    // The object still lives through the third frame, so the move's OnUpdate and the number's
    // setter each ran 3 times: 3 + 3 = 6.
    EXPECT_EQ(before, 6);  // updates and setter calls only
    // Far enough to pass the end of every tween and sequence above, so a callback that was merely
    // postponed would be counted.
    Frames(12);
    EXPECT_EQ(calls, before);
    for (const Tween& t : {move, number, Tween(sq), Tween(banner)}) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(engine.System<TweenSystem>().runningCount(), 0u);
}

TEST_F(TweenTest, ShakeReturnsToTheOriginalScaleAndRepeatsForASeed) {
    // Runs one shake in an engine of its own and returns the scale after each frame. The engine is
    // built before the object, because Create names no engine and the object has to belong to the
    // one stepped here.
    auto path = [](uint32_t seed, int vibrato, float randomness) {
        Engine e{seed};
        e.log().SetConsole(false);
        Transform* t = GameObject::Create("avatar")->transform();
        t->SetLocalScale({1.2f, 1.2f, 1.2f});
        Tween::ShakeScale(t, 1.0f, 0.05f, vibrato, randomness, true);
        std::vector<Vector3> seen;
        // The shake takes 8 frames; the ninth sample checks that the scale stays put after it
        // ends.
        for (int i = 0; i < 9; ++i) {
            e.Step(1, kDt);
            seen.push_back(t->localScale());
        }
        return seen;
    };
    // The second pair has no vibrato and no randomness, an edge case that must still move and
    // still come back to the original scale.
    for (auto [vibrato, randomness] : {std::pair{10, 90.0f}, std::pair{0, 0.0f}}) {
        std::vector<Vector3> a = path(5, vibrato, randomness);
        EXPECT_EQ(a.back(), (Vector3{1.2f, 1.2f, 1.2f})) << "vibrato " << vibrato;
        bool moved = false;
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            moved |= !(a[i] == Vector3{1.2f, 1.2f, 1.2f});
            EXPECT_LE(Vector3::Distance(a[i], {1.2f, 1.2f, 1.2f}), 0.05f + 1e-5f);  // within the strength
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(a, path(5, vibrato, randomness));
    }
    // With randomness on, another seed has to give another path; otherwise the equality above
    // would hold for a shake that ignored the seed.
    EXPECT_NE(path(5, 10, 90.0f), path(6, 10, 90.0f));
}

TEST_F(TweenTest, NumberTweensCallTheSetterAndUpdate) {
    // An enemy's displayed health counts down to its real health.
    auto* owner = GameObject::Create("enemy");
    int hp = 100;
    std::vector<int> shown;
    // From 100 to 40 in 4 linear frames is 15 less per frame: 85, 70, 55, 40. The setter runs
    // before OnUpdate, so shown receives the new value each time.
    Tween::To(owner, [&] { return hp; }, [&](int v) { hp = v; }, 40, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { shown.push_back(hp); });
    float alpha = 0.0f;
    Tween::To(owner, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.8f, 0.5f);
    Vector3 v{};
    Tween::To(owner, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{2, 4, 6}, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    // One of the tween's two frames has run, so each component is at half its end value.
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
    Frames(5);
    EXPECT_EQ(shown, (std::vector<int>{85, 70, 55, 40}));
    EXPECT_FLOAT_EQ(alpha, 0.8f);
}

TEST_F(TweenTest, ColourAndFadeThroughGetterAndSetter) {
    // What a widget wrapper does: the fade changes alpha only and keeps whatever colour is set meanwhile.
    auto* owner = GameObject::Create("image");
    Color img{1, 1, 1, 0};
    auto get = [&] { return img; };
    auto set = [&](Color c) { img = c; };
    Tween::Fade(owner, get, set, 1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(img.a, 0.5f);
    // Changed in mid-fade: a fade that wrote back the colour it read at its start would undo this.
    img.r = 0.25f;
    Frames(2);
    EXPECT_EQ(img, (Color{0.25f, 1, 1, 1}));
    // Only one frame long, so its first step is also its last and must give the end colour.
    Tween::ColorTo(owner, get, set, Color{86 / 255.0f, 1, 54 / 255.0f, 1}, 0.125f);
    Frames(1);
    EXPECT_EQ(img, (Color{86 / 255.0f, 1, 54 / 255.0f, 1}));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheGameGoesOn) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tween::LocalMoveX(a, 1.0f, 0.125f).OnComplete([] { throw std::runtime_error("handler broke"); });
    Tween::LocalMoveX(b, 1.0f, 0.25f);
    // The throw comes in frame 1 while b still needs frame 2, so b reaching its end shows that
    // stepping went on after the exception.
    Frames(2);
    EXPECT_TRUE(engine.log().Contains("handler broke"));
    EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbacksIsSafe) {
    // A projectile's flight ends by killing every tween on its transform from the completion callback;
    // a damage number's sequence kills itself from its last callback.
    Transform* t = Make();
    Tween::Scale(t, 3.0f, 1.0f);
    Tween::LocalMoveZ(t, 1.0f, 0.25f).OnComplete([t] { Tween::KillOn(t); });
    // Declared before it is assigned because its own callback captures it by reference; the
    // variable has to stay alive while the sequence runs.
    Sequence sq;
    int after = 0;
    sq = Sequence::Create().AppendInterval(0.125f).AppendCallback([&] { sq.Kill(); }).AppendCallback([&] { ++after; });
    // Completing from inside OnUpdate finishes the jump once the update returns.
    Transform* u = Make("u");
    int completes = 0;
    Tween self;
    // Completing from the first OnUpdate must still give a single OnComplete, with x at the end
    // value.
    self = Tween::LocalMoveX(u, 2.0f, 1.0f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completes; });
    Frames(4);
    EXPECT_FALSE(Tween::IsTweening(t));
    // The scale tween was cut off in frame 2 of 8, so it stopped short of 3; KillOn without a
    // second argument does not jump to the end.
    EXPECT_LT(t->localScale().x, 3.0f);
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(u->localPosition().x, 2.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tween::LocalMoveX(a, 1.0f, 0.25f);
    Tween::LocalMoveX(b, 1.0f, 0.25f).SetUpdate(true);
    // Set after the tweens are made and before any step, so it is the stepping that must apply the
    // scale. At 0 the scaled tween gets no time at all.
    engine.SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(a->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
}

TEST_F(TweenTest, RunningAndEndingTweensAllocateNothing) {
    if (!corvane::testkit::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    std::vector<Transform*> ts;
    // The objects and this vector's growth are done before counting begins, so only the tweens'
    // own work is measured.
    for (int i = 0; i < 200; ++i) ts.push_back(Make());
    int done = 0, hp = 0;
    for (int i = 0; i < 200; ++i) {
        // Durations run from 1 to 7 frames here and 1 to 5 below, so tweens end in many different
        // frames of the counted stretch.
        if (i % 2) Tween::LocalMove(ts[size_t(i)], {1, 2, 3}, 0.125f * float(1 + i % 7)).OnComplete([&] { ++done; });
        else Tween::Scale(ts[size_t(i)], 2.0f, 0.125f * float(1 + i % 5));
    }
    Tween::ShakeScale(ts[0], 0.5f, 0.3f);
    Tween::To(ts[1], [&] { return hp; }, [&](int v) { hp = v; }, 50, 0.5f);
    Sequence::Create().Append(Tween::LocalMoveY(ts[2], 1.5f, 0.25f)).AppendInterval(0.125f).AppendCallback([&] { ++done; });
    Frames(1);  // first steps start the tweens
    corvane::testkit::AllocationCounter count;
    count.Start();
    Frames(8);  // tweens run, most end, callbacks run
    EXPECT_EQ(count.Stop(), 0);
    // Guards against an empty measurement: zero allocations would mean little if hardly any tween
    // had completed.
    EXPECT_GT(done, 50);
}

}  // namespace
