/*
 * Computes sine, cosine and arc tangent in double from series, rounds to float, and builds the
 * quaternion and matrix operations on top. An angle is first reduced to a quarter turn and a small
 * remainder, then a short series is summed; asin and acos go through the arc tangent. Rotations
 * are quaternions with w last, and the formulas expect unit length. Matrices are stored by column:
 * row r of column c is m[c * 4 + r].
 */
#include "platform/Math.h"

namespace corvane::platform {

namespace {

constexpr double kPiD = 3.141592653589793238;
// pi / 2 in three parts, each with trailing zero bits, so k * part is exact for the k we meet.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;

// Taylor series on |r| <= pi / 4: the first term left out is below 1e-19.
double SinSeries(double r) {
    const double z = r * r;
    double term = r, sum = r;
    for (int n = 2; n <= 18; n += 2) {
        // Each term comes from the one before: n = 2 gives -r^3/6, then n = 4 divides by 20 and
        // gives r^5/120.
        term *= -z / double(n * (n + 1));
        sum += term;
    }
    return sum;
}
double CosSeries(double r) {
    const double z = r * r;
    double term = 1, sum = 1;
    for (int n = 1; n <= 19; n += 2) {
        // The same scheme from 1 with odd n: -r^2/2, then a division by 12 for r^4/24.
        term *= -z / double(n * (n + 1));
        sum += term;
    }
    return sum;
}

// r = x - k pi/2 with |r| <= pi/4 (for the magnitudes a game meets), and k mod 4.
double Reduce(double x, int& quadrant) {
    // Nearest multiple of pi/2: x = 2 gives 1.27, so k = 1 and r = 0.429, and SinD returns
    // CosSeries(0.429) = 0.909.
    const double k = std::floor(x / (kPiD / 2) + 0.5);
    quadrant = int(std::fmod(k, 4.0));
    // fmod keeps the sign of k, so k = -1 gives -1 and becomes quadrant 3.
    if (quadrant < 0) quadrant += 4;
    // The parts are subtracted one at a time, largest first; summing them beforehand would round
    // away the digits the split preserves.
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

double SinD(double x) {
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0: return SinSeries(r);
        case 1: return CosSeries(r);
        case 2: return -SinSeries(r);
        default: return -CosSeries(r);
    }
}
double CosD(double x) {
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0: return CosSeries(r);
        case 1: return -SinSeries(r);
        case 2: return -CosSeries(r);
        default: return SinSeries(r);
    }
}

// atan on [-1, 1]: two halvings (atan x = 2 atan(x / (1 + sqrt(1 + x^2)))) bring |x| under 0.2,
// where the series converges in a dozen terms.
double AtanUnit(double x) {
    // The worst case, x = 1, goes to 0.414 and then 0.199; the factor 4 at the end undoes both
    // halvings.
    for (int i = 0; i < 2; ++i) x = x / (1 + std::sqrt(1 + x * x));
    const double z = x * x;
    double power = x, sum = x;
    for (int n = 3; n <= 29; n += 2) {
        power *= -z;
        sum += power / double(n);
    }
    return 4 * sum;
}

double Atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (y == 0) {
        // signbit rather than x < 0, so that negative zero also counts as the left side and gives
        // pi or -pi.
        if (std::signbit(x)) return std::signbit(y) ? -kPiD : kPiD;
        return y;  // keeps the sign of zero
    }
    if (x == 0) return y > 0 ? kPiD / 2 : -kPiD / 2;
    if (std::isinf(x) || std::isinf(y)) {
        const double ax = std::isinf(x) ? (x > 0 ? 0.0 : kPiD) : (y > 0 ? kPiD / 2 : -kPiD / 2);
        // Two infinities count as a diagonal, pi/4 or 3 pi/4 with the sign of y; dividing them
        // below would give NaN.
        if (std::isinf(x) && std::isinf(y)) return (x > 0 ? kPiD / 4 : 3 * kPiD / 4) * (y > 0 ? 1 : -1);
        if (std::isinf(x)) return y > 0 ? ax : -ax;
        return ax;
    }
    const double ay = std::fabs(y), axd = std::fabs(x);
    // The angle of (|x|, |y|) in [0, pi/2], from the smaller ratio.
    double a = ay <= axd ? AtanUnit(ay / axd) : kPiD / 2 - AtanUnit(axd / ay);
    // Mirror the first-quadrant angle back: y = -1, x = -1 has a = pi/4, then 3 pi/4, and returns
    // -3 pi/4.
    if (x < 0) a = kPiD - a;
    return y < 0 ? -a : a;
}

}  // namespace

