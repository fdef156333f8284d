// Small value types shared by the whole engine layer: vectors, quaternions, 4x4 matrices, colours.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace corvane::platform {

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this to get radians, so 90 becomes about 1.5708. The trigonometry in Mathf
// takes radians, while the quaternion helpers that name their arguments deg take degrees.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Exact, member by member: 0 equals -0, and a NaN in either vector makes the two unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // Equality with a tolerance: the squared distance is below kEqualSqrDistance. operator== is exact,
    // which a position computed by transforms rarely meets.
    static constexpr float kEqualSqrDistance = 1e-10f;
    // Comparing squared lengths avoids the square root, so the limit of 1e-10 means a distance of
    // 1e-5. Points 5e-6 apart give 2.5e-11 and count as equal; points 2e-5 apart give 4e-10 and do
    // not.
    static constexpr bool Approximately(const Vector3& a, const Vector3& b) {
        return (a - b).sqrMagnitude() < kEqualSqrDistance;
    }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector no longer than 1e-5 comes back as zero instead of being divided by a tiny length,
    // so callers must be ready for a result that is not unit length. A NaN length fails the
    // comparison too and also gives zero. For example, (0, 3, 4) has length 5 and becomes (0, 0.6,
    // 0.8).
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(right(), up()) is forward(), and swapping
    // them gives back().
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Values of t outside 0 to 1 extrapolate: from 0 to 10, a t of 1.5 gives 15, where Lerp would
    // stop at 10.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Steps at most maxDelta along the straight line and never overshoots. From 0 to 10 with a
    // maxDelta of 3, repeated calls give 3, 6, 9 and then exactly 10. A negative maxDelta moves
    // away from the target.
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // Returning target itself makes the arrival exact, so callers can test it with ==. The
        // zero check matters when maxDelta is negative: without it, two equal points would lead to
        // a division by zero below.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // In a * b the rotation b acts first, then a, so swapping the factors generally changes the
    // result.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const;
    // Compares components, not rotations: q and -q turn a vector the same way but are unequal
    // here.
    constexpr bool operator==(const Quaternion&) const = default;
    // This is the conjugate, with no division by the squared length. Multiplied by a quaternion of
    // length 2, it would give a w of 4 instead of 1.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quaternion normalized() const;
    // Degrees; applied Z, then X, then Y, as the scene tools of this game expect.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    Vector3 eulerAngles() const;  // degrees in [0, 360)
    static Quaternion AngleAxis(float deg, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float Angle(const Quaternion& a, const Quaternion& b);
    // For unit quaternions this is the cosine of half the angle between them; a negative value
    // means one of them is nearer to the other's negation.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

// Column-major affine 4x4 matrix.
struct Matrix4x4 {
    // Starts as the identity. Row r of column c is m[c * 4 + r], which puts the translation in
    // m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Treats p as having a fourth component of 1, so the translation applies. The bottom row is
    // not read and nothing is divided by w, which is why the matrix must be affine.
    Vector3 MultiplyPoint(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Leaves out the translation, as suits directions and offsets. Scale still applies, so a unit
    // vector may come back with another length.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Matrix4x4 AffineInverse() const;
};

// A point is scaled first, then rotated, then moved: with t (5, 0, 0), no rotation and a scale of
// 2, the point (1, 0, 0) lands on (7, 0, 0). q must be of unit length, or the rotation columns
// pick up a scale of their own.
inline Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    // The columns are q applied to the unit axes (the terms of Quaternion * Vector3), scaled. Each column
    // is stored whole, so that whoever reads the matrix by columns next reads what was just written.
    using Column = float __attribute__((vector_size(16)));
    // The doubled components supply the factor 2 in terms such as 1 - 2(yy + zz). For a quarter
    // turn about y, y and w are about 0.7071, so yy and wy come to 1 and the first column is (0,
    // 0, -1): x turns to -z.
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    const Column c[4] = {{(1 - (yy + zz)) * s.x, (xy + wz) * s.x, (xz - wy) * s.x, 0},
                         {(xy - wz) * s.y, (1 - (xx + zz)) * s.y, (yz + wx) * s.y, 0},
                         {(xz + wy) * s.z, (yz - wx) * s.z, (1 - (xx + yy)) * s.z, 0},
                         {t.x, t.y, t.z, 1}};
    Matrix4x4 r;
    std::memcpy(r.m, c, sizeof r.m);
    return r;
}

struct Color {
    // The default is opaque white, not zero; use clear() for a fully transparent colour.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not the plain mix (1, 1, 0), so an exact comparison with that colour fails.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    // Alpha is blended like the other channels, and t is clamped, so the result stays between the
    // two colours.
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// The simulation's trigonometry, the same to the bit on every build: computed in double precision
// from series with nothing but + - * / and sqrt (exact in IEEE arithmetic everywhere), so a run
// plays alike whichever C library the program was linked with. Angles in radians.
namespace Mathf {
float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float v);  // NaN outside [-1, 1]
float Acos(float v);
float Atan2(float y, float x);
// lo must not exceed hi, as std::clamp requires.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The tolerance grows with the larger value: around 1000 it is 0.001, so 1000 and 1000.0005 match.
// The tiny fixed floor lets 0 match 0, since the comparison is strict and a relative tolerance
// alone would be 0 there.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8);
}
}  // namespace Mathf

}  // namespace corvane::platform
