// Turning an object about a world axis through a point, checked against a plain rotation written out by
// hand (Rodrigues' formula in double precision, applied to the position and to the object's axes); and
// the tolerant vector equality.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

using namespace corvane::platform;

namespace {

struct D3 {
    double x, y, z;
};
D3 ToD(const Vector3& v) { return {v.x, v.y, v.z}; }

// v turned by deg degrees about the unit axis k (right-handed), the textbook way.
D3 RodriguesTurn(D3 v, D3 k, double deg) {
    const double n = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
    k = {k.x / n, k.y / n, k.z / n};
    const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    const double dot = k.x * v.x + k.y * v.y + k.z * v.z;
    const D3 cross{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + cross.x * s + k.x * dot * (1 - c), v.y * c + cross.y * s + k.y * dot * (1 - c),
            v.z * c + cross.z * s + k.z * dot * (1 - c)};
}

void ExpectNear(const Vector3& got, D3 want, double eps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class RotateAroundTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    Engine engine{11};
};

TEST_F(RotateAroundTest, MatchesAPlainRotationOfPositionAndAxesOnAChangingScene) {
    Random rnd(99);
    auto r = [&](float a, float b) { return rnd.Range(a, b); };
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* t = GameObject::Create("t")->transform();
    t->SetParent(parent, false);
    for (int round = 0; round < 200; ++round) {
        // A new pose of the parent every few rounds, so world and local values differ.
        if (round % 7 == 0) {
            parent->SetPosition({r(-5, 5), r(-5, 5), r(-5, 5)});
            parent->SetRotation(Quaternion::Euler(r(0, 360), r(0, 360), r(0, 360)));
        }
        t->SetPosition({r(-10, 10), r(-10, 10), r(-10, 10)});
        t->SetRotation(Quaternion::Euler(r(0, 360), r(0, 360), r(0, 360)));
        const Vector3 point{r(-10, 10), r(-10, 10), r(-10, 10)};
        Vector3 axis{r(-1, 1), r(-1, 1), r(-1, 1)};
        if (axis.sqrMagnitude() < 0.01f) axis = Vector3::up();
        const float angle = r(-720, 720);

        const D3 p = ToD(t->position()), c = ToD(point);
        const D3 rel = RodriguesTurn({p.x - c.x, p.y - c.y, p.z - c.z}, ToD(axis), angle);
        const D3 wantForward = RodriguesTurn(ToD(t->forward()), ToD(axis), angle);
        const D3 wantUp = RodriguesTurn(ToD(t->up()), ToD(axis), angle);

        t->RotateAround(point, axis, angle);
        SCOPED_TRACE(round);
        ExpectNear(t->position(), {c.x + rel.x, c.y + rel.y, c.z + rel.z}, 2e-4);
        ExpectNear(t->forward(), wantForward, 1e-4);
        ExpectNear(t->up(), wantUp, 1e-4);
    }
}

TEST_F(RotateAroundTest, SmallStepsAboutTheVerticalKeepTheRadiusAndHeightAndComeBackAfterAFullTurn) {
    Transform* t = GameObject::Create("carrier")->transform();
    const Vector3 centre{0.3f, 0, 4};
    t->SetPosition({1.0f, 1.5f, 4});  // radius 0.7 around the centre, height 1.5
    const Vector3 start = t->position();
    for (int i = 1; i <= 720; ++i) {  // -0.5 degrees per step: a full turn
        t->RotateAround(centre, Vector3::up(), -0.5f);
        const Vector3 off = t->position() - centre;
        ASSERT_NEAR(std::sqrt(off.x * off.x + off.z * off.z), 0.7f, 1e-4f) << "step " << i;
        ASSERT_NEAR(t->position().y, 1.5f, 1e-5f);
        if (i == 180) {  // a quarter turn: the +x side has swung to +z
            EXPECT_NEAR(off.x, 0.0f, 1e-3f);
            EXPECT_NEAR(off.z, 0.7f, 1e-3f);
        }
    }
    EXPECT_NEAR(t->position().x, start.x, 1e-3f);
    EXPECT_NEAR(t->position().z, start.z, 1e-3f);
}

TEST(Vector3Approximately, ToleratesRoundingButNotRealDifferences) {
    EXPECT_TRUE(Vector3::Approximately(Vector3::zero(), Vector3::zero()));
    EXPECT_TRUE(Vector3::Approximately({1e-6f, -1e-6f, 0}, Vector3::zero()));
    EXPECT_TRUE(Vector3::Approximately({0.1f + 0.2f, 0, 0}, {0.3f, 0, 0}));
    EXPECT_FALSE(Vector3::Approximately({1e-4f, 0, 0}, Vector3::zero()));
    EXPECT_FALSE(Vector3::Approximately({0, 0, 0.01f}, Vector3::zero()));
    // Exact equality misses what a turned transform gives back.
    Engine engine{1};
    engine.log().SetConsole(false);
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition({0, 0, 1});
    t->RotateAround(Vector3::zero(), Vector3::up(), 360);
    EXPECT_TRUE(Vector3::Approximately(t->position(), {0, 0, 1}));
}

}  // namespace
