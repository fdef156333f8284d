// The simulator's figures per stage and the pacing goals read from them, on hand-made runs: runs that
// never reached their stage stay out of every figure, and each goal is met, missed or not measured
// where it should be.
#include <gtest/gtest.h>

#include "app/bot/PacingGoals.h"
#include "app/bot/StageFigures.h"

using namespace corvane;
using namespace corvane::bot;

namespace {

// Two results are told apart by name, "win" and "not_played"; another string, such as "lose",
// makes a run that was played and not won. The default damage gives three families a third each.
SimRun MakeRun(int stage, const char* result, double seconds, double minHp = 1, std::array<int64_t, 5> damage = {1, 1, 1, 0, 0}) {
    SimRun r;
    r.stage = stage;
    // Without this the run would count as an error, like the bare SimRun in the first test.
    r.ok = true;
    r.summary.stage = stage;
    r.summary.played = std::string(result) != "not_played";
    r.summary.won = std::string(result) == "win";
    r.summary.simSeconds = seconds;
    r.summary.minHp = minHp;
    r.summary.damage = damage;
    return r;
}

// `wins` won runs of 240 s and `losses` lost ones of `lostSeconds`, all with the given lowest health.
void AddStage(std::vector<SimRun>& runs, int stage, int wins, int losses, double lostSeconds, double minHp) {
    for (int i = 0; i < wins; ++i) runs.push_back(MakeRun(stage, "win", 240, minHp));
    // A lost run gets a lowest health of 0, so minHp reaches the won runs only.
    for (int i = 0; i < losses; ++i) runs.push_back(MakeRun(stage, "lose", lostSeconds, 0));
}

// Matches on the start of the text and takes the first hit, so the caller's string must be long
// enough to pick out one goal. The result refers into `goals`, which has to outlive it.
const PacingGoal& Find(const std::vector<PacingGoal>& goals, const std::string& start) {
    for (const auto& g : goals)
        if (g.text.rfind(start, 0) == 0) return g;
    // Static, so the reference stays valid after the return. ADD_FAILURE marks the test as failed
    // but lets it go on, and the caller then compares against this entry.
    static PacingGoal none{"(none)"};
    ADD_FAILURE() << "no goal starting with " << start;
    return none;
}

TEST(StageFigures, RunsThatNeverReachedTheirStageAreCountedApart) {
    std::vector<SimRun> runs = {MakeRun(3, "win", 200, 0.5, {90, 10, 0, 0, 0}), MakeRun(3, "win", 300, 0.7, {50, 30, 20, 0, 0}),
                                MakeRun(3, "lose", 40, 0), MakeRun(3, "not_played", 0), MakeRun(3, "not_played", 0)};
    SimRun broken;
    broken.stage = 3;
    runs.push_back(broken);  // a bot that printed no summary
    const auto f = StageFigures::Of(runs).at(3);
    EXPECT_EQ(f.played, 3);
    EXPECT_EQ(f.notPlayed, 2);
    EXPECT_EQ(f.errors, 1);
    EXPECT_EQ(f.wins, 2);
    EXPECT_NEAR(f.winRate, 2.0 / 3, 1e-12) << "the rate is of the played runs only";
    EXPECT_DOUBLE_EQ(f.medianWonTime, 250);
    EXPECT_DOUBLE_EQ(f.shortestWon, 200);
    EXPECT_DOUBLE_EQ(f.longestWon, 300);
    EXPECT_DOUBLE_EQ(f.medianLostTime, 40);
    // (0.5 + 0.7) / 2: the lost run's 0 stays out, or the median of the three would be 0.5.
    EXPECT_DOUBLE_EQ(f.medianWonMinHp, 0.6);
    EXPECT_DOUBLE_EQ(f.medianWonFamilies, 2.5) << "2 families at 5 % or more in one run, 3 in the other";
    // Taken over won and lost runs together: 40, 200 and 300 s. The two unplayed zeros would have
    // pulled it down to 40.
    EXPECT_DOUBLE_EQ(f.medianTime, 200);
}

TEST(PacingGoals, BareHandedGoalsAreMetMissedOrNotMeasured) {
    // Stages 1-5 only: a smooth fall, a threatening stage 1, long lost runs on stage 4.
    std::vector<SimRun> runs;
    // Each stage has 100 runs, so the wins read as percentages: 96, 90, 75, 60 and 38, with falls
    // of 6, 15, 15 and 22 points.
    AddStage(runs, 1, 96, 4, 120, 0.75);
    AddStage(runs, 2, 90, 10, 100, 0.7);
    AddStage(runs, 3, 75, 25, 90, 0.7);
    AddStage(runs, 4, 60, 40, 70, 0.6);
    AddStage(runs, 5, 38, 62, 30, 0.65);  // a 22-point fall, short lost runs, too little threat
    const auto goals = PacingGoal::Check("none", StageFigures::Of(runs));
    struct Case {
        const char* goal;
        bool measured, met;
    };
    for (const Case& c : {Case{"stage 1 won at least 95 %", true, true},
                          Case{"median lowest health of a won stage-1 run at most 0.8", true, true},
                          Case{"median lowest health of a won stage-5 run at most 0.6", true, false},
                          Case{"the win rate never falls", true, false},
                          Case{"stage 20 won less", false, false},
                          Case{"stages 1-15: the median lost run", true, false},
                          Case{"stages 1-10: in the median won run", true, true}}) {
        const PacingGoal& g = Find(goals, c.goal);
        EXPECT_EQ(g.measured, c.measured) << c.goal << ": " << g.figures;
        EXPECT_EQ(g.met, c.met) << c.goal << ": " << g.figures;
    }
    EXPECT_EQ(Find(goals, "the win rate never falls").figures, "largest fall 22 points, into stage 5");
    // Stages 2 to 4 lost enough runs to count, at 100, 90 and 70 s, and pass, so only stage 5 is
    // named.
    EXPECT_EQ(Find(goals, "stages 1-15: the median lost run").figures, "missed at stage 5 30 s")
        << "stage 1 lost fewer than 10 runs and does not count";
}

TEST(PacingGoals, WithTheExpectedGearEveryStageWinsOftenAndLastsMinutes) {
    std::vector<SimRun> runs;
    AddStage(runs, 19, 70, 30, 100, 0.5);
    AddStage(runs, 20, 55, 45, 100, 0.5);
    // Were this run counted, stage 20 would stand at 55 of 101, about 54 %, and not at the 55 %
    // expected below.
    runs.push_back(MakeRun(20, "not_played", 0));
    auto goals = PacingGoal::Check("expected", StageFigures::Of(runs));
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_FALSE(goals[0].met);
    EXPECT_EQ(goals[0].figures, "missed at stage 20 55 %");
    EXPECT_TRUE(goals[1].met) << goals[1].figures;
    runs.clear();
    // A single win is a rate of 100 %, so the first goal holds while the time goal fails: 8
    // minutes are 480 s.
    runs.push_back(MakeRun(1, "win", 500));
    goals = PacingGoal::Check("expected", StageFigures::Of(runs));
    EXPECT_TRUE(goals[0].met);
    EXPECT_FALSE(goals[1].met) << "500 s is past 8 minutes";
}

}  // namespace
