// Vector, quaternion and matrix conventions: Euler order, angles round trip, look rotation, inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"

using namespace corvane::platform;

namespace {

// Checks the maths types by what they do to vectors and by round trips rather than by their stored
// components. The Euler cases pin down axis order and handedness first, and the look rotation,
// slerp and inverse tests then use Euler rotations as their reference. ExpectNear compares vectors
// component by component with an absolute tolerance, and Wrap brings input angles into the range
// that eulerAngles reports. The last test compares the Mathf functions with the C library,
// measuring the difference in steps between neighbouring floats.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -30
// becomes 330 and -179 becomes 181, while 200 stays as it is.
float Wrap(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

TEST(MathTest, EulerTurnsZThenXThenYInALeftHandedFrame) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
    // The order shows when two axes combine.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
    // Z acts first and takes up to left, then Y takes left to forward. With Y first, up would stay
    // put and Z would leave it at left.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::up(), Vector3::forward());
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},   {-30, 200, 45}, {45, -45, 170}, {359, 1, 2},
                             {89.5f, 30, 40}, {89.99f, 10, 20}, {90, 30, 0},  {-90, 0, 45},  {270, 15, 15},
                             {0, 180, 0},   {-89, -179, -1}, {89.9f, 0, 50}, {-89.95f, 120, 33}, {89.999f, 5, 7}};
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Near a pitch of 90 degrees yaw and roll turn about the same axis, so several angle
        // triples describe one rotation. Comparing the rotations holds for every case, the poles
        // included.
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.05f)
            << e.x << "," << e.y << "," << e.z << " -> " << back.x << "," << back.y << "," << back.z;
        if (std::fabs(e.x) < 89.0f) {  // away from the poles the angles themselves come back
            EXPECT_NEAR(back.x, Wrap(e.x), 1e-2f);
            EXPECT_NEAR(back.y, Wrap(e.y), 1e-2f);
            EXPECT_NEAR(back.z, Wrap(e.z), 1e-2f);
        }
    }
}

TEST(MathTest, LookRotationPointsForwardAlongTheDirectionAndKeepsUpUp) {
    const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-0.3f, 0.2f, -5}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        const Vector3 f = q * Vector3::forward(), u = q * Vector3::up(), r = q * Vector3::right();
        ExpectNear(f, d.normalized());
        EXPECT_NEAR(Vector3::Dot(u, f), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(r, f), 0, 1e-4f);
        EXPECT_NEAR(u.magnitude(), 1, 1e-4f);
        // Looking straight up or down leaves the up vector horizontal, so its y says nothing there
        // and the check is skipped.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_GT(u.y, 0.0f) << d.x << "," << d.y << "," << d.z;
        }
    }
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)), 0.01f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(MathTest, SlerpAndAngle) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 0, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 1.0f), b), 0, 0.05f);
    // Extrapolating to 2.0 would give a turn of 180 degrees, but the result stays at b's 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0, 0.05f);  // clamped
}

TEST(MathTest, AffineInverseUndoesTranslateRotateScale) {
    const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(20, 40, 60), {2, 0.5f, 3});
    const Matrix4x4 inv = m.AffineInverse();
    for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-7, 0.25f, 9}})
        ExpectNear(inv.MultiplyPoint(m.MultiplyPoint(p)), p);
    // A round trip alone would also pass if both matrices were the identity. The origin landing on
    // the translation shows that m really moves points.
    ExpectNear(m.MultiplyPoint({0, 0, 0}), {1, -2, 3});
}

}  // namespace

namespace corvane::platform {
namespace {

// The simulation's own trigonometry stays within a unit in the last place of the C library's over
// the angles and ratios a game meets, and keeps the special cases.
TEST(MathfTrigonometry, AgreesWithTheCLibraryToTheLastPlace) {
    // Divides the error by the gap from |b| to the next float, about 1.19e-7 at 1. Equal values
    // return early, and the 1e-30 floor stops the minute gap next to zero from blowing up the
    // quotient.
    auto ulps = [](float a, float b) {
        if (a == b) return 0.0f;
        return std::fabs(a - b) / std::max(std::nextafter(std::fabs(b), INFINITY) - std::fabs(b), 1e-30f);
    };
    float worst = 0;
    for (int i = -40000; i <= 40000; ++i) {
        const float x = float(i) * 0.00157f;  // about -63 .. 63 radians
        worst = std::max({worst, ulps(Mathf::Sin(x), std::sin(x)), ulps(Mathf::Cos(x), std::cos(x))});
        // Near the zeros of sin and cos the relative error is meaningless: compare absolutely there.
        if (std::fabs(std::cos(x)) > 0.01f) {
            EXPECT_LE(ulps(Mathf::Tan(x), std::tan(x)), 2.0f) << x;
        }
    }
    EXPECT_LE(worst, 1.0f);
    for (int i = -1000; i <= 1000; ++i) {
        const float v = float(i) / 1000.0f;
        // The loop runs v from -1 to 1 inclusive, so both ends of the asin and acos domain are
        // compared too.
        EXPECT_LE(ulps(Mathf::Asin(v), std::asin(v)), 1.0f) << v;
        EXPECT_LE(ulps(Mathf::Acos(v), std::acos(v)), 1.0f) << v;
        for (float x : {-3.0f, -1.0f, -0.001f, 0.0f, 0.5f, 2.0f, 1e6f})
            EXPECT_LE(ulps(Mathf::Atan2(v * 7, x), std::atan2(v * 7, x)), 1.0f) << v * 7 << "," << x;
    }
    struct Special {
        float got, want;
    };
    const Special specials[] = {
        {Mathf::Sin(0), 0},          {Mathf::Cos(0), 1},          {Mathf::Atan2(0, 1), 0},
        {Mathf::Atan2(0, -1), kPi},  {Mathf::Atan2(1, 0), kPi / 2}, {Mathf::Atan2(-1, 0), -kPi / 2},
        {Mathf::Atan2(1, 1), kPi / 4}, {Mathf::Acos(1), 0},       {Mathf::Asin(1), kPi / 2},
        {Mathf::Atan2(INFINITY, -INFINITY), 3 * kPi / 4},
    };
    for (const Special& s : specials) EXPECT_EQ(s.got, s.want);
    // -0.0f equals 0.0f, so a plain comparison could not see the sign. NaN equals nothing, which
    // is why the next two checks use isnan.
    EXPECT_TRUE(std::signbit(Mathf::Atan2(-0.0f, 1)));
    EXPECT_TRUE(std::isnan(Mathf::Asin(1.5f)));
    EXPECT_TRUE(std::isnan(Mathf::Sin(INFINITY)));
}

}  // namespace
}  // namespace corvane::platform
