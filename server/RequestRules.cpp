/*
 * Decides whether request fields are acceptable, without keeping any state. The Check functions
 * return an empty string for a good value and otherwise a reason that names the field. They test
 * the length first, so the costlier text scan or JSON parse runs only on input within its limit.
 */
#include "server/RequestRules.h"

#include <nlohmann/json.hpp>

namespace corvane::server {

// Decodes UTF-8 by hand, rejecting control characters, tab and newline included; an empty string
// passes. The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9, which is accepted, while C2 85 gives
// 0x85 and is refused.
bool IsPlainText(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        // C0 and C1 are left out because they could only start overlong forms.
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + size_t(extra) >= s.size()) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not text.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        if (cp >= 0x80 && cp < 0xa0) return false;  // C1 controls
        i += size_t(extra) + 1;
    }
    return true;
}

bool IsHeadAddress(std::string_view s) {
    if (s.empty()) return true;
    if (!(s.starts_with("http://") || s.starts_with("https://"))) return false;
    // Refuses spaces too, which IsPlainText would let through.
    for (char ch : s)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
    return IsPlainText(s);
}

std::optional<int> ParseBoundedInt(std::string_view s, int lo, int hi) {
    // Ten digits at most keep the sum far inside int64_t, so the range test comes before narrowing
    // to int. Signs are refused, and leading zeros pass: "007" gives 7.
    if (s.empty() || s.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return int(v);
}

std::string CheckText(std::string_view what, std::string_view value, size_t maxBytes, bool required) {
    if (required && value.empty()) return std::string(what) + " is empty";
    if (value.size() > maxBytes) return std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes";
    if (!IsPlainText(value)) return std::string(what) + " is not plain UTF-8 text";
    return {};
}

std::string CheckHead(std::string_view value) {
    if (value.size() > Limits::kHead) return "head is longer than " + std::to_string(Limits::kHead) + " bytes";
    if (!IsHeadAddress(value)) return "head is not an http(s) address";
    return {};
}

std::string CheckSaveData(std::string_view value) {
    if (value.empty()) return "data is empty";
    if (value.size() > Limits::kSaveData) return "data is longer than " + std::to_string(Limits::kSaveData) + " bytes";
    // With exceptions off, malformed input comes back as a discarded value instead of a throw.
    // Arrays and bare values parse but are refused as well.
    const auto doc = nlohmann::json::parse(value.begin(), value.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return "data is not a JSON object";
    return {};
}

}  // namespace corvane::server
