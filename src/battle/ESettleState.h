// How a stage ended.
#pragma once
#include <cstdint>

namespace corvane {

enum class ESettleState : int32_t {
    None = 0,
    Win = 1,
    Lose = 2,
};

}  // namespace corvane
