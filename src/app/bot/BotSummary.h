// The outcome of one bot run as the bot prints it: a few text lines, or one JSON object on one line.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "battle/BattleTally.h"

namespace corvane::bot {

struct BotSummary {
    bool won = false;
    int stage = 0;
    uint32_t seed = 0;
    double simSeconds = 0;   // game time from the start button to the settlement
    double realSeconds = 0;  // machine time the whole run took (the only figure that varies)
    int bosses = 0, bossCount = 0;
    int coins = 0, exp = 0;  // paid out by the settlement screen
    int level = 0;           // the in-stage level reached
    int kills = 0;
    int revives = 0;
    int pickups = 0;         // buff pickups and the glove taken on the track
    int hp = 0, fullHp = 0;  // health left at the end and full health
    std::array<int64_t, BattleTally::kFamilyCount> damage{};
    bool timedOut = false;   // the stage had not settled within the time limit (counted as a loss)

    std::string ToJson() const;
    // The text form; `withRealTime` false leaves out the machine time (for comparing two runs).
    std::string ToText(bool withRealTime = true) const;
};

}  // namespace corvane::bot
