// A player's loop, headless: home -> stage select -> a stage -> settled as won -> home, where the next
// stage is unlocked and selectable; and the next start of the program still has it.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/SceneLoader.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::GameObject;

namespace {

// What the stage's win settles into the profile before it goes home (the win screen's part).
void WinTheStage() {
    // A win raises the unlocked stage only when the newest one was played. Winning stage 1 with 1
    // unlocked makes it 2; winning a replay of stage 1 with 3 unlocked leaves it at 3, so a replay
    // never takes progress away.
    PlayerData* profile = PlayerData::Instance();
    if (profile->CurrentLevel() + 1 > profile->UnlockLevel()) profile->SetUnlockLevel(profile->CurrentLevel() + 1);
    // Asking for the scene is not enough for the tests: each caller runs the engine with
    // RunUntilHome before it looks at home again.
    SceneLoader::Load("MainScene");
}

// Filled in by the scene builder that UseBareStage registers, so a test can tell how often a stage
// was entered and which one it was.
struct StagesPlayed {
    int count = 0;
    int lastLevel = 0;
};

// Stands a single empty object in for the whole stage, so no battle runs and a win is whatever
// WinTheStage writes. The level is read while the scene is being built, which shows what the stage
// select had chosen by then. The builder keeps a reference to `played`, so no stage may be loaded
// once that is gone.
void UseBareStage(testkit::HomeWorld& home, StagesPlayed& played) {
    home.RegisterStationScene([&played] {
        ++played.count;
        played.lastLevel = PlayerData::Instance()->CurrentLevel();
        GameObject::Create("BareStage");
    });
}

// Clicks by way of the event system instead of calling the button itself; the result says whether
// the click was taken, and callers assert it.
bool Tap(platform::Button* b) { return platform::EventSystem::current().ClickOn(b->gameObject()); }

TEST(HomeRoundTrip, WinningAStageUnlocksTheNextAndARestartKeepsIt) {
    // Both worlds below are given this folder. It is the only thing they share, so what the second
    // one knows of the first must have been stored there.
    const std::filesystem::path folder = testkit::ReadJsonWorld::NewFolder();
    {
        testkit::HomeWorld home(21, folder, false);
        StagesPlayed played;
        UseBareStage(home, played);
        ASSERT_TRUE(home.Boot()) << home.Problems();
        EXPECT_EQ(home.station()->StationIndex(), 1);

        // Pass 1 plays stage 1 and leaves 2 unlocked; pass 2 plays stage 2 and leaves 3. Each pass
        // depends on the unlock of the one before.
        for (int stage = 1; stage <= 2; ++stage) {
            // Fetched anew on each pass, because home has been left and loaded again since the
            // last one.
            StationPanel* select = home.station();
            EXPECT_EQ(select->StationIndex(), stage) << "centred on the newest stage";
            ASSERT_TRUE(select->startBtn->interactable());
            ASSERT_TRUE(Tap(select->startBtn.Get())) << "the start button is where a player taps";
            ASSERT_TRUE(home.RunUntilScene("StationScene")) << home.Problems();
            EXPECT_EQ(played.lastLevel, stage);
            WinTheStage();
            ASSERT_TRUE(home.RunUntilHome()) << home.Problems();
            EXPECT_EQ(home.profile()->UnlockLevel(), stage + 1);
            // One character per panel, 1 for the active one: here the third, which belongs to
            // bottom toggle 2.
            EXPECT_EQ(home.ActivePanels(), "00100");
        }
        EXPECT_EQ(played.count, 2);

        // Stage 3 is selectable, stage 4 is not; stage 1 can be replayed.
        StationPanel* select = home.station();
        EXPECT_EQ(select->StationIndex(), 3);
        ASSERT_TRUE(Tap(select->rightBtn.Get()));
        EXPECT_FALSE(select->startBtn->interactable());
        // The tap to the right moved from stage 3 to the locked stage 4, so three taps to the left
        // end on stage 1.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(select->leftBtn.Get()));
        EXPECT_EQ(select->StationIndex(), 1);
        EXPECT_TRUE(select->startBtn->interactable());
        EXPECT_EQ(home.Problems(), "");
    }
    {
        // The first world is destroyed at the end of its block, before this one starts, as when
        // the program is closed and opened again.
        testkit::HomeWorld again(22, folder, true);
        ASSERT_TRUE(again.Boot()) << again.Problems();
        EXPECT_EQ(again.profile()->UnlockLevel(), 3) << "the stored profile survived the restart";
        EXPECT_EQ(again.station()->StationIndex(), 3);
        EXPECT_TRUE(again.station()->startBtn->interactable());
        EXPECT_EQ(again.profile()->BoxItem_GK().size(), 3u);
    }
}

// The same loop through the input service, as a window's mouse feeds it: a tap where each control is.
TEST(HomeRoundTrip, ThePointerPlaysTheSameLoop) {
    testkit::HomeWorld home(23);
    StagesPlayed played;
    UseBareStage(home, played);
    ASSERT_TRUE(home.Boot()) << home.Problems();
    // Taps the centre of the control's rectangle on screen, so a control that is misplaced or
    // covered fails here although a direct click would work. The frames after it let the input be
    // handled before the caller checks the outcome.
    auto tapAt = [&](GameObject* go) {
        platform::Input::Get().Tap(platform::RectTransform::Of(go)->worldRect().center());
        home.engine().Step(3);
    };
    home.engine().RunFor(1);
    tapAt(home.home()->bottomToggles.at(3)->gameObject());
    EXPECT_EQ(home.ActivePanels(), "00010");
    tapAt(home.home()->bottomToggles.at(2)->gameObject());
    EXPECT_EQ(home.ActivePanels(), "00100");
    tapAt(home.station()->rightBtn->gameObject());
    EXPECT_EQ(home.station()->StationIndex(), 2);
    EXPECT_FALSE(home.station()->startBtn->interactable()) << "stage 2 is still locked";
    home.engine().RunFor(0.6f);
    tapAt(home.station()->leftBtn->gameObject());
    EXPECT_EQ(home.station()->StationIndex(), 1);
    home.engine().RunFor(0.6f);
    tapAt(home.station()->startBtn->gameObject());
    ASSERT_TRUE(home.RunUntilScene("StationScene")) << home.Problems();
    EXPECT_EQ(played.lastLevel, 1);
    WinTheStage();
    ASSERT_TRUE(home.RunUntilHome()) << home.Problems();
    // Stage 2, found locked earlier in this test, is now the newest one, so home centres on it and
    // its start button works.
    EXPECT_EQ(home.station()->StationIndex(), 2);
    EXPECT_TRUE(home.station()->startBtn->interactable());
}

// The experience a won stage credits levels the profile up on the way home: the home strip's bar does
// it (the "lv" table's requirement of the level it starts from, k times over), the strip shows the new
// level and the next start of the program reads it back.
TEST(HomeRoundTrip, ExperienceFromWonStagesLevelsTheProfileUpAtHome) {
    const std::filesystem::path folder = testkit::ReadJsonWorld::NewFolder();
    // Stage 1 pays 210 experience; the table asks 85, 110, 135, 160, 185, ... to leave levels 1, 2, ...
    const struct {
        int lv, exp;
    } after[] = {{3, 40}, {4, 115}, {6, 5}};  // 210 at 1: 2x85; 250 at 3: 1x135; 325 at 4: 2x160
    {
        testkit::HomeWorld home(24, folder, false);
        StagesPlayed played;
        UseBareStage(home, played);
        ASSERT_TRUE(home.Boot()) << home.Problems();
        const auto& rows = ReadJson::Instance()->LvItemDatas;
        ASSERT_GE(rows.size(), 6u);
        ASSERT_EQ(rows[0].exp, 85);
        ASSERT_EQ(rows[3].exp, 160);
        EXPECT_EQ(home.home()->level->text(), "1级");
        int lvEvents = 0;
        EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LV_ADD,
                                                     EventHandlerFunction(&lvEvents, [&] { ++lvEvents; }));
        for (const auto& want : after) {
            ASSERT_TRUE(Tap(home.station()->startBtn.Get()));
            ASSERT_TRUE(home.RunUntilScene("StationScene")) << home.Problems();
            PlayerData* profile = home.profile();
            const int before = profile->LV();
            profile->SetExp(profile->Exp() + 210);  // what the win screen credits
            EXPECT_EQ(profile->LV(), before) << "nothing levels up inside the stage";
            WinTheStage();
            const int events = lvEvents;
            ASSERT_TRUE(home.RunUntilHome()) << home.Problems();
            EXPECT_EQ(profile->LV(), want.lv);
            EXPECT_EQ(profile->Exp(), want.exp);
            EXPECT_EQ(lvEvents, events + 1) << "one level change sent";
            EXPECT_EQ(home.home()->level->text(), std::to_string(want.lv) + "级");
            const int need = rows[size_t(want.lv - 1)].exp;
            EXPECT_NEAR(home.home()->exp->size(), float(want.exp) / float(need), 1e-5f);
        }
        EXPECT_EQ(home.Problems(), "");
        EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LV_ADD,
                                                        EventHandlerFunction(&lvEvents, [&] { ++lvEvents; }));
    }
    {
        testkit::HomeWorld again(25, folder, true);
        ASSERT_TRUE(again.Boot()) << again.Problems();
        EXPECT_EQ(again.profile()->LV(), 6) << "the stored level";
        EXPECT_EQ(again.profile()->Exp(), 5);
        EXPECT_EQ(again.home()->level->text(), "6级");
    }
}

}  // namespace
