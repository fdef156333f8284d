/*
 * Turns the outcome of one run into a JSON line or a few text lines, and parses the JSON line
 * back. ResultWord folds `played` and `won` into one word, which FromJson unfolds again with the
 * same three constants. Both writers get the damage percentages from DamageShares, so shares are
 * derived from the raw damage counts and never stored. A key renamed in ToJson has to be renamed
 * in FromJson too, or its own lines are rejected or quietly read as defaults.
 */
#include "app/bot/BotSummary.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace corvane::bot {

namespace {

constexpr const char* kWin = "win";
constexpr const char* kLose = "lose";
constexpr const char* kNotPlayed = "not_played";

// Rounding here limits what survives the trip through JSON: a simSeconds of 12.3456 written with
// two digits comes back as 12.35.
std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// `played` is tested first, so the value of `won` has no effect on a run that never reached the
// stage.
std::string BotSummary::ResultWord() const { return !played ? kNotPlayed : won ? kWin : kLose; }

// Damage of 300 and 100 with nothing else gives shares of 0.75 and 0.25.
std::array<double, BattleTally::kFamilyCount> BotSummary::DamageShares() const {
    std::array<double, BattleTally::kFamilyCount> shares{};
    int64_t total = 0;
    for (int64_t d : damage) total += d;
    // Guards the division below: without damage the zero-filled array goes back as it is.
    if (total <= 0) return shares;
    for (size_t f = 0; f < shares.size(); ++f) shares[f] = double(damage[f]) / double(total);
    return shares;
}

// Shares of 0.90, 0.06 and 0.04 count as two families. With no damage at all every share is 0,
// under the floor, and the answer is 0.
int BotSummary::FamiliesTakingPart() const {
    int n = 0;
    for (double s : DamageShares()) n += s >= kShareFloor ? 1 : 0;
    return n;
}

std::string BotSummary::ToJson() const {
    std::ostringstream o;
    // The level goes out under the key "levels". A negative timeToFirstBoss becomes null, which
    // FromJson takes as a reason to keep the default of -1.
    o << "{\"result\":\"" << ResultWord() << "\",\"stage\":" << stage << ",\"seed\":" << seed << ",\"login\":\""
      << login << "\",\"sim_seconds\":" << Fixed(simSeconds, 2) << ",\"real_seconds\":" << Fixed(realSeconds, 3)
      << ",\"stage_real_seconds\":" << Fixed(stageRealSeconds, 3) << ",\"bosses\":" << bosses
      << ",\"boss_count\":" << bossCount << ",\"coins\":" << coins << ",\"exp\":" << exp << ",\"levels\":" << level
      << ",\"kills\":" << kills << ",\"revives\":" << revives << ",\"pickups\":" << pickups << ",\"offers\":" << offers
      << ",\"hits_taken\":" << hitsTaken << ",\"min_hp\":" << Fixed(minHp, 3) << ",\"time_to_first_boss\":"
      << (timeToFirstBoss < 0 ? std::string("null") : Fixed(timeToFirstBoss, 2)) << ",\"hp\":" << hp
      << ",\"full_hp\":" << fullHp << ",\"timed_out\":" << (timedOut ? "true" : "false") << ",\"damage\":{";
    for (int f = 0; f < BattleTally::kFamilyCount; ++f)
        o << (f ? "," : "") << "\"" << BattleTally::kFamilyKeys[size_t(f)] << "\":" << damage[size_t(f)];
    o << "},\"damage_share\":{";
    // Written for whoever reads the line; FromJson skips these rounded shares, since they can be
    // recomputed from the damage counts.
    const auto shares = DamageShares();
    for (int f = 0; f < BattleTally::kFamilyCount; ++f)
        o << (f ? "," : "") << "\"" << BattleTally::kFamilyKeys[size_t(f)] << "\":" << Fixed(shares[size_t(f)], 3);
    o << "}}";
    return o.str();
}

// Keys read with `at` are required and throw when absent, while those read with `value` fall back
// to a default. A syntax error, a missing required key or a wrong type all end in the one catch,
// so a half-filled summary never gets out.
std::optional<BotSummary> BotSummary::FromJson(const std::string& line) {
    try {
        auto j = nlohmann::json::parse(line);
        BotSummary s;
        const std::string result = j.at("result").get<std::string>();
        // Without this check an unknown word would pass as a played and lost run, because the next
        // two lines only compare with "not_played" and "win".
        if (result != kWin && result != kLose && result != kNotPlayed) return std::nullopt;
        s.played = result != kNotPlayed;
        s.won = result == kWin;
        s.stage = j.at("stage").get<int>();
        s.seed = j.at("seed").get<uint32_t>();
        s.login = j.value("login", std::string());
        s.simSeconds = j.at("sim_seconds").get<double>();
        s.realSeconds = j.at("real_seconds").get<double>();
        s.stageRealSeconds = j.value("stage_real_seconds", 0.0);
        s.bosses = j.at("bosses").get<int>();
        s.bossCount = j.value("boss_count", 0);
        s.coins = j.at("coins").get<int>();
        s.exp = j.at("exp").get<int>();
        s.level = j.contains("levels") ? j.at("levels").get<int>() : j.value("level", 0);  // older bots: "level"
        s.kills = j.at("kills").get<int>();
        s.revives = j.at("revives").get<int>();
        s.pickups = j.value("pickups", 0);
        s.offers = j.value("offers", 0);
        s.hitsTaken = j.value("hits_taken", 0);
        s.minHp = j.value("min_hp", 1.0);
        if (auto t = j.find("time_to_first_boss"); t != j.end() && t->is_number()) s.timeToFirstBoss = t->get<double>();
        s.hp = j.value("hp", 0);
        s.fullHp = j.value("full_hp", 0);
        s.timedOut = j.value("timed_out", false);
        const auto& d = j.at("damage");
        // Each family key must be present; adding a family therefore makes lines written before it
        // unreadable.
        for (int f = 0; f < BattleTally::kFamilyCount; ++f)
            s.damage[size_t(f)] = d.at(std::string(BattleTally::kFamilyKeys[size_t(f)])).get<int64_t>();
        return s;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string BotSummary::ToText(bool withRealTime) const {
    std::ostringstream o;
    // The stage figures would only show their defaults here, so an unplayed run gets a short form
    // and returns early.
    if (!played) {
        o << "result: not played (the stage was never reached), stage " << stage << ", seed " << seed << ", login "
          << login << "\n";
        if (withRealTime) o << "time: " << Fixed(realSeconds, 3) << " s real\n";
        return o.str();
    }
    o << "result: " << ResultWord() << (timedOut ? " (time limit)" : "") << ", stage " << stage << ", seed " << seed
      << ", login " << login << "\n";
    o << "time: " << Fixed(simSeconds, 2) << " s simulated";
    if (withRealTime) o << ", " << Fixed(stageRealSeconds, 3) << " s real on the stage, " << Fixed(realSeconds, 3) << " s real in all";
    o << "; first boss " << (timeToFirstBoss < 0 ? std::string("never") : "at " + Fixed(timeToFirstBoss, 1) + " s") << "\n";
    o << "bosses: " << bosses << "/" << bossCount << ", coins " << coins << ", profile exp " << exp << ", stage level "
      << level << ", three-choice screens " << offers << "\n";
    o << "kills: " << kills << ", pickups " << pickups << ", revives used " << revives << ", health " << hp << "/"
      << fullHp << ", lowest " << Fixed(minHp * 100, 0) << " %, hits taken " << hitsTaken << "\n";
    o << "damage:";
    // Each percentage is rounded on its own, so they need not add up to 100: three equal families
    // print 33 % each.
    const auto shares = DamageShares();
    for (int f = 0; f < BattleTally::kFamilyCount; ++f)
        o << " " << BattleTally::kFamilyKeys[size_t(f)] << " " << damage[size_t(f)] << " ("
          << Fixed(shares[size_t(f)] * 100, 0) << " %)";
    o << "\n";
    return o.str();
}

}  // namespace corvane::bot
