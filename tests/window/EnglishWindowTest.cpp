// The game in English in a real window: a run with the "language" setting (what `corvane --lang en`
// sets) draws English captions on the home screen and in a stage; the settings switch, clicked with the
// mouse, redraws the screen in Chinese at once and stores the choice, and a start on a folder holding
// that choice draws English again.
#include <gtest/gtest.h>

#include <string>

#include "battle/Player.h"
#include "battle/StationManager.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/Ui.h"
#include "profile/LanguageSetting.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/StationPanel.h"
#include "ui/home/HomePanel.h"
#include "ui/home/SetPanel.h"
#include "window/HomeWindowTestKit.h"

namespace corvane {
namespace {

using namespace platform;

class EnglishWindowTest : public testkit::HomeWindowTest {
protected:
    Text* Caption(Component* holder, const std::string& path) {
        Transform* t = holder->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
    // Glyph pixels of a label: pixels in its own colour inside its rectangle.
    int Glyphs(const Text* t) const { return CountNear(RectOf(t), t->color(), 40); }
    // Pixels that changed inside a rectangle between the last two pictures.
    int Changed(const std::vector<uint8_t>& before, const Rect& r) const {
        int n = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const auto a = sdl::GameWindow::At(before, width, x, height - 1 - y), b = AtScreen(float(x), float(y));
                n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            }
        return n;
    }
};

TEST_F(EnglishWindowTest, HomeAndTheStageShowEnglishCaptionsAndTheSwitchRedrawsAtOnce) {
    Application::Get().SetSetting(LanguageSetting::kSetting, LanguageSetting::kEnglish);
    StationPanel* station = BootToHome("english-home-data");
    ASSERT_NE(station, nullptr);
    Snap();
    Save("english-home.png");
    auto* home = GameObject::FindComponent<HomePanel>();
    ASSERT_NE(home, nullptr);
    Text* title = Caption(station, "Title");
    Text* start = Caption(station->startBtn.Get(), "Text");
    Text* tab = Caption(home->bottomToggles.at(size_t(HomePanel::kStationTab)).Get(), "Caption");
    ASSERT_TRUE(title && start && tab);
    EXPECT_EQ(title->displayedText(), "Choose a stage");
    EXPECT_EQ(start->displayedText(), "Start");
    EXPECT_EQ(tab->displayedText(), "Stages");
    for (const Text* t : {title, start, tab}) EXPECT_GT(Glyphs(t), 60) << "glyphs of \"" << t->displayedText() << "\"";

    // The switch in the settings panel, with the mouse: Chinese at once, under the open panel too.
    Click(station->setBtn.Get());
    Frames(40);
    auto* set = GameObject::FindComponent<SetPanel>();
    ASSERT_TRUE(set && set->languageToggle);
    Text* setTitle = Caption(set, "Window/Title");
    Text* switchLabel = Caption(set, "Window/languageToggle/Label");
    EXPECT_EQ(setTitle->displayedText(), "Options");
    Snap();
    Save("english-settings.png");
    EXPECT_GT(Glyphs(switchLabel), 60) << "the switch's caption";
    const std::vector<uint8_t> english = pixels;
    Click(set->languageToggle.Get());
    Frames(10);
    Snap();
    Save("english-settings-chinese.png");
    EXPECT_EQ(setTitle->displayedText(), "设置");
    EXPECT_EQ(title->displayedText(), "选择关卡");
    EXPECT_GT(Changed(english, RectOf(setTitle)), 100) << "the title is drawn again in Chinese";
    EXPECT_EQ(Prefs::Get().GetString(LanguageSetting::kPrefsKey), LanguageSetting::kChinese);
    Click(set->languageToggle.Get());
    Frames(10);
    EXPECT_EQ(setTitle->displayedText(), "Options");
    EXPECT_EQ(Prefs::Get().GetString(LanguageSetting::kPrefsKey), LanguageSetting::kEnglish);
    Click(set->backPanel.Get());
    Frames(40);

    // A stage: the prepare screen and the HUD.
    Click(station->startBtn.Get());
    for (int i = 0; i < 600 && !(world.engine.activeSceneName() == "StationScene" && Player::Existing()); ++i) Frames(1);
    ASSERT_EQ(world.engine.activeSceneName(), "StationScene");
    Frames(40);
    auto* prepare = GameObject::FindComponent<PreparePanel>();
    ASSERT_NE(prepare, nullptr);
    Snap();
    Save("english-prepare.png");
    Text* prepareTitle = Caption(prepare, "Title");
    ASSERT_NE(prepareTitle, nullptr);
    EXPECT_EQ(prepareTitle->displayedText(), "Get ready");
    EXPECT_GT(Glyphs(prepareTitle), 60);
    Click(prepare->QiYuBtn.Get());
    auto shown = [](const Ref<Button>& b) { return b && b->gameObject()->activeInHierarchy(); };
    for (int i = 0; i < 600 && !shown(prepare->GetBtn); ++i) Frames(1);
    ASSERT_TRUE(shown(prepare->GetBtn));
    Frames(30);
    Snap();
    Save("english-prepare-offer.png");
    Click(prepare->GetBtn.Get());
    for (int i = 0; i < 600 && !shown(prepare->startBtn); ++i) Frames(1);
    Frames(30);
    Click(prepare->startBtn.Get());
    Frames(120);
    StationManager* sm = StationManager::Existing();
    ASSERT_TRUE(sm && sm->StationInfo);
    ASSERT_EQ(sm->GameState, EGameState::Playing);
    Snap();
    Save("english-stage.png");
    EXPECT_EQ(sm->StationInfo->displayedText(), "Stage 1  0/21");
    EXPECT_GT(Glyphs(sm->StationInfo.Get()), 60) << "the stage caption on the HUD";
    ASSERT_TRUE(sm->swordNumText);
    EXPECT_EQ(sm->swordNumText->displayedText().rfind("Knell x", 0), 0u) << sm->swordNumText->displayedText();
}

TEST_F(EnglishWindowTest, TheStoredChoiceDrawsEnglishAtTheNextStart) {
    // The folder as the switch left it in the run before; this run names no language.
    StationPanel* station = BootToHome("english-restart-data", [] {
        Prefs::Get().SetString(LanguageSetting::kPrefsKey, LanguageSetting::kEnglish);
    });
    ASSERT_NE(station, nullptr);
    Snap();
    Text* title = Caption(station, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->displayedText(), "Choose a stage");
    EXPECT_GT(Glyphs(title), 60);
}

}  // namespace
}  // namespace corvane
