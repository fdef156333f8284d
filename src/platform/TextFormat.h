// Number-to-text helpers for captions, log lines and saves, in the invariant culture.
//
//   ToString(1.0f) == "1"   ToString(0.5f) == "0.5"   ToString(12.34f) == "12.34"   ToString(5.0) == "5"
//   FormatGeneral(10.000001f, 7) == "10"     ToStringD(7, 2) == "07"
//   Format("code: {0} error Message: {1}", 1030, "limit") == "code: 1030 error Message: limit"
//
// Floating-point text follows the invariant "general" layout: plain digits while the decimal exponent
// is within the precision, otherwise scientific with a signed two-digit exponent ("1E+07", "1E-05").
// ToString gives the shortest text that reads back to the same value (precision 7 for float,
// 15 for double, widened when the shortest form needs more digits).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace corvane::platform {

std::string ToString(int v);
std::string ToString(long v);
std::string ToString(long long v);
std::string ToString(unsigned v);
std::string ToString(unsigned long v);
std::string ToString(unsigned long long v);
std::string ToString(float v);   // shortest round-trip text
std::string ToString(double v);  // shortest round-trip text
std::string ToString(bool v);    // "True" / "False"

// At most `digits` significant digits (1..17), rounded to nearest, trailing zeros dropped.
std::string FormatGeneral(float v, int digits = 7);
std::string FormatGeneral(double v, int digits = 15);

// An integer with at least `minDigits` digits, zero-padded after the sign: ToStringD(-5, 3) == "-005".
std::string ToStringD(long long v, int minDigits);

namespace textformat_detail {
inline std::string Arg(const std::string& s) { return s; }
inline std::string Arg(std::string_view s) { return std::string(s); }
inline std::string Arg(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string Arg(char c) { return std::string(1, c); }
template <class T>
    requires std::is_arithmetic_v<T>
std::string Arg(T v) {
    return ToString(v);
}
std::string Compose(std::string_view pattern, const std::string* args, size_t count);
}  // namespace textformat_detail

// Composite formatting: "{0}", "{1}", ... are replaced by the arguments' text; "{{" and "}}" are
// literal braces. A placeholder without a matching argument is kept as written.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::string texts[] = {std::string(), textformat_detail::Arg(args)...};
    return textformat_detail::Compose(pattern, texts + 1, sizeof...(Args));
}

}  // namespace corvane::platform
