/*
 * Condenses a flat list of simulator runs into one set of figures per stage. Of makes two passes:
 * the first sorts each run into its stage's counters and value lists, the second turns the lists
 * into medians, quartiles, means and the win-rate interval. The lists live only during the call,
 * because medians need every value at once. Wins and losses keep separate time lists, so the
 * figures for won runs are not diluted by lost ones.
 */
#include "app/bot/StageFigures.h"

#include <algorithm>
#include <cmath>

namespace corvane::bot {

namespace {
// Zero for an empty list, which also avoids dividing by zero.
double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / double(v.size());
}
}  // namespace

// Takes the list by value because it sorts its own copy; the caller's order stays as it was. q
// must lie in 0 to 1. For {1, 2, 3, 4} and q = 0.25 the position is 0.75, so the result lies three
// quarters of the way from 1 to 2: 1.75.
double StageFigures::Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Linear between the neighbouring order statistics, so the median of an even count is their mean.
    const double at = q * double(v.size() - 1);
    const size_t i = size_t(std::floor(at));
    const double frac = at - double(i);
    // At q = 1, or with a single value, there is no right-hand neighbour, so the value itself is
    // returned.
    return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * frac : v[i];
}

double StageFigures::Median(std::vector<double> v) { return Quantile(std::move(v), 0.5); }

std::map<int, StageFigures> StageFigures::Of(const std::vector<SimRun>& runs) {
    struct Lists {
        std::vector<double> time, wonTime, lostTime, wonMinHp, wonFamilies, offers, levels, hits, firstBoss, bosses,
            coins, exp;
        std::array<std::vector<double>, BattleTally::kFamilyCount> shares;
    };
    std::map<int, StageFigures> out;
    std::map<int, Lists> lists;
    for (const auto& r : runs) {
        // Both entries are created before the run is judged, so a stage with nothing but failed
        // runs still appears in the result, and both maps hold the same stages.
        StageFigures& f = out[r.stage];
        Lists& l = lists[r.stage];
        if (!r.ok) {
            ++f.errors;
            continue;
        }
        const BotSummary& s = r.summary;
        if (!s.played) {
            ++f.notPlayed;
            continue;
        }
        ++f.played;
        l.time.push_back(s.simSeconds);
        if (s.won) {
            ++f.wins;
            l.wonTime.push_back(s.simSeconds);
            l.wonMinHp.push_back(s.minHp);
            l.wonFamilies.push_back(s.FamiliesTakingPart());
        } else {
            l.lostTime.push_back(s.simSeconds);
        }
        l.offers.push_back(s.offers);
        l.levels.push_back(s.level);
        l.hits.push_back(s.hitsTaken);
        // A negative time is left out, so the median covers just the runs that have a time.
        if (s.timeToFirstBoss >= 0) l.firstBoss.push_back(s.timeToFirstBoss);
        l.bosses.push_back(s.bosses);
        l.coins.push_back(s.coins);
        l.exp.push_back(s.exp);
        const auto shares = s.DamageShares();
        for (size_t k = 0; k < shares.size(); ++k) l.shares[k].push_back(shares[k]);
    }
    for (auto& [stage, f] : out) {
        const Lists& l = lists[stage];
        WilsonInterval(f.wins, f.played, f.low, f.high);
        f.winRate = f.played ? double(f.wins) / f.played : 0;
        f.medianTime = Median(l.time);
        f.medianWonTime = Median(l.wonTime);
        // The smallest and largest element of an empty list must not be dereferenced, so a stage
        // without wins keeps the defaults.
        if (!l.wonTime.empty()) {
            f.shortestWon = *std::min_element(l.wonTime.begin(), l.wonTime.end());
            f.longestWon = *std::max_element(l.wonTime.begin(), l.wonTime.end());
        }
        f.medianLostTime = Median(l.lostTime);
        // Without the check, Median would write 0 over the header's default of 1 when a stage has
        // no wins.
        if (!l.wonMinHp.empty()) {
            f.medianWonMinHp = Median(l.wonMinHp);
            f.lowQuartileWonMinHp = Quantile(l.wonMinHp, 0.25);
            f.highQuartileWonMinHp = Quantile(l.wonMinHp, 0.75);
        }
        f.medianWonFamilies = Median(l.wonFamilies);
        f.medianOffers = Median(l.offers);
        f.medianLevels = Median(l.levels);
        f.medianHits = Median(l.hits);
        f.medianFirstBoss = Median(l.firstBoss);
        f.meanBosses = Mean(l.bosses);
        f.meanCoins = Mean(l.coins);
        f.meanExp = Mean(l.exp);
        for (size_t k = 0; k < f.meanShares.size(); ++k) f.meanShares[k] = Mean(l.shares[k]);
    }
    return out;
}

}  // namespace corvane::bot
