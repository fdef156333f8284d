// The three-choice screen driven through its cards and buttons: the seeded draws (first screen from
// `frist` rows, later screens typed), taking one card, the paid refresh and take-all, the guards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"

using namespace corvane;
using corvane::testkit::BattleScreensWorld;
using corvane::testkit::SetAdOutcome;

namespace {

// Each test builds a battle stage, shows the screen over it, taps cards or buttons, then steps the
// engine so that answers and closing can run before results are read. Results are checked on four
// sides: the panel's drawn rows, the buffs and fixed type in the profile, the stage's state, and
// logged or dispatched signals. The row table comes from a shared instance, so a test that changes
// it has to put it back. Expected buffs are worked out by applying them directly to the profile
// and rolling back before the tap.
class TriadDropPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.CountEvents();
        w.BuildStage();
        w.stage->GameState = EGameState::None;  // the part that opens the screen pauses the stage
        w.engine().Step(1);
    }
    TriadDropPanel* Open() { return w.Show<TriadDropPanel>(TriadDropPanel::kName); }
    const TriadsDrop& Row(int id) {
        for (const TriadsDrop& r : ReadJson::Instance()->TriadsDrops)
            if (r.id == id) return r;
        throw std::runtime_error("no row");
    }
    BattleScreensWorld w;
};

TEST_F(TriadDropPanelTest, FirstScreenOffersThreeDifferentFirstRowsAndFixesTheTypeOfCardZero) {
    TriadDropPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->triadsDrops.size(), 3u);
    EXPECT_EQ(panel->shownCards(), 3);
    // A set drops duplicates, so three ids left in it prove that no row was drawn twice.
    std::set<int> ids;
    for (const TriadsDrop& r : panel->triadsDrops) {
        EXPECT_EQ(r.frist, 1);
        ids.insert(r.id);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(w.profile().FirstSelectType(), panel->triadsDrops[0].type);
    // Each card shows its buff: text, stars up to starNum, the icon and the quality frame.
    for (int i = 0; i < 3; ++i) {
        TriadDropItem* card = panel->TriadDropItems[size_t(i)].Get();
        EXPECT_EQ(card->buffid, panel->triadsDrops[size_t(i)].id);
        EXPECT_FALSE(card->descriptions->text().empty());
        EXPECT_NE(card->rawimage->texture(), nullptr);
        EXPECT_NE(card->frame->sprite(), nullptr);
        // The comparison includes starNum itself: with starNum 1, the stars at index 0 and 1 are
        // lit and index 2 is dark.
        for (size_t s = 0; s < card->stars.size(); ++s)
            EXPECT_EQ(card->stars[s]->transform()->GetChild(0)->gameObject()->activeSelf(),
                      int(s) <= panel->triadsDrops[size_t(i)].starNum);
    }
    EXPECT_EQ(panel->background->color(), (platform::Color{0, 0, 0, 100 / 255.0f}));
}

TEST(TriadDropPanelSeedTest, TheSameSeedDrawsTheSameCards) {
    // Every call builds its own world, so the seed is the only input that differs between draws.
    auto draw = [](uint32_t seed) {
        BattleScreensWorld w(seed);
        w.BuildStage();
        w.stage->GameState = EGameState::None;
        std::vector<int> ids;
        for (const TriadsDrop& r : w.Show<TriadDropPanel>(TriadDropPanel::kName)->triadsDrops) ids.push_back(r.id);
        return ids;
    };
    const std::vector<int> a = draw(31);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(draw(31), a);
    std::vector<int> other;
    // Two seeds may draw the same cards by chance, so up to eight seeds (32 to 39) are tried and
    // the loop stops at the first draw that differs from a.
    for (uint32_t seed = 32; seed < 40 && (other.empty() || other == a); ++seed) other = draw(seed);
    EXPECT_NE(other, a);  // and the seed does matter
}

