/*
 * Converts between colours and HTML-style text. Parsing takes either '#' with hex digits or a
 * colour name, and both routes meet in a packed 32-bit value that FromBytes turns into floats.
 * Writing goes through Hex, which gives uppercase digits without the '#', so callers add it before
 * parsing the text again.
 */
#include "platform/ui/ColorUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane::platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Red sits in the highest byte and alpha in the lowest, the order in which hex text is read.
Color FromBytes(uint32_t rgba) {
    return {float((rgba >> 24) & 0xff) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f,
            float((rgba >> 8) & 0xff) / 255.0f, float(rgba & 0xff) / 255.0f};
}

struct Named {
    const char* name;
    uint32_t rgba;
};
// Names must be lowercase here, because EqualsIgnoreCase lowers just the caller's text.
constexpr Named kNames[] = {
    {"red", 0xff0000ff},    {"cyan", 0x00ffffff},  {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff}, {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"black", 0x000000ff},  {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},  {"maroon", 0x800000ff},
    {"green", 0x008000ff},  {"olive", 0x808000ff},  {"navy", 0x000080ff},    {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff},
};

bool EqualsIgnoreCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    // Both must end together, or "dark" would match "darkblue".
    return i == a.size() && !b[i];
}

bool ParseHex(std::string_view h, uint32_t& rgba) {
    const size_t n = h.size();
    // At most eight digits get through, so the value fits in 32 bits.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    uint32_t v = 0;
    for (char c : h) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    // "f80" is read as 0xf80 and widened to 0xff8800; the missing alpha is then filled in as ff.
    if (n <= 4) {  // each digit stands for two
        uint32_t wide = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t d = (v >> (4 * (n - 1 - i))) & 0xf;
            wide = (wide << 8) | (d << 4) | d;
        }
        v = wide;
    }
    rgba = (n == 3 || n == 6) ? (v << 8) | 0xff : v;
    return true;
}

std::string Hex(const Color& c, bool alpha) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    const float parts[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < (alpha ? 4 : 3); ++i) {
        // Clamping keeps each part within two digits, and rounding makes 0.5 (127.5) come out as
        // 128, "80".
        int b = int(std::lround(std::clamp(parts[i], 0.0f, 1.0f) * 255.0f));
        out += kDigits[b >> 4];
        out += kDigits[b & 0xf];
    }
    return out;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    uint32_t rgba = 0;
    bool ok = false;
    if (!text.empty() && text[0] == '#') {
        ok = ParseHex(text.substr(1), rgba);
    } else {
        for (const Named& n : kNames)
            if (EqualsIgnoreCase(text, n.name)) {
                rgba = n.rgba;
                ok = true;
                break;
            }
    }
    // A failed parse also overwrites out, with the clear colour, so a default stored there
    // beforehand is lost.
    out = ok ? FromBytes(rgba) : Color::clear();
    return ok;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& c) { return Hex(c, false); }
std::string ColorUtility::ToHtmlStringRGBA(const Color& c) { return Hex(c, true); }

}  // namespace corvane::platform
