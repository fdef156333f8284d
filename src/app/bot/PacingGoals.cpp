/*
 * Judges the simulator's figures per stage against fixed limits and returns one PacingGoal for
 * each goal, in a fixed order. Runs with gear "expected" get two goals of their own; any other
 * gear value gets the bare-handed list. Goals over a range of stages go through EveryStage, those
 * on a single stage through Find, and the step between neighbours has its own loop. A goal without
 * data comes from NotMeasured with both flags false, so `measured` has to be read before `met`.
 */
#include "app/bot/PacingGoals.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace corvane::bot {

namespace {

// The goals' numbers, in one place.
constexpr double kFirstStageWinRate = 0.95;
// Rates and health are shares from 0 to 1, times are seconds. Most goal texts in Check repeat
// their limit in words, so a changed number needs its text changed as well.
constexpr double kFirstStageMinHp = 0.8, kFifthStageMinHp = 0.6;
constexpr double kMaxStepDown = 0.20;
constexpr double kLastStageWinRate = 0.05;
constexpr int kLostRunLastStage = 15, kLostRunsCounted = 10;
constexpr double kLostRunSeconds = 60;
constexpr int kBuildsLastStage = 10, kBuildFamilies = 3;
constexpr double kGearWinRate = 0.60;
constexpr double kShortestWonSeconds = 180, kLongestWonSeconds = 480;
constexpr int kLastStage = 20;

// All arguments are doubles, so `fmt` may use only floating conversions, even for stage numbers
// ("%.0f"). Arguments the format does not use are ignored.
std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// A stage with no played runs counts as absent, so callers need only one null check. The pointer
// leads into the caller's map.
const StageFigures* Find(const std::map<int, StageFigures>& stages, int stage) {
    auto it = stages.find(stage);
    return it == stages.end() || it->second.played == 0 ? nullptr : &it->second;
}

PacingGoal NotMeasured(std::string text, std::string why) { return {std::move(text), false, false, std::move(why)}; }

// A goal over the stages from `first` to `last` that were simulated: `ok` judges one stage and adds
// its figure to the list; `applies` leaves a stage out.
PacingGoal EveryStage(std::string text, const std::map<int, StageFigures>& stages, int first, int last,
                      const std::function<bool(const StageFigures&)>& applies,
                      const std::function<bool(int, const StageFigures&, std::string&)>& ok) {
    // Starts as met but not measured: the first stage that counts sets `measured`, and a single
    // miss clears `met` for good.
    PacingGoal g{std::move(text), false, true, ""};
    std::string missed, seen;
    for (const auto& [stage, f] : stages) {
        if (stage < first || stage > last || f.played == 0 || !applies(f)) continue;
        g.measured = true;
        std::string figure;
        // `ok` has to fill `figure` whether or not the stage passes, because the figure goes into
        // `seen` in both cases.
        if (!ok(stage, f, figure)) {
            g.met = false;
            missed += (missed.empty() ? "" : ", ") + figure;
        }
        seen += (seen.empty() ? "" : ", ") + figure;
    }
    if (!g.measured) return NotMeasured(g.text, "no stage it applies to was simulated");
    // With a limit of 60 %, stages at 55 % and 70 % list only the first, as "missed at stage 3 55
    // %"; when all pass, every figure is listed.
    g.figures = g.met ? seen : "missed at " + missed;
    return g;
}

}  // namespace

