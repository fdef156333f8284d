// Fields of a request: the query and, for a URL-encoded form, the body, decoded ('+' is a blank,
// %XX a byte). A field may come several times; the handlers decide what that means.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::server {

using Params = std::multimap<std::string, std::string>;

class FormDecoder {
public:
    // Adds the fields of `encoded` ("a=1&b=2") to `out`. False (with `out` partly filled) when an
    // escape is broken ("%" not followed by two hex digits).
    static bool Decode(std::string_view encoded, Params& out);
    // One decoded component; nullopt when an escape is broken.
    static std::optional<std::string> Unescape(std::string_view s, bool plusIsBlank);
};

}  // namespace corvane::server
