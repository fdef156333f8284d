// Number-to-text: shortest round-trip floats and doubles, general format with N digits, padded integers,
// composite "{0}" formatting.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/TextFormat.h"

using namespace corvane::platform;

namespace {

// Compares the exact text produced for numbers against tables of expected strings, and backs the
// tables with random bit patterns that must read back to the same value. The tables settle the
// layout, such as when an exponent appears, and the random values settle precision across the
// whole range. Integers, padding and placeholders are checked with single calls.
struct FloatCase {
    float v;
    const char* text;
};
// Kept apart from the float table because the type decides the text: 12.34 as a float prints as
// 12.34, but widened to double it needs many more digits.
struct DoubleCase {
    double v;
    const char* text;
};

TEST(TextFormatTest, FloatShortestText) {
    const float inf = std::numeric_limits<float>::infinity();
    // The rows mark where the layout changes: 0.0001 stays plain and 0.00001 becomes 1E-05;
    // 1234567 stays plain and 1e7 becomes 1E+07. The exponent carries a sign and at least two
    // digits.
    const FloatCase cases[] = {
        {1.0f, "1"},
        {0.5f, "0.5"},
        {12.34f, "12.34"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},  // needs 8 digits, so stays plain
        {1e7f, "1E+07"},
        {1.5e10f, "1.5E+10"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000123f, "0.000123"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.v), c.text) << "value " << double(c.v);
}

TEST(TextFormatTest, DoubleShortestText) {
    // Doubles stay plain for longer: 1e14 is written out and 1e15 turns to an exponent. 0.1 + 0.2
    // needs 17 digits because 0.3 would read back as a different double.
    const DoubleCase cases[] = {
        {5.0, "5"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {12.345, "12.345"},
        {-1e-7, "-1E-07"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1e300, "1E+300"},
        {5e-324, "5E-324"},
        {double(0.5f), "0.5"},
        {double(12.34f), "12.34000015258789"},  // a float widened keeps its binary value
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.v), c.text) << "value " << c.v;
}

TEST(TextFormatTest, ShortestTextReadsBackToTheSameValue) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 gen(99);
    // Drawing bits instead of values spreads the samples over all exponents and both signs; a
    // uniform range of values would hardly touch the small ones.
    std::uniform_int_distribution<uint32_t> bits32;
    std::uniform_int_distribution<uint64_t> bits64;
    for (int i = 0; i < 20000; ++i) {
        uint32_t b = bits32(gen);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // NaN never equals itself, so it cannot pass the comparison. Skipping here also skips the
        // double of this round.
        if (!std::isfinite(f)) continue;
        const std::string t = ToString(f);
        // Read with strtof, since going through strtod and narrowing would round twice. ASSERT
        // stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(std::strtof(t.c_str(), nullptr), f) << t;
        uint64_t b2 = bits64(gen);
        double d;
        std::memcpy(&d, &b2, sizeof d);
        if (!std::isfinite(d)) continue;
        const std::string t2 = ToString(d);
        ASSERT_EQ(std::strtod(t2.c_str(), nullptr), d) << t2;
    }
}

TEST(TextFormatTest, GeneralFormatWithDigits) {
    struct Case {
        double v;
        // Picks the overload. Floats are stored widened in v, which is exact, so casting back
        // returns the same float.
        bool isFloat;
        int digits;
        const char* text;
    };
    // Digits count significant figures and trailing zeros are dropped: 0.1 + 0.2 at 15 digits
    // rounds to 0.300000000000000 and prints 0.3. The tie rows use 2.5 and 0.125 because binary
    // holds them exactly.
    const Case cases[] = {
        {double(0.1f * 100.0f), true, 7, "10"},  // 10.0000001... shown as a caption would
        {double(10.000001f), true, 7, "10"},
        {double(0.5f), true, 7, "0.5"},
        {double(12.34f), true, 7, "12.34"},
        {double(123456789.0f), true, 7, "1.234568E+08"},
        {double(1234567.0f), true, 7, "1234567"},
        {double(0.00001f), true, 7, "1E-05"},
        {99999995.0, false, 7, "1E+08"},  // rounding carries into a new digit
        {2.5, false, 1, "3"},             // ties go away from zero
        {0.125, false, 2, "0.13"},
        {-0.125, false, 2, "-0.13"},
        {1.0 / 3.0, false, 15, "0.333333333333333"},
        {0.1 + 0.2, false, 15, "0.3"},
        {35.0, false, 15, "35"},
    };
    for (const auto& c : cases) {
        const std::string got = c.isFloat ? FormatGeneral(float(c.v), c.digits) : FormatGeneral(c.v, c.digits);
        EXPECT_EQ(got, c.text) << "value " << c.v << " digits " << c.digits;
    }
}

TEST(TextFormatTest, IntegersAndPadding) {
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-42), "-42");
    // The magnitude of INT_MIN does not fit in an int, so simply negating it first would overflow.
    // LLONG_MIN below is the same case for the widest type.
    EXPECT_EQ(ToString(INT_MIN), "-2147483648");
    EXPECT_EQ(ToString(132400000000000000LL), "132400000000000000");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToStringD(7, 2), "07");
    EXPECT_EQ(ToStringD(0, 2), "00");
    EXPECT_EQ(ToStringD(125, 2), "125");
    // The width counts digits without the sign, and is a minimum: 125 at width 2 keeps all three.
    EXPECT_EQ(ToStringD(-5, 3), "-005");
    EXPECT_EQ(ToStringD(LLONG_MIN, 1), "-9223372036854775808");
}

TEST(TextFormatTest, CompositeFormat) {
    EXPECT_EQ(Format("code: {0} error Message: {1}", 1030, "limit"), "code: 1030 error Message: limit");
    EXPECT_EQ(Format("login success:{0}", std::string("u-1")), "login success:u-1");
    // An index may be used more than once, and numbers take their shortest text, so 5.0 gives 5.
    EXPECT_EQ(Format("{0}/{0} {1}", 0.5f, 5.0), "0.5/0.5 5");
    EXPECT_EQ(Format("{{0}} {0}", 'x'), "{0} x");
    EXPECT_EQ(Format("{1} {x} {", 1), "{1} {x} {");  // no such argument: kept as written
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
}

}  // namespace
