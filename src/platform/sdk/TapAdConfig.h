// The rewarded-video SDK's account configuration, and the checks the SDK makes on it before it starts.
#pragma once
#include <cstdint>
#include <string>

namespace corvane::platform {

struct TapAdConfig {
    int64_t MediaId = 0;        // the ad account: 7 decimal digits
    std::string MediaName;      // the game's title
    std::string MediaKey;       // 64 ASCII letters and digits
    std::string MediaVersion;   // "1"
    std::string TapClientId;    // 18 lowercase ASCII letters and digits
    bool EnableDebugLog = false;

    // Empty when the configuration is usable; otherwise what is wrong with it, naming the field.
    std::string Problem() const;
};

}  // namespace corvane::platform