namespace Mathf {
// Non-finite input stops here because Reduce would convert a NaN to int, which is undefined.
float Sin(float radians) { return std::isfinite(radians) ? float(SinD(double(radians))) : NAN; }
float Cos(float radians) { return std::isfinite(radians) ? float(CosD(double(radians))) : NAN; }
float Tan(float radians) {
    if (!std::isfinite(radians)) return NAN;
    return float(SinD(double(radians)) / CosD(double(radians)));
}
float Atan2(float y, float x) { return float(Atan2D(double(y), double(x))); }
float Asin(float v) {
    // Written as a negated test so that NaN is refused along with values outside [-1, 1].
    if (!(std::fabs(v) <= 1)) return NAN;
    const double d = double(v);
    // The angle of a right triangle with opposite side d and hypotenuse 1; d = 1 gives atan2(1, 0)
    // = pi/2. Acos swaps the two sides.
    return float(Atan2D(d, std::sqrt((1 - d) * (1 + d))));
}
float Acos(float v) {
    if (!(std::fabs(v) <= 1)) return NAN;
    const double d = double(v);
    return float(Atan2D(std::sqrt((1 - d) * (1 + d)), d));
}
}  // namespace Mathf

// Needs a unit quaternion: nothing here divides by the length, so any other length distorts the
// result.
Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = q v q*, expanded.
    float x2 = x * 2, y2 = y * 2, z2 = z * 2;
    float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-8f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
    Vector3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about (0, 1, 0) gives y = w = 0.7071.
    float h = deg * kDeg2Rad * 0.5f;
    float s = Mathf::Sin(h);
    return {a.x * s, a.y * s, a.z * s, Mathf::Cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    // eulerAngles() inverts exactly this order of factors, so the two must change together.
    return (qy * qx * qz).normalized();
}

static float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to 360 in float; this brings it to 0 and keeps
    // the result below 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where Asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = Mathf::Asin(sinX);
    // Only right at the poles do y and z fold into one angle; a wider band costs visible error
    // (0.3 degrees at x = 89.5).
    if (std::fabs(sinX) < 0.999999f) {
        ey = Mathf::Atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = Mathf::Atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // At a pole only the combined turn is defined, so y takes all of it and z is set to 0.
        ey = Mathf::Atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // When up is parallel to forward the cross product vanishes, so another axis must supply the
    // right vector. Looking along (0, 1, 0) with the same up gives r = (-1, 0, 0); if forward lies
    // on the z axis too, the next line settles it.
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::forward(), f).normalized();
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component well away from zero to divide by; s is four times that
    // component. The identity matrix has trace 3, so s = 4 and w = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b0, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion b = b0;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Close together, Sin(th) below nears zero as a divisor, so a normalized straight blend takes
    // over.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = Mathf::Acos(d), s = Mathf::Sin(th);
    float wa = Mathf::Sin((1 - t) * th) / s, wb = Mathf::Sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q zero degrees apart, and the cap keeps Acos from returning
    // NaN. The dot product is the cosine of half the angle, hence the doubling; angles under about
    // 0.16 degrees come out as 0.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : Mathf::Acos(d) * 2.0f * kRad2Deg;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float v = 0;
            // Row rr of this matrix times column c of o.
            for (int k = 0; k < 4; ++k) v += m[k * 4 + rr] * o.m[c * 4 + k];
            r.m[c * 4 + rr] = v;
        }
    return r;
}

Matrix4x4 Matrix4x4::AffineInverse() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    // a to i name the 3x3 part row by row. A, B and C serve twice: for the determinant and as the
    // first column of the inverse.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Matrix4x4 r;
    // A matrix that flattens space has no inverse, and the default-constructed one is returned.
    // The determinant shrinks with the cube of a uniform scale, so a scale of 1e-7 already lands
    // here.
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    float i00 = A * inv, i01 = -(b * i - c * h) * inv, i02 = (b * f - c * e) * inv;
    float i10 = B * inv, i11 = (a * i - c * g) * inv, i12 = -(a * f - c * d) * inv;
    float i20 = C * inv, i21 = -(a * h - b * g) * inv, i22 = (a * e - b * d) * inv;
    r.m[0] = i00; r.m[4] = i01; r.m[8] = i02;
    r.m[1] = i10; r.m[5] = i11; r.m[9] = i12;
    r.m[2] = i20; r.m[6] = i21; r.m[10] = i22;
    Vector3 t{m[12], m[13], m[14]};
    // The translation is undone after the inverse 3x3 is applied to it: scale 2 with offset 6
    // inverts to scale 0.5 with offset -3.
    r.m[12] = -(i00 * t.x + i01 * t.y + i02 * t.z);
    r.m[13] = -(i10 * t.x + i11 * t.y + i12 * t.z);
    r.m[14] = -(i20 * t.x + i21 * t.y + i22 * t.z);
    return r;
}

}  // namespace corvane::platform
