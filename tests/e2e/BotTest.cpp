// The headless bot plays whole runs through the real screens: the same seed gives the same run, and its
// steering does better than standing still.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/bot/BotCommand.h"
#include "app/bot/BotRun.h"
#include "data/ReadJsonTestKit.h"

using namespace corvane;
using namespace corvane::bot;

namespace {

// Most cases play through Play(), which gives each run a new data folder, so two calls with equal
// options and seed share no stored profile and their summaries can be compared. The case about
// running twice on one folder calls RunBot instead, with a folder it owns, and reads the JSON
// lines back; the argument case only parses. Folder ties a directory's life to a scope: it is
// created with the object and removed by the destructor, so everything using the path must be
// finished by then.
struct Folder {
    std::filesystem::path path = testkit::ReadJsonWorld::NewFolder();
    ~Folder() {
        std::error_code ec;
        // The error_code overload reports a failed delete through ec instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::filesystem::remove_all(path, ec);
    }
};

BotSummary Play(BotOptions o, uint32_t seed, std::string* progress = nullptr) {
    // Declared first so that it is destroyed last: the run and its stream are gone before the
    // directory is removed.
    Folder folder;
    std::ostringstream lines;
    BotRun run(o, seed, folder.path.string(), &lines);
    BotSummary s = run.Play();
    if (progress) *progress = lines.str();
    return s;
}

TEST(Bot, TheSameSeedPlaysTheSameRunToTheSameSummary) {
    BotOptions o;
    o.stage = 1;
    std::string progressA, progressB;
    const BotSummary a = Play(o, 5, &progressA);
    const BotSummary b = Play(o, 5, &progressB);
    EXPECT_FALSE(a.timedOut);
    EXPECT_EQ(a.stage, 1);
    EXPECT_GT(a.simSeconds, 60) << "a whole stage was played";
    EXPECT_GT(a.kills, 0);
    EXPECT_GT(a.bosses, 0);
    int64_t damage = 0;
    for (int64_t d : a.damage) damage += d;
    EXPECT_GT(a.damage[BattleTally::kSword], 0) << "every stage starts with the flying sword";
    // The total exceeds the sword's share only if the other families together dealt some damage.
    EXPECT_GT(damage, a.damage[BattleTally::kSword]) << "buffs unlock other families";
    EXPECT_EQ(a.ToText(false), b.ToText(false));
    // What a player feels: the screens, the levels, the hits and the lowest health, the first boss.
    EXPECT_TRUE(a.played);
    EXPECT_GT(a.offers, 0) << "every boss after the first opens the three-choice screen";
    EXPECT_GT(a.level, 1);
    EXPECT_GT(a.timeToFirstBoss, 0);
    EXPECT_LT(a.timeToFirstBoss, a.simSeconds);
    EXPECT_GE(a.minHp, 0);
    EXPECT_LE(a.minHp, 1);
    // Comparing the two conditions checks both directions: a hit that costs no health fails, and
    // so does lost health with no hit counted.
    EXPECT_EQ(a.hitsTaken > 0, a.minHp < 1) << "health only falls by hits";
    // A timeout was ruled out above, so a run that was not won must have ended with health at
    // zero.
    if (!a.won) {
        EXPECT_EQ(a.minHp, 0);
    }
    double shares = 0;
    for (double s : a.DamageShares()) shares += s;
    EXPECT_NEAR(shares, 1.0, 1e-9);
    EXPECT_GT(a.stageRealSeconds, 0);
    EXPECT_LT(a.stageRealSeconds, a.realSeconds) << "the stage is part of the run";
    EXPECT_EQ(progressA, progressB);
    // One progress line per boss.
    EXPECT_EQ(std::count(progressA.begin(), progressA.end(), '\n'), a.bosses);
    if (a.won) {
        EXPECT_EQ(a.bosses, a.bossCount);
        EXPECT_GT(a.exp, 0) << "bosses pay profile experience";
    }
}

TEST(Bot, SteeringBeatsStandingStill) {
    BotOptions steer;
    steer.stage = 2;
    BotOptions still = steer;
    still.steer = false;
    int winsSteer = 0, winsStill = 0, pickupsSteer = 0, pickupsStill = 0, bossesSteer = 0, bossesStill = 0;
    // Both bots play the same seeds and the totals are compared, so one unlucky seed for the
    // steering bot need not fail the case.
    for (uint32_t seed : {11u, 12u}) {
        const BotSummary a = Play(steer, seed), b = Play(still, seed);
        winsSteer += a.won;
        winsStill += b.won;
        pickupsSteer += a.pickups;
        pickupsStill += b.pickups;
        bossesSteer += a.bosses;
        bossesStill += b.bosses;
    }
    // Ties pass here, since both bots may win or lose the same stages; only the pickups must
    // differ clearly.
    EXPECT_GE(winsSteer, winsStill);
    EXPECT_GE(bossesSteer, bossesStill);
    // With 3 pickups standing still, steering needs at least 17 (more than 2 * 3 + 10). The added
    // 10 keeps the bound meaningful when the still bot takes none: steering then needs 11.
    EXPECT_GT(pickupsSteer, 2 * pickupsStill + 10) << "steering takes the pickups a standing avatar leaves";
}

TEST(Bot, RevivesUpToTheAskedNumberThenGivesUp) {
    // Bare-handed, stage 14 overwhelms the avatar within seconds: every death shows the revive screen.
    BotOptions o;
    o.stage = 14;
    o.revives = 2;
    const BotSummary s = Play(o, 3);
    EXPECT_FALSE(s.timedOut);
    EXPECT_FALSE(s.won);
    EXPECT_EQ(s.revives, 2) << "two verified videos, two revivals, then the give-up button";
    EXPECT_EQ(s.hp, 0);
    // Play() takes its options by value, so the same object is reused with only the revive limit
    // changed.
    o.revives = 0;
    EXPECT_EQ(Play(o, 3).revives, 0);
}

TEST(Bot, ASecondRunOnTheSameFolderContinuesTheProfile) {
    Folder folder;
    BotOptions o;
    o.stage = 1;
    std::ostringstream out, err;
    o.dataDir = folder.path.string();
    o.json = true;
    // The seed is left at its default, and the seed 2 expected in the second line depends on that
    // default.
    o.runs = 2;
    ASSERT_EQ(RunBot(o, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(first.rfind("{\"result\":", 0), 0u) << first;
    EXPECT_NE(second.find("\"seed\":2"), std::string::npos) << "run k uses seed + k";
    for (const char* key : {"\"stage\":1", "\"sim_seconds\":", "\"real_seconds\":", "\"bosses\":", "\"coins\":",
                            "\"exp\":", "\"kills\":", "\"revives\":", "\"damage\":{\"sword\":", "\"fruity\":",
                            "\"light\":", "\"fire\":", "\"orb\":", "\"login\":\"offline\"", "\"stage_real_seconds\":",
                            "\"levels\":", "\"offers\":", "\"hits_taken\":", "\"min_hp\":", "\"time_to_first_boss\":",
                            "\"damage_share\":{\"sword\":"})
        EXPECT_NE(first.find(key), std::string::npos) << key;
    // The line reads back to the same summary.
    const auto back = BotSummary::FromJson(first);
    // This must stop the case on failure, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << first;
    EXPECT_EQ(back->ToJson(), first);
    EXPECT_TRUE(std::filesystem::exists(folder.path)) << "the caller's folder is kept";
}

TEST(Bot, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bot", "--stage", "21"}, "--stage: '21' is not a whole number from 1 to 20"},
        {{"--bot", "--seed"}, "--seed needs a value"},
        {{"--bot", "--gear", "best"}, "--gear: 'best' is neither none nor expected"},
        {{"--bot", "--fly"}, "unknown argument '--fly'"},
        {{"--bot", "--runs", "2", "--record", "x"}, "--record keeps one run: use --runs 1"},
    };
    for (const auto& c : cases) {
        // Element 0 stands for the program name, as in main. The other pointers borrow the strings
        // in `cases`, which outlive the parse.
        std::vector<char*> argv{const_cast<char*>("corvane")};
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        BotOptions o;
        std::string error;
        EXPECT_FALSE(ParseBotArgs(int(argv.size()), argv.data(), o, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
