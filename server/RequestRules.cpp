/*
 * Checks request values before they are used: text, picture addresses, bounded integers and save
 * documents. The Check functions return an empty string for an accepted value and otherwise a
 * reason that names the field, while the functions beneath them answer yes or no. Text passes
 * through one strict UTF-8 decoder, which the address check also uses before it splits a URL into
 * scheme, port and host. Nothing here keeps state, so calls may run on several threads at once.
 */
#include "server/RequestRules.h"

#include <nlohmann/json.hpp>

namespace corvane::server {

// Accepts well-formed UTF-8 without control characters; tabs and line breaks are refused too, and
// an empty string passes.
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
        // Lead bytes 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only
        // values past the Unicode range. A continuation byte in lead position also ends in the
        // refusal below.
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
            // Each continuation byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac, the
            // euro sign.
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

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A domain name of letters, digits and hyphens whose last label is alphabetic (no top-level domain is
// numeric): this rules out every way of writing an address literal ("127.1", "2130706433",
// "0x7f.0.0.1", "[::1]"), since those all end in digits or brackets.
bool IsDomainName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    // One trailing dot is the legal absolute form of a name. A second one leaves an empty label,
    // which the loop refuses.
    if (host.back() == '.') host.remove_suffix(1);
    size_t start = 0;
    std::string_view last;
    // The <= lets the loop reach the empty label after a final dot; with < it would go unnoticed.
    while (start <= host.size()) {
        const size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
        last = label;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (!IsAlpha(last.front())) return false;
    for (char c : last)
        if (IsDigit(c)) return false;
    std::string lower;
    // Setting bit 0x20 lowercases letters and leaves a hyphen unchanged. Only the last label is
    // compared, so "printer.local" is refused as well.
    for (char c : last) lower.push_back(char(c | 0x20));
    return lower != "localhost" && lower != "local" && lower != "internal";
}

}  // namespace

// An empty address is accepted and means no further check. Otherwise the scheme must be written in
// lower case, as the prefix comparison is exact.
bool IsHeadAddress(std::string_view s, bool allowHttp) {
    if (s.empty()) return true;
    // IsPlainText permits spaces, so they are refused separately here.
    for (char ch : s)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
    if (!IsPlainText(s)) return false;
    std::string_view rest;
    if (s.starts_with("https://")) rest = s.substr(8);
    else if (allowHttp && s.starts_with("http://")) rest = s.substr(7);
    else return false;
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos || authority.find('\\') != std::string_view::npos) return false;
    if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // Five digits at most keep value far from int overflow before the range check.
        if (port.empty() || port.size() > 5) return false;
        int value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
        authority = authority.substr(0, colon);
    }
    // A test setting may allow loopback hosts over plain http (the tests' own image servers).
    if (allowHttp && s.starts_with("http://") && (authority == "127.0.0.1" || authority == "localhost")) return true;
    return IsDomainName(authority);
}

// Takes digits only, so a sign or a space gives nullopt, while leading zeros pass: "007" is 7. Ten
// digits fit easily in 64 bits, and the range is checked before narrowing to int.
std::optional<int> ParseBoundedInt(std::string_view s, int lo, int hi) {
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
    // The limit counts bytes, not characters, and is tested before the text is decoded.
    if (value.size() > maxBytes) return std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes";
    if (!IsPlainText(value)) return std::string(what) + " is not plain UTF-8 text";
    return {};
}

std::string CheckHead(std::string_view value, bool allowHttp) {
    if (value.size() > Limits::kHead) return "head is longer than " + std::to_string(Limits::kHead) + " bytes";
    if (!IsHeadAddress(value, allowHttp)) return "head is not an https address on a public host name";
    return {};
}

std::string CheckSaveData(std::string_view value) {
    if (value.empty()) return "data is empty";
    if (value.size() > Limits::kSaveData) return "data is longer than " + std::to_string(Limits::kSaveData) + " bytes";
    // The JSON reader takes a NUL for the end of its input; the save reader refuses one.
    if (value.find('\0') != std::string_view::npos) return "data holds a NUL byte";
    // With exceptions off, bad JSON comes back as a discarded value. The parsed document serves
    // only this check, and arrays or bare values are refused even though they are valid JSON.
    const auto doc = nlohmann::json::parse(value.begin(), value.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return "data is not a JSON object";
    return {};
}

}  // namespace corvane::server
