// Floating-point text without the standard library's conversions must be the standard's text to the
// character (the save and the tables depend on it): checked against it over many random bit patterns,
// the powers of two where the read-back interval is lopsided, and the edges of the range.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/FloatText.h"

namespace corvane::platform {
namespace {

// The reference text: to_chars without a precision gives the shortest digits that read back to the
// same value. It writes no terminator, so the string ends at r.ptr.
template <class T>
std::string Standard(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return std::string(buf, r.ptr);
}

// Bits must be an unsigned integer as wide as T, because sizeof(T) bytes are copied out of it. A
// fixed seed gives the same values on every run, so a failure can be repeated.
template <class T, class Bits>
std::vector<T> Samples(uint64_t seed, int count) {
    std::mt19937_64 rng(seed);
    std::vector<T> out;
    for (int i = 0; i < count; ++i) {
        // For float the cast keeps the low 32 of the 64 random bits.
        const Bits bits = Bits(rng());
        T v;
        std::memcpy(&v, &bits, sizeof v);
        // An exponent of all ones means infinity or NaN, and those patterns are dropped, so the
        // random part can hold slightly fewer than count values.
        if (std::isfinite(v)) out.push_back(v);
    }
    // Powers of two (lopsided intervals), their neighbours, short decimals, the range's edges.
    for (int e = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits; e < std::numeric_limits<T>::max_exponent; ++e) {
        // For double e runs from -1074, where p is the smallest subnormal and its lower neighbour
        // is zero, up to 1023, where the upper neighbour is still finite.
        const T p = std::ldexp(T(1), e);
        out.insert(out.end(), {p, std::nextafter(p, T(0)), std::nextafter(p, std::numeric_limits<T>::infinity())});
    }
    for (int i = 1; i < 2000; ++i) out.push_back(T(i) / T(100));
    // 123456789 needs 27 bits, so as a float it becomes 123456792.
    out.insert(out.end(), {std::numeric_limits<T>::max(), std::numeric_limits<T>::min(), std::numeric_limits<T>::denorm_min(),
                           T(0.1), T(1) / T(3), T(-2.5), T(1e7), T(123456789)});
    return out;
}

TEST(FloatTextTest, ShortestTextIsTheStandardsToTheCharacter) {
    int checked = 0;
    for (double v : Samples<double, uint64_t>(7, 15000)) {
        // Hexfloat in the failure message shows the exact bits of the value, which decimal output
        // could round away.
        ASSERT_EQ(FloatText::Scientific(v), Standard(v)) << std::hexfloat << v;
        ++checked;
    }
    for (float v : Samples<float, uint32_t>(11, 15000)) {
        ASSERT_EQ(FloatText::Scientific(v), Standard(v)) << std::hexfloat << v;
        ++checked;
    }
    // Keeps the two loops from passing on a nearly empty sample.
    EXPECT_GT(checked, 30000);
    EXPECT_EQ(FloatText::Scientific(0.0), "0e+00");
    EXPECT_EQ(FloatText::Scientific(-0.0f), "-0e+00");
    EXPECT_EQ(FloatText::Scientific(1e100), "1e+100");
}

TEST(FloatTextTest, FixedPrecisionIsTheExactBinaryValueRounded) {
    std::mt19937_64 rng(3);
    for (int i = 0; i < 3000; ++i) {
        const uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        // Asks for 0 to 39 digits after the point, both fewer and more than the shortest text
        // needs.
        const int fraction = int(rng() % 40);
        char buf[128];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, fraction);
        ASSERT_EQ(FloatText::Scientific(v, fraction), std::string(buf, r.ptr)) << fraction << " " << std::hexfloat << v;
    }
    // 0.1 as stored, to the last of its digits.
    EXPECT_EQ(FloatText::Scientific(0.1, 54), "1.000000000000000055511151231257827021181583404541015625e-01");
}

TEST(FloatTextTest, ParsingTakesWholeDecimalNumbersOnlyAndReadsThemAsTheStandardDoes) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"1.25", true},     {"-0.5", true},    {".5", true},       {"5.", true},          {"12.5e-1", true},
        {"1E+07", true},    {"3e38", true},    {"1e-40", true},    {"0", true},           {"-0", true},
        {"", false},        {"-", false},      {".", false},       {"+1", false},         {" 1", false},
        {"1 ", false},      {"1e", false},     {"1e+", false},     {"0x1p3", false},      {"inf", false},
        {"nan", false},     {"1,5", false},    {"1e400", false},   {"1e-400", false},     {"--1", false},
    };
    for (const Case& c : cases) {
        double d = 7;
        const bool got = FloatText::Parse(c.text, d);
        EXPECT_EQ(got, c.ok) << c.text;
        if (!got || !c.ok) continue;
        double want = 0;
        const std::string_view s(c.text);
        std::from_chars(s.data(), s.data() + s.size(), want);
        EXPECT_EQ(d, want) << c.text;
    }
    float f = 0;
    EXPECT_FALSE(FloatText::Parse("1e39", f)) << "past the largest float";
    ASSERT_TRUE(FloatText::Parse("16777217", f));
    // 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even one, 2^24.
    EXPECT_EQ(f, 16777216.0f) << "read to the nearest float directly, not through a double";
    ASSERT_TRUE(FloatText::Parse("0.100000001490116119384765625", f));
    EXPECT_EQ(f, 0.1f);
    // Every shortest text reads back to its value.
    for (float v : Samples<float, uint32_t>(5, 5000)) {
        float back = 0;
        // Samples holds no NaN, so plain equality is enough for the round trip.
        ASSERT_TRUE(FloatText::Parse(FloatText::Scientific(v), back)) << FloatText::Scientific(v);
        ASSERT_EQ(back, v);
    }
}

}  // namespace
}  // namespace corvane::platform
