// F4 during a stage shows the run report over the HUD and hides it again.
#include <gtest/gtest.h>

#include "app/bot/RunReportOverlay.h"
#include "battle/SceneLoader.h"
#include "battle/StageTestKit.h"
#include "e2e/StageScreensKit.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

using namespace corvane;
using namespace corvane::testkit;

namespace {

// Looks for the text by address among the graphics the event system walks, so it tells whether the
// widget is really drawn, which the overlay's own shown() flag could not prove.
bool Drawn(const platform::Text* text) {
    bool found = false;
    platform::EventSystem::current().ForEachGraphic([&](const platform::UiDrawItem& item) {
        if (item.graphic == text) found = true;
    });
    return found;
}

TEST(RunReportOverlay, F4ShowsTheFiguresOverTheStageAndHidesThem) {
    StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    bot::RunReportOverlay* overlay = bot::RunReportOverlay::Place();
    EXPECT_EQ(bot::RunReportOverlay::Place(), overlay) << "one per engine";
    // Play has to start before the two seconds are run, since the clock checked below counts
    // playing time only.
    w.Play();
    w.Run(2.0f);
    EXPECT_FALSE(overlay->shown());
    EXPECT_NEAR(overlay->playSeconds(), 2.0, 0.05) << "the clock runs while the stage plays";

    // Set before the key press, and to different numbers, so that each match in the text below can
    // only come from its own figure.
    w.sm->killedBossNum = 3;
    w.sm->coinOutGame = 42;
    w.sm->tally.AddKill();
    platform::Input::Get().PressKey(platform::KeyCode::F4);
    // The key press takes effect in a frame, so some time must run before the overlay is asked
    // whether it is shown.
    w.Run(0.1f);
    ASSERT_TRUE(overlay->shown());
    ASSERT_TRUE(overlay->text());
    const std::string text = overlay->text()->text();
    EXPECT_NE(text.find("bosses 3/21"), std::string::npos) << text;
    EXPECT_NE(text.find("coins 42"), std::string::npos) << text;
    EXPECT_NE(text.find("kills 1"), std::string::npos) << text;
    // Only a kill was tallied and no damage, so the sword's share of the text is still 0.
    EXPECT_NE(text.find("damage: sword 0"), std::string::npos) << text;
    EXPECT_TRUE(Drawn(overlay->text())) << "the report is part of the drawn widget trees";
    EXPECT_FALSE(platform::EventSystem::current().RaycastTop({540, 1300}) == overlay->text()) << "it takes no taps";

    // Paused, the clock stands.
    w.sm->GameState = EGameState::None;
    // One frame passes under the new state before the clock is read; after that a full second must
    // add nothing at all.
    w.Frame();
    const double paused = overlay->playSeconds();
    w.Run(1.0f);
    EXPECT_DOUBLE_EQ(overlay->playSeconds(), paused);

    // The stage is still paused here, so this also shows that F4 works while the clock stands.
    platform::Input::Get().PressKey(platform::KeyCode::F4);
    w.Run(0.1f);
    EXPECT_FALSE(overlay->shown());
    EXPECT_FALSE(Drawn(overlay->text()));
}

// The shipped stage scene carries the report; leaving the stage takes it away, shown or not, and F4 at
// home shows nothing. The next stage has its own, hidden, with its clock at zero.
TEST(RunReportOverlay, TheReportBelongsToTheStageAndGoesWhenItIsLeft) {
    testkit::RealStageWorld w;
    ASSERT_TRUE(w.LoadStage()) << w.Problems();
    // Place() is not called in this test: the overlay has to come out of the loaded scene itself.
    auto* overlay = platform::GameObject::FindObjectOfType<bot::RunReportOverlay>(true);
    ASSERT_NE(overlay, nullptr) << "the stage scene places the report";
    platform::Input::Get().PressKey(platform::KeyCode::F4);
    w.engine().Step(2);
    ASSERT_TRUE(overlay->shown());
    // A Ref turns false once its object is destroyed, which a raw pointer could not show; the
    // check after the scene change relies on it.
    platform::Ref<platform::Text> text = overlay->text();
    ASSERT_TRUE(text);
    EXPECT_TRUE(Drawn(text.Get()));

    // Counted beforehand, so the check below sees exactly one more home scene whatever was loaded
    // earlier.
    const int homes = w.homeScenes;
    SceneLoader::Load(SceneLoader::kHomeScene);
    w.engine().Step(3);
    ASSERT_EQ(w.homeScenes, homes + 1);
    // The first overlay is gone from here on, so its pointer must not be used again; the test
    // searches anew each time.
    EXPECT_EQ(platform::GameObject::FindObjectOfType<bot::RunReportOverlay>(true), nullptr);
    EXPECT_FALSE(text) << "the report went with the stage";
    bool anyText = false;
    platform::EventSystem::current().ForEachGraphic([&](const platform::UiDrawItem& item) {
        // Any text counts, not just the report's, so this holds only while the home scene of this
        // world draws none of its own.
        if (dynamic_cast<const platform::Text*>(item.graphic)) anyText = true;
    });
    EXPECT_FALSE(anyText) << "nothing of the report is drawn at home";
    platform::Input::Get().PressKey(platform::KeyCode::F4);
    w.engine().Step(2);
    EXPECT_EQ(platform::GameObject::FindObjectOfType<bot::RunReportOverlay>(true), nullptr) << "F4 at home makes none";

    ASSERT_TRUE(w.LoadStage()) << w.Problems();
    auto* again = platform::GameObject::FindObjectOfType<bot::RunReportOverlay>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(platform::GameObject::FindObjectsOfType<bot::RunReportOverlay>(true).size(), 1u);
    // The first report was left shown, so being hidden here proves that its state was not carried
    // over.
    EXPECT_FALSE(again->shown());
    EXPECT_DOUBLE_EQ(again->playSeconds(), 0.0);
}

}  // namespace