TEST_F(TriadDropPanelTest, LaterScreensOfferTheFixedTypeOnCardZeroAndOtherNonFirstTypesBeside) {
    // Clearing this flag selects the typed draw; the loop then sets by hand the type that a first
    // screen would have fixed.
    w.stage->isFirstTriadsDrop = false;
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        w.profile().SetFirstSelectType(type);
        TriadDropPanel* panel = Open();
        ASSERT_EQ(panel->triadsDrops.size(), 3u);
        EXPECT_EQ(panel->triadsDrops[0].type, type);
        EXPECT_NE(panel->triadsDrops[0].id, ReadJson::Instance()->TriadsDrops.front().id);  // position 0 never
        for (int i = 1; i < 3; ++i) {
            EXPECT_NE(panel->triadsDrops[size_t(i)].type, type);
            EXPECT_NE(panel->triadsDrops[size_t(i)].frist, 1);
        }
        // Only cards 1 and 2 need comparing: card 0 has the fixed type and the other two do not,
        // so it cannot be the same row as either.
        EXPECT_NE(panel->triadsDrops[1].id, panel->triadsDrops[2].id);
        EXPECT_TRUE(w.Logged(platform::LogType::Log, "必出装备id：" + std::to_string(panel->triadsDrops[0].id)));
        // The panel is hidden and given time to close, so that the next type starts from a fresh
        // showing.
        w.ui->HideUIPanel(TriadDropPanel::kName);
        w.engine().RunFor(0.5f);
    }
}

TEST_F(TriadDropPanelTest, TakingACardGrantsItsBuffOnceAndResumesPlay) {
    TriadDropPanel* panel = Open();
    // The expected buffs come from a trial run of AddBuffDic. BuffDic must be restored before the
    // tap, or the card's buff would be added on top of the trial one.
    const std::map<int, double> before = w.profile().BuffDic;
    w.profile().AddBuffDic(panel->TriadDropItems[1]->buffid);
    const std::map<int, double> expected = w.profile().BuffDic;
    w.profile().BuffDic = before;
    int weaponUpdates = 0, typeEvents = 0;
    int k1 = 0, k2 = 0;
    // k1 and k2 lend only their addresses, a different one for each handler; their values are
    // never used.
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_UPDATE_WEAPON_NUM,
                                                 EventHandlerFunction(&k1, [&] { ++weaponUpdates; }));
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_FIRST_TRIADS_TYPE,
                                                 EventHandlerFunction(&k2, [&] { ++typeEvents; }));
    ASSERT_TRUE(w.Tap(panel->TriadDropItems[1].Get()));
    EXPECT_FALSE(w.Tap(panel->TriadDropItems[1].Get()));  // the closing screen no longer reacts
    EXPECT_FALSE(w.Tap(panel->TriadDropItems[0].Get()));
    w.engine().RunFor(0.5f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(weaponUpdates, 1);
    EXPECT_EQ(typeEvents, 1);
    EXPECT_FALSE(w.stage->isFirstTriadsDrop);
    EXPECT_EQ(w.stage->GameState, EGameState::Playing);
    EXPECT_EQ(w.profile().BuffDic, expected);  // once, for all the presses
    // The two refused taps add no sound, so the count stays at one.
    EXPECT_EQ(std::count(w.sounds.begin(), w.sounds.end(), "tapButton"), 1);
}

