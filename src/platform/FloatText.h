// Floating-point numbers to text and back without the standard library's character conversions (the
// browser build's library lacks them for floating point): the C library's correctly rounded
// printf and strtod do the exact work, and these pick the digits.
//
//   FloatText::Scientific(0.1f) == "1e-01"        FloatText::Scientific(1e21) == "1e+21"
//   FloatText::Scientific(2.0 / 3, 20) == "6.66666666666666629659e-01"
//   FloatText::Parse("12.5e-1", d) -> true, d == 1.25
//
// Scientific(v) is the shortest text that reads back to exactly v (ties to the nearer of two
// equally short candidates), laid out as "[-]d[.ddd]e(+|-)XX" with at least two exponent digits.
#pragma once
#include <string>
#include <string_view>

namespace corvane::platform {

class FloatText {
public:
    // Shortest round-trip text, scientific. Finite values only ("inf" / "nan" otherwise).
    static std::string Scientific(double v);
    static std::string Scientific(float v);
    // Exactly `fraction` digits after the point, correctly rounded from the binary value.
    static std::string Scientific(double v, int fraction);

    // A whole decimal number: [-]digits[.digits][(e|E)[+|-]digits] (or ".5", "5."), nothing around it,
    // no '+', no hexadecimal, no infinities or NaN spelt out. The nearest value to the text; false
    // for anything else, and for text out of range.
    static bool Parse(std::string_view text, double& out);
    static bool Parse(std::string_view text, float& out);
};

}  // namespace corvane::platform
