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
    static constexpr size_t kSaveData = 512 * 1024;
    static constexpr size_t kBody = 1024 * 1024;  // whole request bodies; larger ones get 413
    static constexpr int kMaxRows = 100;
    static constexpr int kMaxBegin = 1000000;
};

// Well-formed UTF-8 without control characters (tabs and line breaks included).
bool IsPlainText(std::string_view s);
// "", or an http(s) address without blanks or control characters.
bool IsHeadAddress(std::string_view s);
// A decimal number of at most 10 digits within [lo, hi].
std::optional<int> ParseBoundedInt(std::string_view s, int lo, int hi);

// Checks of the named fields; `what` names the field in the reason.
std::string CheckText(std::string_view what, std::string_view value, size_t maxBytes, bool required);
std::string CheckHead(std::string_view value);
// A save record: a JSON object of at most kSaveData bytes.
std::string CheckSaveData(std::string_view value);

}  // namespace corvane::server