TEST_F(TriadDropPanelTest, RefreshAndTakeAllOnlyAfterAVerifiedVideo) {
    TriadDropPanel* panel = Open();
    // This is a copy, so it keeps the original draw when a refresh replaces the panel's rows.
    const std::vector<TriadsDrop> first = panel->triadsDrops;
    for (const char* failed : {"not_verified", "skipped", "load_error", "video_error"}) {
        SetAdOutcome(failed);
        ASSERT_TRUE(w.Tap(panel->refBtn.Get()));
        ASSERT_TRUE(w.Tap(panel->getAllBtn.Get()));
        // The outcome of a video arrives through engine steps, so the unchanged cards mean
        // something only after stepping.
        w.engine().Step(4);
        EXPECT_EQ(panel->triadsDrops, first) << failed;
        EXPECT_TRUE(panel->gameObject()->activeSelf()) << failed;
    }
    EXPECT_EQ(w.stage->GameState, EGameState::None);

    SetAdOutcome("verified");
    std::vector<TriadsDrop> redrawn;
    // A redraw can repeat the same three rows, so up to five refreshes are allowed, ending at the
    // first different draw.
    for (int i = 0; i < 5 && (redrawn.empty() || redrawn == first); ++i) {
        ASSERT_TRUE(w.Tap(panel->refBtn.Get()));
        w.engine().Step(4);
        redrawn = panel->triadsDrops;
    }
    EXPECT_NE(redrawn, first);
    EXPECT_EQ(w.stage->GameState, EGameState::None);  // still paused after a refresh
    EXPECT_EQ(w.profile().FirstSelectType(), redrawn[0].type);  // a refreshed first screen fixes the type again

    const std::map<int, double> before = w.profile().BuffDic;
    for (const TriadsDrop& r : redrawn) w.profile().AddBuffDic(r.id);  // in screen order
    const std::map<int, double> expected = w.profile().BuffDic;
    w.profile().BuffDic = before;
    ASSERT_TRUE(w.Tap(panel->getAllBtn.Get()));
    w.engine().Step(4);
    w.engine().RunFor(0.5f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(w.stage->GameState, EGameState::Playing);
    EXPECT_FALSE(w.stage->isFirstTriadsDrop);
    EXPECT_EQ(w.profile().BuffDic, expected);
    // Two means one refresh plus one take-all. It therefore also relies on the loop above needing
    // a single refresh; a second one would make it three.
    EXPECT_EQ(w.adNames.size(), 2u);  // only the verified videos came back
}

TEST_F(TriadDropPanelTest, FewerRowsThanCardsShowWhatThereIsAndNoneResumesPlay) {
    TriadDropPanel* panel = Open();
    w.ui->HideUIPanel(TriadDropPanel::kName);
    w.engine().RunFor(0.5f);
    auto& rows = ReadJson::Instance()->TriadsDrops;
    // The table outlives this test, so the full copy is kept and written back at the end for the
    // tests that follow.
    const std::vector<TriadsDrop> shipped = rows;
    // Only two first-screen rows left.
    int kept = 0;
    // The counter moves only for rows with frist 1, because && stops early on the others. The
    // first two such rows count 1 and 2 and stay, the third counts 3 and is erased, and rows with
    // another frist remain.
    std::erase_if(rows, [&](const TriadsDrop& r) { return r.frist == 1 && ++kept > 2; });
    const int firstRows = 2;
    panel = Open();
    EXPECT_EQ(panel->shownCards(), firstRows);
    EXPECT_EQ(int(panel->triadsDrops.size()), firstRows);
    w.ui->HideUIPanel(TriadDropPanel::kName);
    w.engine().RunFor(0.5f);

    // Nothing at all: the screen says so and play resumes by itself.
    rows.clear();
    panel = Open();
    EXPECT_EQ(panel->shownCards(), 0);
    EXPECT_TRUE(panel->tipText->gameObject()->activeSelf());
    EXPECT_EQ(panel->tipText->text(), TriadDropPanel::kNothingToOffer);
    // No tap is made here: closing and resuming must both happen within these two seconds.
    w.engine().RunFor(2.0f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(w.stage->GameState, EGameState::Playing);
    rows = shipped;
}

TEST_F(TriadDropPanelTest, TheConsoleOrASettledStageKeepsThePause) {
    TriadDropPanel* panel = Open();
    // With this flag set, taking a card still closes the screen but must leave the stage paused.
    w.stage->isShowGMPanel = true;
    ASSERT_TRUE(w.Tap(panel->TriadDropItems[0].Get()));
    w.engine().RunFor(0.5f);
    EXPECT_EQ(w.stage->GameState, EGameState::None);

    // The flag is cleared so that the second half depends on the win alone.
    w.stage->isShowGMPanel = false;
    panel = Open();
    w.stage->Win();  // the last boss fell while the screen was up; the card is taken in that same frame
    ASSERT_TRUE(w.Tap(panel->TriadDropItems[0].Get()));
    // The state is checked right after the tap and again once closing has had time to run, so a
    // resume at either moment would be caught.
    EXPECT_NE(w.stage->GameState, EGameState::Playing);
    w.engine().RunFor(0.5f);
    EXPECT_NE(w.ui->GetUIPanel(WinPanel::kName), nullptr);  // settled once, with its screen
    EXPECT_NE(w.stage->GameState, EGameState::Playing);
}

}  // namespace
