// What the simulator's runs of one stage add up to: the counts, the win rate and its interval, and the
// medians and means the report, the terminal table and the pacing goals read. Runs that could not
// reach their stage, and runs without a summary, are counted apart and enter no other figure.
#pragma once
#include <array>
#include <map>
#include <vector>

#include "app/bot/SimCommand.h"

namespace corvane::bot {

struct StageFigures {
    int played = 0, wins = 0, notPlayed = 0, errors = 0;
    double winRate = 0, low = 0, high = 1;  // of the played runs, with the 95 % interval
    double medianTime = 0;                  // of every played run
    double medianWonTime = 0, shortestWon = 0, longestWon = 0;
    double medianLostTime = 0;
    double medianWonMinHp = 1, lowQuartileWonMinHp = 1, highQuartileWonMinHp = 1;
    double medianWonFamilies = 0;           // families dealing at least BotSummary::kShareFloor
    double medianOffers = 0, medianLevels = 0, medianHits = 0, medianFirstBoss = 0;
    double meanBosses = 0, meanCoins = 0, meanExp = 0;
    std::array<double, BattleTally::kFamilyCount> meanShares{};  // over the played runs
    int lost() const { return played - wins; }

    // Figures per stage, in stage order.
    static std::map<int, StageFigures> Of(const std::vector<SimRun>& runs);
    // The median (0 for none) and the value below which `q` of the values lie.
    static double Median(std::vector<double> values);
    static double Quantile(std::vector<double> values, double q);
};

}  // namespace corvane::bot
