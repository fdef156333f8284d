/*
 * Checks a request field by field and returns the first fault; a default-constructed one fails on
 * SpaceId.
 */
#include "platform/sdk/TapAdRequest.h"

namespace corvane::platform {

std::string TapAdRequest::Problem() const {
    if (SpaceId < 1000000 || SpaceId > 9999999) return "space ID must be a 7-digit number";
    if (RewardName.empty()) return "reward name is empty";
    if (RewardAmount < 1) return "reward amount must be at least 1";
    return {};
}

}  // namespace corvane::platform
