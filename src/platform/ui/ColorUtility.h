// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a few colour names.
#pragma once
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace corvane::platform {

class ColorUtility {
public:
    // Hex forms start with '#' (digits in either case; a short form doubles each digit; alpha defaults
    // to opaque). Anything else is looked up as a name, in any case: red, cyan, blue, darkblue,
    // lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown, maroon,
    // green, olive, navy, teal, aqua, magenta. On failure returns false and sets `out` to (0, 0, 0, 0).
    static bool TryParseHtmlString(std::string_view text, Color& out);
    // "RRGGBB" / "RRGGBBAA", upper case, no '#'; components are clamped and rounded to bytes.
    static std::string ToHtmlStringRGB(const Color& c);
    static std::string ToHtmlStringRGBA(const Color& c);
};

}  // namespace corvane::platform
