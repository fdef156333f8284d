// One rewarded-video request: the ad slot, and the reward the video pays (name and amount).
#pragma once
#include <cstdint>
#include <string>

namespace corvane::platform {

struct TapAdRequest {
    int64_t SpaceId = 0;      // the ad slot: 7 decimal digits
    std::string RewardName;   // given back with the reward once it is verified
    int RewardAmount = 1;

    // Empty when the request is usable; otherwise what is wrong with it.
    std::string Problem() const;
};

}  // namespace corvane::platform
