#include "platform/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvane::platform {

namespace {

// "[-]d.ddde+XX" with exactly `fraction` digits after the point; the C library rounds exactly.
std::string Printed(double v, int fraction) {
    char buf[1024];
    const int n = std::snprintf(buf, sizeof buf, "%.*e", fraction, v);
    if (n > 0 && size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    std::string big(size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*e", fraction, v);
    big.resize(size_t(n));
    return big;
}

// The neighbour of printed scientific text one unit away in its last digit ("1.99e+00" -> "2.00e+00").
std::string Step(const std::string& sci, int direction) {
    std::string s = sci;
    const size_t e = s.find('e');
    const bool negative = s[0] == '-';
    const size_t first = negative ? 1 : 0;
    std::string digits;
    for (size_t i = first; i < e; ++i)
        if (s[i] != '.') digits.push_back(s[i]);
    int exponent = std::atoi(s.c_str() + e + 1);
    int i = int(digits.size()) - 1;
    if (direction > 0) {
        for (; i >= 0 && digits[size_t(i)] == '9'; --i) digits[size_t(i)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[size_t(i)];
        }
    } else {
        for (; i >= 0 && digits[size_t(i)] == '0'; --i) digits[size_t(i)] = '9';
        if (i < 0) return {};
        --digits[size_t(i)];
        if (digits[0] == '0') {
            // 1.00e+05 - 1 unit = 9.99e+04 with one digit fewer in front: keep the length with a 9.
            digits.erase(digits.begin());
            digits.push_back('9');
            --exponent;
        }
    }
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += '.' + digits.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + eb;
}

template <class T>
T Read(const std::string& s) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(s.c_str(), nullptr);
    else return std::strtod(s.c_str(), nullptr);
}

template <class T>
std::string Shortest(T v, int maxDigits) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
    if (v == 0) return std::signbit(v) ? "-0e+00" : "0e+00";
    for (int digits = 1; digits < maxDigits; ++digits) {
        const std::string nearest = Printed(double(v), digits - 1);
        if (Read<T>(nearest) == v) return nearest;
        // Next to a power of two the interval that reads back is lopsided: the nearest text of this
        // length may fall just outside on the narrow side while its neighbour on the wide side is in.
        for (int dir : {1, -1}) {
            const std::string other = Step(nearest, dir);
            if (!other.empty() && Read<T>(other) == v) return other;
        }
    }
    return Printed(double(v), maxDigits - 1);
}

}  // namespace

std::string FloatText::Scientific(double v) { return Shortest(v, 17); }
std::string FloatText::Scientific(float v) { return Shortest(v, 9); }
std::string FloatText::Scientific(double v, int fraction) { return Printed(v, fraction < 0 ? 0 : fraction); }

template <class T>
static bool ParseAs(std::string_view text, T& out) {
    // Check the form first: the C reader would also take blanks, '+', hexadecimal and spelt-out
    // infinities, and reads the locale's decimal point.
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    size_t mantissa = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++mantissa;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++mantissa;
    }
    if (mantissa == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exp = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++exp;
        if (exp == 0) return false;
    }
    if (i != n) return false;
    const std::string s(text);
    errno = 0;
    const T v = Read<T>(s);
    // Out of range: infinity, or a value that underflowed past the smallest subnormal to zero.
    if (std::isinf(v)) return false;
    if (errno == ERANGE && v == 0) return false;
    out = v;
    return true;
}

bool FloatText::Parse(std::string_view text, double& out) { return ParseAs(text, out); }
bool FloatText::Parse(std::string_view text, float& out) { return ParseAs(text, out); }

}  // namespace corvane::platform
