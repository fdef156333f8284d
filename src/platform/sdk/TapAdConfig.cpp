/*
 * Checks the account fields in a fixed order and reports just the first fault, so the caller gets
 * one message or an empty string.
 */
#include "platform/sdk/TapAdConfig.h"

#include <algorithm>
#include <cctype>

namespace corvane::platform {

namespace {
bool AllOf(const std::string& s, int (*pred)(int)) {
    // The unsigned char parameter keeps bytes above 127 from reaching the ctype functions as
    // negative ints, which would be undefined behaviour.
    return std::all_of(s.begin(), s.end(), [pred](unsigned char c) { return pred(c) != 0; });
}
int IsLowerAlnum(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'z'); }
}  // namespace

std::string TapAdConfig::Problem() const {
    if (MediaId < 1000000 || MediaId > 9999999) return "media ID must be a 7-digit number";
    if (MediaName.empty()) return "media name is empty";
    if (MediaKey.size() != 64 || !AllOf(MediaKey, [](int c) { return std::isalnum(c); }))
        return "media key must be 64 ASCII letters or digits";
    if (MediaVersion.empty()) return "media version is empty";
    if (TapClientId.size() != 18 || !AllOf(TapClientId, IsLowerAlnum))
        return "client ID must be 18 lowercase ASCII letters or digits";
    return {};
}

}  // namespace corvane::platform
