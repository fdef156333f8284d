// The stage's game states: paused behind a modal screen, waiting for start, playing, settled.
#pragma once
#include <cstdint>

namespace corvane {

enum class EGameState : int32_t {
    None = 0,     // paused: a modal screen is open
    Waiting = 1,  // set up, waiting for the player to press start
    Playing = 2,
    Settle = 3,
};

}  // namespace corvane
