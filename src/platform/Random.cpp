/*
 * Expands a 32-bit seed into two state words and derives every draw from them. All draws share
 * that state, so results depend on the order of calls as well as the seed.
 */
#include "platform/Random.h"

namespace corvane::platform {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::InitState(uint32_t seed) {
    seed_ = seed;
    uint64_t s = seed;
    // xorshift would be stuck on an all-zero state; SplitMix is one-to-one and advances s, so the
    // two words always differ.
    state_[0] = SplitMix(s);
    state_[1] = SplitMix(s);
}

// xorshift128+: fast, and the same sequence on every platform for a seed.
uint32_t Random::NextU32() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return uint32_t((state_[1] + s0) >> 32);
}

int Random::Range(int a, int b) {
    // An empty range uses up no draw.
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps the draw unbiased.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    // For a span of 10 the limit is 4294967290, so the top six values are redrawn.
    do { r = NextU32(); } while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

// The divisor is the largest draw, so exactly 1 can occur.
float Random::Value() { return float(double(NextU32()) / 4294967295.0); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace corvane::platform
