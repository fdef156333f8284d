/*
 * Splits URL-encoded text into fields and decodes each name and value. Decode cuts at '&' and '='
 * first and calls Unescape on the pieces afterwards, so an escaped separator stays part of its
 * field. A broken escape ends the decoding, while fields added before it remain in the output.
 */
#include "server/FormDecoder.h"

namespace corvane::server {

namespace {

// -1 marks a character that is not a hex digit; Unescape relies on it being negative.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> FormDecoder::Unescape(std::string_view s, bool plusIsBlank) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '%') {
            // A '%' too close to the end takes the same -1 path as a wrong digit, so nothing past
            // the text is read.
            const int hi = i + 1 < s.size() ? Hex(s[i + 1]) : -1;
            const int lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The loop's own increment then steps over
            // the '%' and the next line over the two digits.
            out.push_back(char(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool FormDecoder::Decode(std::string_view encoded, Params& out) {
    while (!encoded.empty()) {
        const size_t amp = encoded.find('&');
        const std::string_view field = encoded.substr(0, amp);
        encoded = amp == std::string_view::npos ? std::string_view() : encoded.substr(amp + 1);
        // Empty pieces, as in "a=1&&b=2" or after a trailing '&', are skipped and not treated as
        // errors.
        if (field.empty()) continue;
        const size_t eq = field.find('=');
        auto key = Unescape(field.substr(0, eq), true);
        // A name without '=' gets an empty value. Only the first '=' separates, so "a=b=c" is a
        // with the value "b=c".
        auto value = eq == std::string_view::npos ? std::optional<std::string>("") : Unescape(field.substr(eq + 1), true);
        if (!key || !value) return false;
        // A multimap keeps repeated names, which lets a handler notice conflicting values.
        out.emplace(std::move(*key), std::move(*value));
    }
    return true;
}

}  // namespace corvane::server
