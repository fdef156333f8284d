/*
 * Keeps a token bucket per key under one mutex, topping it up from the elapsed time at each call
 * instead of with a timer.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace corvane::server {

bool RateLimiter::Take(const std::string& key, int64_t nowMs, int& retryAfterSeconds) {
    retryAfterSeconds = 0;
    if (perMinute_ <= 0) return true;
    const double perMs = perMinute_ / 60000.0;
    std::lock_guard<std::mutex> lock(mu_);
    if (buckets_.size() > 100000) {
        // Buckets that have refilled completely carry no information.
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = (it->second.tokens + double(nowMs - it->second.lastMs) * perMs >= perMinute_) ? buckets_.erase(it)
                                                                                               : std::next(it);
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{double(perMinute_), nowMs});
    Bucket& b = it->second;
    if (!fresh) {
        // A timestamp older than the last one adds nothing and does not move lastMs back, so no
        // interval is credited twice.
        b.tokens = std::min(double(perMinute_), b.tokens + double(std::max<int64_t>(0, nowMs - b.lastMs)) * perMs);
        b.lastMs = std::max(b.lastMs, nowMs);
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    // At 30 per minute perMs is 0.0005; with 0.25 tokens left, 0.75 takes 1500 ms, rounded up to 2
    // seconds.
    retryAfterSeconds = std::max(1, int(std::ceil((1 - b.tokens) / perMs / 1000.0)));
    return false;
}

}  // namespace corvane::server
