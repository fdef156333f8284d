/*
 * Formats one run's figures either as a single JSON object without a line break or as five lines
 * of text. Both forms walk the weapon families in the order of BattleTally's keys, which must
 * match the order of the damage array.
 */
#include "app/bot/BotSummary.h"

#include <cstdio>
#include <sstream>

namespace corvane::bot {

namespace {
// Gives a fixed number of decimals, where a stream's default would vary with the value: 12.5 with
// 2 digits becomes "12.50".
std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}
}  // namespace

std::string BotSummary::ToJson() const {
    std::ostringstream o;
    // Nothing is escaped here: the strings are fixed words and family keys. A free text field
    // would need escaping.
    o << "{\"result\":\"" << (won ? "win" : "lose") << "\",\"stage\":" << stage << ",\"seed\":" << seed
      << ",\"sim_seconds\":" << Fixed(simSeconds, 2) << ",\"real_seconds\":" << Fixed(realSeconds, 3)
      << ",\"bosses\":" << bosses << ",\"boss_count\":" << bossCount << ",\"coins\":" << coins << ",\"exp\":" << exp
      << ",\"level\":" << level << ",\"kills\":" << kills << ",\"revives\":" << revives << ",\"pickups\":" << pickups
      << ",\"hp\":" << hp << ",\"full_hp\":" << fullHp << ",\"timed_out\":" << (timedOut ? "true" : "false")
      << ",\"damage\":{";
    for (int f = 0; f < BattleTally::kFamilyCount; ++f)
        o << (f ? "," : "") << "\"" << BattleTally::kFamilyKeys[size_t(f)] << "\":" << damage[size_t(f)];
    o << "}}";
    return o.str();
}

std::string BotSummary::ToText(bool withRealTime) const {
    std::ostringstream o;
    o << "result: " << (won ? "win" : "lose") << (timedOut ? " (time limit)" : "") << ", stage " << stage << ", seed "
      << seed << "\n";
    o << "time: " << Fixed(simSeconds, 2) << " s simulated";
    // Left out on request, since two equal runs still differ in machine time.
    if (withRealTime) o << ", " << Fixed(realSeconds, 3) << " s real";
    o << "\n";
    o << "bosses: " << bosses << "/" << bossCount << ", coins " << coins << ", profile exp " << exp << ", stage level "
      << level << "\n";
    o << "kills: " << kills << ", pickups " << pickups << ", revives used " << revives << ", health " << hp << "/"
      << fullHp << "\n";
    o << "damage:";
    for (int f = 0; f < BattleTally::kFamilyCount; ++f)
        o << " " << BattleTally::kFamilyKeys[size_t(f)] << " " << damage[size_t(f)];
    o << "\n";
    return o.str();
}

}  // namespace corvane::bot
