// The form every request field must have, checked before anything reaches the storage. Each check
// returns an empty string when the value is acceptable, else a short reason for the 400 reply.
// Pure functions, so the fuzz target and the tests call them directly.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::server {

struct Limits {
    static constexpr size_t kOpenid = 128;
    static constexpr size_t kPid = 64;
    static constexpr size_t kUname = 64;
    static constexpr size_t kPlatform = 32;
    static constexpr size_t kName = 96;
    static constexpr size_t kHead = 512;
    static constexpr size_t kSecret = 128;
    static constexpr size_t kProof = 100;
    static constexpr size_t kSaveData = 512 * 1024;
    // Whole request bodies; larger ones get 413. Room for the largest save URL-encoded (each byte
    // may take three) and the other fields.
    static constexpr size_t kBody = 3 * kSaveData + 64 * 1024;
    static constexpr int kMaxRows = 100;
    static constexpr int kMaxBegin = 1000000;
};

// Well-formed UTF-8 without control characters (tabs and line breaks included).
bool IsPlainText(std::string_view s);
// "", or an https address (http too with `allowHttp`, a test setting) without blanks or control
// characters whose host is a domain name: never an address literal in any notation (so no loopback,
// private, link-local or unspecified address), never "localhost", never user information.
bool IsHeadAddress(std::string_view s, bool allowHttp);
// A decimal number of at most 10 digits within [lo, hi].
std::optional<int> ParseBoundedInt(std::string_view s, int lo, int hi);

// Checks of the named fields; `what` names the field in the reason.
std::string CheckText(std::string_view what, std::string_view value, size_t maxBytes, bool required);
std::string CheckHead(std::string_view value, bool allowHttp);
// A save record: one JSON object of at most kSaveData bytes, with no NUL and nothing after it.
std::string CheckSaveData(std::string_view value);

}  // namespace corvane::server