std::vector<PacingGoal> PacingGoal::Check(const std::string& gear, const std::map<int, StageFigures>& stages) {
    std::vector<PacingGoal> goals;
    auto all = [](const StageFigures&) { return true; };
    if (gear == "expected") {
        goals.push_back(EveryStage("every stage won at least 60 %", stages, 1, kLastStage, all,
                                   [](int stage, const StageFigures& f, std::string& fig) {
                                       fig = Format("stage %.0f %.0f %%", stage, f.winRate * 100);
                                       return f.winRate >= kGearWinRate;
                                   }));
        // Stages without a win are left out, as they have no won time to judge. Both ends are
        // allowed: 180 s and 480 s pass.
        goals.push_back(EveryStage(
            "won stages last 3 to 8 minutes (median)", stages, 1, kLastStage,
            [](const StageFigures& f) { return f.wins > 0; },
            [](int stage, const StageFigures& f, std::string& fig) {
                fig = Format("stage %.0f %.0f s", stage, f.medianWonTime);
                return f.medianWonTime >= kShortestWonSeconds && f.medianWonTime <= kLongestWonSeconds;
            }));
        return goals;
    }

    const std::string firstWins = "stage 1 won at least 95 %";
    if (const StageFigures* f = Find(stages, 1))
        goals.push_back({firstWins, true, f->winRate >= kFirstStageWinRate, Format("%.0f %%", f->winRate * 100)});
    else
        goals.push_back(NotMeasured(firstWins, "stage 1 was not simulated"));
    // The limit is an upper one: a stage 1 median of 0.75 meets 0.8, while 0.90 misses because the
    // stage hardly hurt.
    for (auto [stage, limit] : {std::pair{1, kFirstStageMinHp}, std::pair{5, kFifthStageMinHp}}) {
        const std::string text = Format("median lowest health of a won stage-%.0f run at most %.1f", stage, limit);
        const StageFigures* f = Find(stages, stage);
        if (!f || f->wins == 0)
            goals.push_back(NotMeasured(text, "no won run of that stage"));
        else
            goals.push_back({text, true, f->medianWonMinHp <= limit, Format("%.2f", f->medianWonMinHp)});
    }
    {
        PacingGoal g{"the win rate never falls by more than 20 points from one stage to the next", false, true, ""};
        double worst = 0;
        int worstAt = 0;
        for (const auto& [stage, f] : stages) {
            // Only direct neighbours are compared: with stages 3 and 5 simulated but not 4,
            // neither gives a step.
            const StageFigures* before = Find(stages, stage - 1);
            if (!before || f.played == 0) continue;
            g.measured = true;
            // Positive when the rate falls: from 0.70 to 0.45 is a drop of 0.25, over the limit. A
            // rise is negative and can never become `worst`.
            const double drop = before->winRate - f.winRate;
            if (drop > worst) {
                worst = drop;
                worstAt = stage;
            }
            // The small margin absorbs rounding: 0.9 - 0.7 comes out slightly above 0.2 in doubles
            // and would otherwise miss an allowed 20-point fall.
            if (drop > kMaxStepDown + 1e-9) g.met = false;
        }
        if (!g.measured) goals.push_back(NotMeasured(g.text, "no two neighbouring stages were simulated"));
        else {
            // worstAt stays 0 unless some step really fell, so it also tells the two texts apart.
            g.figures = worstAt ? Format("largest fall %.0f points, into stage %.0f", worst * 100, worstAt) : "it never falls";
            goals.push_back(g);
        }
    }
    const std::string lastLow = "stage 20 won less than 5 %";
    // The comparison is strict, so a win rate of exactly 0.05 misses.
    if (const StageFigures* f = Find(stages, kLastStage))
        goals.push_back({lastLow, true, f->winRate < kLastStageWinRate, Format("%.0f %%", f->winRate * 100)});
    else
        goals.push_back(NotMeasured(lastLow, "stage 20 was not simulated"));
    // A stage with 9 lost runs is skipped and one with 10 is judged, so a median over a handful of
    // losses cannot fail the goal.
    goals.push_back(EveryStage(
        "stages 1-15: the median lost run lasts at least 60 s where at least 10 runs were lost", stages, 1,
        kLostRunLastStage, [](const StageFigures& f) { return f.lost() >= kLostRunsCounted; },
        [](int stage, const StageFigures& f, std::string& fig) {
            fig = Format("stage %.0f %.0f s", stage, f.medianLostTime);
            return f.medianLostTime >= kLostRunSeconds;
        }));
    goals.push_back(EveryStage(
        "stages 1-10: in the median won run at least three families deal 5 % of the damage or more", stages, 1,
        kBuildsLastStage, [](const StageFigures& f) { return f.wins > 0; },
        [](int stage, const StageFigures& f, std::string& fig) {
            // One decimal is shown because the figure can be fractional; 2.5 families would miss
            // the limit of 3.
            fig = Format("stage %.0f %.1f", stage, f.medianWonFamilies);
            return f.medianWonFamilies >= kBuildFamilies;
        }));
    return goals;
}

}  // namespace corvane::bot
