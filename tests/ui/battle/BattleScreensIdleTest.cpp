// Screens left open allocate nothing per frame: the three-choice and prepare screens at rest, and the
// video overlay while its countdown runs between two whole seconds.
#include <gtest/gtest.h>

#include "platform/sdk/TapAdVideoOverlay.h"
#include "testkit/AllocationCounter.h"
#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/TriadDropPanel.h"

using namespace corvane;
using corvane::testkit::AllocationCounter;

TEST(BattleScreensIdleTest, OpenScreensAndARunningVideoMakeNoPerFrameGarbage) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    testkit::BattleScreensWorld w;
    w.BuildStage();
    auto h = platform::Assets::Instantiate(PreparePanel::kName, w.ui->normal.Get());
    w.engine().RunUntil([&] { return h->IsDone(); }, 1.0f);
    w.stage->GameState = EGameState::None;
    ASSERT_NE(w.Show<TriadDropPanel>(TriadDropPanel::kName), nullptr);
    w.engine().Step(30);
    AllocationCounter count;
    count.Start();
    w.engine().Step(60);
    EXPECT_EQ(count.Stop(), 0);

    testkit::SetAdOutcome("play");
    platform::Application::Get().SetSetting(platform::TapAdSdk::kVideoSecondsSetting, "5");
    AppInterface::Instance()->ShowADbyName("Copy");
    w.engine().Step(3);
    ASSERT_NE(platform::GameObject::FindComponent<platform::TapAdVideoOverlay>(), nullptr);
    w.engine().RunFor(0.05f);  // just past a whole second: the next 0.8 s show the same number
    count.Start();
    w.engine().RunFor(0.8f);
    EXPECT_EQ(count.Stop(), 0);
}
