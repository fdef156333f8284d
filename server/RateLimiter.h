// Writes per player: a bucket of `perMinute` writes that refills evenly over a minute. Kept in this
// process's memory (each process of a shared database counts its own); idle full buckets are dropped
// so the table stays small.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace corvane::server {

class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Takes one write for `key` at `nowMs`. False when the bucket is empty; then `retryAfterSeconds`
    // says when the next write is allowed. A limit of 0 or below allows everything.
    bool Take(const std::string& key, int64_t nowMs, int& retryAfterSeconds);

private:
    struct Bucket {
        double tokens = 0;
        int64_t lastMs = 0;
    };
    int perMinute_;
    std::mutex mu_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace corvane::server
