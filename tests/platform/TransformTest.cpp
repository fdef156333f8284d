// Transforms: local and world values, parenting that keeps or resets the world placement, sibling order.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace corvane::platform;

namespace {

// Places transforms in small hierarchies and checks world and local values against results worked
// out by hand. Poses are chosen so that a parent's turn, scale and offset each show up in the
// numbers. The later tests cover the child lists, refused cycles and how activity passes down when
// an object is given a new parent. Everything is read back directly after the change, with no
// engine step between.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    Engine engine{5};
    static Transform* Make(const char* name) { return GameObject::Create(name)->transform(); }
};

// Allows for float rounding in the turns and scales; exact equality would fail on correct results.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Compares by angle because a quaternion and its negation describe the same rotation, though their
// components differ.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) { EXPECT_LT(Quaternion::Angle(a, b), 0.05f); }

TEST_F(TransformTest, ParentingKeepsTheWorldPlacementOrTheLocalValues) {
    Transform* parent = Make("parent");
    parent->SetPosition({10, 2, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    // The scale is the same on each axis, so a turned child is not sheared and its world scale has
    // an exact answer.
    parent->SetLocalScale({2, 2, 2});

    const Vector3 wp{12, 3, -1};
    const Quaternion wr = Quaternion::Euler(10, 20, 30);
    const Vector3 ws{1, 3, 0.5f};

    Transform* kept = Make("kept");
    kept->SetPosition(wp);
    kept->SetRotation(wr);
    kept->SetLocalScale(ws);
    kept->SetParent(parent, true);
    EXPECT_EQ(kept->parent(), parent);
    ExpectNear(kept->position(), wp);
    ExpectSameRotation(kept->rotation(), wr);
    ExpectNear(kept->lossyScale(), ws);
    // The world scale (1, 3, 0.5) divided by the parent's 2.
    ExpectNear(kept->localScale(), {0.5f, 1.5f, 0.25f});
    // The 90 degree turn takes local (x, y, z) to (z, y, -x), then doubles it: (0.5, 0.5, 1) gives
    // (2, 1, -1), the offset from the parent.
    ExpectNear(kept->localPosition(), {0.5f, 0.5f, 1.0f});  // (2, 1, -1) in the parent's turned, doubled frame
    // And back out to the root, still in place.
    kept->SetParent(nullptr, true);
    ExpectNear(kept->position(), wp);
    ExpectSameRotation(kept->rotation(), wr);
    ExpectNear(kept->localScale(), ws);

    Transform* local = Make("local");
    local->SetLocalPosition({1, 0, 0});
    local->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    local->SetLocalScale({1, 1, 1});
    // With false the local values are left alone and the world placement changes: the two 90
    // degree turns add up to 180.
    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {1, 0, 0});
    ExpectNear(local->position(), {10, 2, -2});  // +x turned 90 degrees about y is -z, doubled
    ExpectSameRotation(local->rotation(), Quaternion::Euler(0, 180, 0));
    ExpectNear(local->lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, MovingAnAncestorMovesEveryDescendant) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    b->SetParent(a, false);
    c->SetParent(b, false);
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {0, 0, 1});  // caches the world matrix
    // Taken after the read above, so that the change below has to come from the ancestors moving.
    // Nothing is called on c itself in between, and a cached matrix left unmarked would still give
    // the old position.
    const uint32_t before = c->version();
    a->SetPosition({5, 0, 0});
    b->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NE(c->version(), before);
    // Turning b takes c's (0, 0, 1) to (1, 0, 0), and a adds (5, 0, 0).
    ExpectNear(c->position(), {6, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(c->InverseTransformPoint(c->TransformPoint({1, 2, 3})), {1, 2, 3});
    c->SetPosition({0, 0, 0});
    ExpectNear(c->localPosition(), {0, 0, -5});  // (-5, 0, 0) seen from b, turned
}

TEST_F(TransformTest, SiblingOrderFollowsParentingAndExplicitMoves) {
    Transform* p = Make("p");
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    for (Transform* t : {a, b, c}) t->SetParent(p, false);
    // The auto return type makes each call a fresh copy of the list, so a comparison sees the
    // order at that moment.
    auto order = [&] { return p->children(); };
    EXPECT_EQ(order(), (std::vector<Transform*>{a, b, c}));
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), (std::vector<Transform*>{c, a, b}));
    c->SetAsLastSibling();
    EXPECT_EQ(order(), (std::vector<Transform*>{a, b, c}));
    // The index is the final position: a moves from 0 to 1 and b closes the gap in front of it.
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(), (std::vector<Transform*>{b, a, c}));
    a->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    // Already first at this point, since the order is b, c, a; the negative index clamps to 0 and
    // leaves c at 1.
    b->SetSiblingIndex(-3);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    EXPECT_EQ(p->GetChild(1), c);
    // Moving to another parent takes it out of the old list and puts it last in the new one.
    Transform* q = Make("q");
    // Gives q a child beforehand, so that being put last (index 1) differs from being put first.
    Make("q0")->SetParent(q, false);
    b->SetParent(q, false);
    EXPECT_EQ(order(), (std::vector<Transform*>{c, a}));
    EXPECT_EQ(q->childCount(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(q->Find("q0"), q->GetChild(0));
}

TEST_F(TransformTest, ParentingThatWouldMakeACycleIsRefused) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    b->SetParent(a);
    // b is already under a, so accepting this would make a loop that a walk up the parents never
    // leaves. A refused call leaves the existing links as they were.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivatesInTheHierarchy) {
    // Counts the callbacks, which shows whether they ran exactly once per change and not just the
    // final state.
    struct Hooks : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    Transform* off = Make("off");
    off->gameObject()->SetActive(false);
    Transform* kid = Make("kid");
    auto* h = kid->gameObject()->AddComponent<Hooks>();
    kid->SetParent(off);
    // The object's own flag is untouched; only the combined state follows the parent. That is why
    // moving back to the root is enough to enable it again.
    EXPECT_TRUE(kid->gameObject()->activeSelf());
    EXPECT_FALSE(kid->gameObject()->activeInHierarchy());
    EXPECT_EQ(h->disables, 1);
    kid->SetParent(nullptr);
    EXPECT_TRUE(kid->gameObject()->activeInHierarchy());
    // One from adding the component to an active object, one from leaving the inactive parent.
    EXPECT_EQ(h->enables, 2);
}

}  // namespace
