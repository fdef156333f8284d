// The outcome of one bot run as the bot prints it: a few text lines, or one JSON object on one line
// (read back by the simulator).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "battle/BattleTally.h"

namespace corvane::bot {

struct BotSummary {
    static constexpr double kShareFloor = 0.05;  // a family below this share of the damage barely took part

    bool played = false;     // the stage started; a run that never reached it is neither won nor lost
    bool won = false;
    int stage = 0;
    uint32_t seed = 0;
    std::string login;       // how the login went: one of the kLogin* words
    double simSeconds = 0;   // game time from the start button to the settlement
    double realSeconds = 0;  // machine time the whole run took (process start-up aside; varies)
    double stageRealSeconds = 0;  // machine time from the start button to the settlement (varies)
    int bosses = 0, bossCount = 0;
    int coins = 0, exp = 0;  // paid out by the settlement screen
    int level = 0;           // the in-stage level reached
    int kills = 0;
    int revives = 0;
    int pickups = 0;         // buff pickups and the glove taken on the track
    int offers = 0;          // three-choice screens shown
    int hitsTaken = 0;       // monsters that reached the avatar
    double minHp = 1;        // the lowest health during the stage, as a share of full health
    double timeToFirstBoss = -1;  // game time from the start to the first boss's death; < 0: none died
    int hp = 0, fullHp = 0;  // health left at the end and full health
    std::array<int64_t, BattleTally::kFamilyCount> damage{};
    bool timedOut = false;   // the stage had not settled within the time limit (counted as a loss)

    static constexpr const char* kLoginOffline = "offline";        // no game server configured
    static constexpr const char* kLoginOnline = "online";          // the account step with the server succeeded
    static constexpr const char* kLoginServerFailed = "server_failed";  // the server failed or never answered: offline
    static constexpr const char* kLoginUnfinished = "unfinished";  // the account step was still going

    // "win", "lose" or "not_played".
    std::string ResultWord() const;
    // Each family's share of the damage dealt (all 0 when none was dealt).
    std::array<double, BattleTally::kFamilyCount> DamageShares() const;
    // Families that dealt at least kShareFloor of the damage.
    int FamiliesTakingPart() const;

    std::string ToJson() const;
    // Reads what ToJson wrote; nullopt when the line is not such a summary.
    static std::optional<BotSummary> FromJson(const std::string& line);
    // The text form; `withRealTime` false leaves out the machine time (for comparing two runs).
    std::string ToText(bool withRealTime = true) const;
};

}  // namespace corvane::bot
