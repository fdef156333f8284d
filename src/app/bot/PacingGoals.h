// The pacing goals the tables are tuned to, checked on the simulator's figures. Bare-handed: early
// stages threaten without killing, no cliff between stages, a lost run lasts long enough to see the
// stage, and builds use several families; with the expected gear every stage is won often enough and
// a won stage lasts a few minutes. A goal whose stages were not simulated is reported as not measured.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/bot/StageFigures.h"

namespace corvane::bot {

struct PacingGoal {
    std::string text;     // what is asked
    bool measured = false;
    bool met = false;
    std::string figures;  // what was measured, or why it was not

    // The goals that apply to runs with `gear` ("none" or "expected").
    static std::vector<PacingGoal> Check(const std::string& gear, const std::map<int, StageFigures>& stages);
};

}  // namespace corvane::bot
