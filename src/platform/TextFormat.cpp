/*
 * Turns numbers into text and fills numbered placeholders in patterns. A finite non-zero floating
 * value is first written in scientific form, then split into a Decimal of bare digits plus a
 * scale, and last laid out in fixed or E notation. The shortest and the fixed-precision paths
 * differ only in how they obtain the digits and in the limit up to which fixed notation is used.
 * Zero, infinities and NaN leave before that, since a Decimal cannot hold them.
 */
#include "platform/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/FloatText.h"

namespace corvane::platform {

namespace {

// A finite non-zero magnitude as significant digits d1d2d3... and a scale: value = 0.d1d2d3... x 10^scale.
struct Decimal {
    std::string digits;
    int scale = 0;
};

// Splits shortest scientific text "d.ddde+XX" (sign already removed) into a Decimal.
Decimal FromScientific(std::string_view sci) {
    Decimal d;
    const size_t e = sci.find('e');
    for (size_t i = 0; i < e; ++i)
        if (sci[i] != '.') d.digits.push_back(sci[i]);
    int exp = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over; otherwise parsing
    // would fail and exp would stay 0.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp);
    // The text has one digit before the point and a Decimal has none, hence the extra one: 1.5e+02
    // becomes digits 15 with scale 3, that is 0.15 x 10^3.
    d.scale = exp + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// A float is narrowed back before printing, because the shortest text of the widened double shows
// more digits: 0.1f would come out as 0.10000000149011612.
Decimal Shortest(double mag, bool isFloat) {
    return FromScientific(isFloat ? FloatText::Scientific(float(mag)) : FloatText::Scientific(mag));
}

// Rounds to `digits` significant digits, half away from zero, using the exact binary value (a double has
// at most 767 significant decimal digits, so this expansion is exact and ties are seen as ties).
Decimal Rounded(double mag, int digits) {
    static constexpr int kExact = 780;
    Decimal exact = FromScientific(FloatText::Scientific(mag, kExact));
    if (int(exact.digits.size()) <= digits) return exact;
    // The first dropped digit decides alone: with a 5 there the rest is at least half, whatever
    // follows. 2.5 to one digit gives 3.
    const bool up = exact.digits[size_t(digits)] >= '5';
    exact.digits.resize(size_t(digits));
    if (up) {
        int i = digits - 1;
        for (; i >= 0; --i) {
            if (exact.digits[size_t(i)] == '9') {
                exact.digits[size_t(i)] = '0';
            } else {
                ++exact.digits[size_t(i)];
                break;
            }
        }
        // The carry ran off the front, so all kept digits were 9 and are now 0. For 9.99 to two
        // digits, 00 becomes 10 and the scale goes from 1 to 2, which reads as 10.
        if (i < 0) {
            exact.digits.insert(exact.digits.begin(), '1');
            exact.digits.pop_back();
            ++exact.scale;
        }
    }
    while (exact.digits.size() > 1 && exact.digits.back() == '0') exact.digits.pop_back();
    return exact;
}

// The invariant "general" layout: fixed while -3 <= scale <= maxDigits, else d.dddE+XX.
std::string Layout(bool negative, const Decimal& d, int maxDigits) {
    std::string out;
    if (negative) out.push_back('-');
    const std::string& s = d.digits;
    // 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes 1E-05. With a
    // limit of 7, 1234567 (scale 7) is written out and 10000000 (scale 8) becomes 1E+07.
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(s[0]);
        if (s.size() > 1) {
            out.push_back('.');
            out.append(s, 1);
        }
        const int exp = d.scale - 1;
        out.push_back('E');
        out.push_back(exp < 0 ? '-' : '+');
        const int a = std::abs(exp);
        if (a < 10) out.push_back('0');
        out += std::to_string(a);
    } else if (d.scale <= 0) {
        out += "0.";
        out.append(size_t(-d.scale), '0');
        out += s;
    } else if (int(s.size()) <= d.scale) {
        // The digits end at or before the point, so zeros fill the gap: digits 12 with scale 4
        // give 1200.
        out += s;
        out.append(size_t(d.scale) - s.size(), '0');
    } else {
        out.append(s, 0, size_t(d.scale));
        out.push_back('.');
        out.append(s, size_t(d.scale));
    }
    return out;
}

std::string Special(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return std::signbit(v) ? "-0" : "0";
}

std::string FormatFloating(double v, bool isFloat, int precision, bool shortest) {
    if (!std::isfinite(v) || v == 0) return Special(v);
    const bool negative = std::signbit(v);
    const double mag = std::fabs(v);
    if (shortest) {
        Decimal d = Shortest(mag, isFloat);
        // The limit grows with the digit count, so the float 16777216, which needs eight digits,
        // is written out in full although its precision is 7.
        return Layout(negative, d, std::max(int(d.digits.size()), precision));
    }
    precision = std::clamp(precision, 1, 17);
    return Layout(negative, Rounded(mag, precision), precision);
}

}  // namespace

std::string ToString(int v) { return std::to_string(v); }
std::string ToString(long v) { return std::to_string(v); }
std::string ToString(long long v) { return std::to_string(v); }
std::string ToString(unsigned v) { return std::to_string(v); }
std::string ToString(unsigned long v) { return std::to_string(v); }
std::string ToString(unsigned long long v) { return std::to_string(v); }
std::string ToString(float v) { return FormatFloating(v, true, 7, true); }
std::string ToString(double v) { return FormatFloating(v, false, 15, true); }
std::string ToString(bool v) { return v ? "True" : "False"; }

std::string FormatGeneral(float v, int digits) { return FormatFloating(v, true, digits, false); }
std::string FormatGeneral(double v, int digits) { return FormatFloating(v, false, digits, false); }

std::string ToStringD(long long v, int minDigits) {
    // Work in unsigned so the most negative value has a magnitude too.
    const bool negative = v < 0;
    unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(mag);
    if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

namespace textformat_detail {

// Works in one pass and never rescans inserted text, so braces inside an argument come out
// unchanged. Doubled braces are tested before placeholders, which makes {{0}} print {0}.
std::string Compose(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out.push_back('}');
            ++i;
        } else if (c == '{') {
            const size_t close = pattern.find('}', i + 1);
            size_t index = 0;
            const char* first = pattern.data() + i + 1;
            const char* last = close == std::string_view::npos ? first : pattern.data() + close;
            auto [ptr, ec] = std::from_chars(first, last, index);
            // Everything between the braces must parse as an index below count. For {}, {x} or
            // {0,5} only the opening brace is copied here, and the loop then goes on through the
            // following characters as ordinary pattern text.
            if (close != std::string_view::npos && last > first && ec == std::errc() && ptr == last && index < count) {
                out += args[index];
                i = close;
            } else {
                out.push_back(c);
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace textformat_detail

}  // namespace corvane::platform
