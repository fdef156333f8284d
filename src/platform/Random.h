// The game's one seeded random generator. Ranges follow the engine conventions:
// Range(int a, int b) draws from [a, b) and returns a when b <= a; Range(float a, float b) from [a, b].
#pragma once
#include <cstdint>

namespace corvane::platform {

class Random {
public:
    explicit Random(uint32_t seed = 12345) { InitState(seed); }
    void InitState(uint32_t seed);
    uint32_t seed() const { return seed_; }

    int Range(int a, int b);
    float Range(float a, float b);
    float Value();  // [0, 1]
    uint32_t NextU32();

private:
    uint64_t state_[2];
    uint32_t seed_ = 0;
};

}  // namespace corvane::platform
