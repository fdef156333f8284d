// The home panel's tab bar and strip, the settings panel and the tap sounds, on the real home scene.
#include <gtest/gtest.h>

#include <string>

#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/SaveJson.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::Color;

namespace {

// Each test gets a fresh world, and a boot that fails ends the test in SetUp before its body can
// touch a missing panel. Tests act through the controls or the profile and read the result back
// from the live panels.
class HomePanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.Boot()) << home.Problems(); }
    // Tabs count from 0 in bar order; at() throws on an index outside the list instead of reading
    // past it.
    platform::Toggle* Tab(int i) { return home.home()->bottomToggles.at(size_t(i)).Get(); }
    // Relies on child order: the tab's second child must be the one carrying the caption's Text,
    // so reordering the tab's children breaks every colour check.
    Color Caption(int i) {
        return Tab(i)->transform()->GetChild(1)->gameObject()->GetComponent<platform::Text>()->color();
    }
    // Compares the shared pointers, so an equal-looking copy of the sprite does not count as the
    // same one.
    bool Sprite(int i, const std::shared_ptr<platform::Sprite>& s) {
        return Tab(i)->GetComponent<platform::Image>()->sprite() == s;
    }
    testkit::HomeWorld home;
};

TEST_F(HomePanelTest, TabsSwitchTheContentPanelsWithTheirSpritesAndCaptionColours) {
    HomePanel* panel = home.home();
    ASSERT_EQ(panel->bottomToggles.size(), 4u);
    ASSERT_EQ(home.gm()->Panels.size(), 5u);
    const Color on = ReadJson::GetColor("#fff8ab"), off = ReadJson::GetColor("#a68e64");
    // One character per content panel in index order, with 1 for an active one: "00100" means only
    // panel 2 is showing. There are five panels but four tabs, so the last position has no tab of
    // its own.
    EXPECT_EQ(home.ActivePanels(), "00100");
    EXPECT_TRUE(Sprite(2, panel->bottomtoggleIsonSprite));
    EXPECT_EQ(Caption(2), on);
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(Sprite(i, panel->bottomtoggleIsoffSprite)) << i;
        EXPECT_EQ(Caption(i), off) << i;
    }

    // As a player: a tap on the ranking tab.
    ASSERT_TRUE(platform::EventSystem::current().ClickOn(Tab(3)->gameObject()));
    EXPECT_EQ(home.ActivePanels(), "00010");
    EXPECT_TRUE(Sprite(3, panel->bottomtoggleIsonSprite));
    EXPECT_EQ(Caption(3), on);
    EXPECT_TRUE(Sprite(2, panel->bottomtoggleIsoffSprite));
    EXPECT_EQ(Caption(2), off);

    ASSERT_TRUE(Tab(0)->Click());
    EXPECT_EQ(home.ActivePanels(), "10000");
    // A second click on the selected tab must not switch it off, or no content panel would be left
    // showing.
    Tab(0)->Click();
    EXPECT_TRUE(Tab(0)->isOn()) << "the tab that is on stays on";
    EXPECT_EQ(home.ActivePanels(), "10000");
}

TEST_F(HomePanelTest, ReShowingTheHomePanelGoesBackToTheStageTabAndEmptiesTheBuffs) {
    // Leaves the default tab and seeds two buffs first, so that both the return to tab 2 and the
    // emptied map are visible changes.
    Tab(3)->Click();
    home.profile()->BuffDic[3] = 12.5;
    home.profile()->BuffDic[9] = 4;
    UIManager::Instance()->ShowUIPanel("UIPanel/HomePanel");
    EXPECT_EQ(home.ActivePanels(), "00100");
    EXPECT_TRUE(Tab(2)->isOn());
    EXPECT_FALSE(Tab(3)->isOn());
    EXPECT_TRUE(home.profile()->BuffDic.empty());
}

TEST_F(HomePanelTest, TheTalentButtonOnlyTellsTalentsAreNotOpen) {
    // The panels are compared with their state before the tap, so the test holds whichever tab is
    // the default.
    const std::string before = home.ActivePanels();
    ASSERT_TRUE(platform::EventSystem::current().ClickOn(home.home()->tianfuBtn->gameObject()));
    EXPECT_EQ(home.gm()->effect->text->text(), "暂未开放天赋功能");
    EXPECT_EQ(home.ActivePanels(), before);
}

TEST_F(HomePanelTest, TheStripShowsLevelCoinsAndExperienceAndFollowsThem) {
    HomePanel* panel = home.home();
    EXPECT_EQ(panel->coin->text(), "0");
    EXPECT_EQ(panel->level->text(), "1级");
    home.profile()->SetCoinNum(321);
    EXPECT_EQ(panel->coin->text(), "321") << "a purchase at home shows at once";
    home.profile()->SetLV(3);
    EXPECT_EQ(panel->level->text(), "3级");
    // Level 3 reads row 2 because the table is indexed from 0. The integer half is used on both
    // sides of the check: a need of 5 would give 2 experience and an expected bar of 2/5, not 1/2.
    const int need = ReadJson::Instance()->LvItemDatas.at(2).exp;
    home.profile()->SetExp(need / 2);
    EXPECT_NEAR(panel->exp->size(), float(need / 2) / float(need), 1e-6);
    // Hidden, the bindings keep following, so the strip is right when it shows again.
    UIManager::Instance()->HideUIPanel("UIPanel/HomePanel");
    home.profile()->SetCoinNum(5);
    EXPECT_EQ(panel->coin->text(), "5");
}

TEST_F(HomePanelTest, EveryButtonAndTabPlaysTheTapSound) {
    int taps = 0;
    int key = 0;
    // The event carries the sound's name, so other sounds passing through the same event are not
    // counted. The listener writes to a local by reference, which ties it to this test's scope.
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_PLAY_MUSIC, DataEventHandlerFunction(&key, [&](Corvane::EventArgs& e) {
            if (e.Data().ToString() == "tapButton") ++taps;
        }));
    Tab(3)->Click();
    EXPECT_EQ(taps, 1);
    // This click turns tab 2 on and tab 3 off, yet may add only one sound: the tab going off has
    // to stay silent.
    Tab(2)->Click();
    EXPECT_EQ(taps, 2) << "a tab turning on";
    home.home()->tianfuBtn->Click();
    StationPanel* station = home.station();
    // Click() goes straight to each button, so the settings panel opened by the second one does
    // not stop the two after it. The total is 2 tabs, 1 talent button and these 4, which makes 7.
    for (auto* b : {station->rightBtn.Get(), station->setBtn.Get(), station->blessBtn.Get(), station->signinBtn.Get()})
        b->Click();
    EXPECT_EQ(taps, 7);
    home.engine().RunFor(0.5f);
    home.settings()->backPanel->Click();
    EXPECT_EQ(taps, 8);
}

// Adds nothing to the fixture; it only groups the settings tests under their own suite name.
class SetPanelTest : public HomePanelTest {};

TEST_F(SetPanelTest, TheMusicSliderPreviewsAndTheBackButtonStoresBothVolumesInOneSave) {
    GameManager* gm = home.gm();
    // The music source may not exist right after boot, so the engine runs until it does; the
    // volume checks below dereference it.
    ASSERT_TRUE(home.engine().RunUntil([&] { return bool(gm->bgAudio); }, 1));
    home.station()->setBtn->Click();
    SetPanel* set = home.settings();
    EXPECT_TRUE(set->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(set->_YySlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(set->_YxSlider->value(), 1.0f);
    home.engine().RunFor(0.4f);
    EXPECT_EQ(set->GetComponent<platform::Image>()->color(), (Color{0, 0, 0, 100 / 255.0f})) << "popped in, dimmed";

    ASSERT_TRUE(set->_YySlider->SetValueFromUser(0.3f));
    home.engine().Step();
    EXPECT_FLOAT_EQ(gm->bgAudio->volume(), 0.3f) << "the music follows the slider in the same frame";
    EXPECT_FLOAT_EQ(home.profile()->MusicValue(), 1.0f) << "a preview stores nothing";
    set->_YxSlider->SetValueFromUser(0.6f);

    // Counting starts after the slider moves, so only saves caused by the back button are seen.
    // Each log line equal to the saved message adds 1.
    int saves = 0;
    home.engine().log().AddHandler([&](const std::string& m, const std::string&, platform::LogType) {
        saves += m == PlayerData::kSavedLogLine;
    });
    ASSERT_TRUE(set->backPanel->Click());
    EXPECT_EQ(saves, 1) << "one player action, one stored change";
    EXPECT_FLOAT_EQ(home.profile()->MusicValue(), 0.3f);
    EXPECT_FLOAT_EQ(home.profile()->SoundValue(), 0.6f);
    // Parses the stored text itself, since the profile's values alone would not prove that the
    // change reached the preferences.
    auto stored = SaveJson::TryRead(*platform::Prefs::Get().Find("savedData"));
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->MusicValue, 0.3f);
    EXPECT_FLOAT_EQ(stored->SoundValue, 0.6f);
    EXPECT_FLOAT_EQ(gm->bgAudio->volume(), 0.3f);
    // The dimming goes at once on the click, while the panel object stays active until its closing
    // animation ends; hence the second check after 0.4 seconds.
    EXPECT_EQ(set->GetComponent<platform::Image>()->color().a, 0);
    home.engine().RunFor(0.4f);
    EXPECT_FALSE(set->gameObject()->activeSelf());

    // Opened again: the stored values.
    home.station()->setBtn->Click();
    EXPECT_FLOAT_EQ(set->_YySlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(set->_YxSlider->value(), 0.6f);
}

TEST_F(SetPanelTest, StoredVolumesOutsideTheRangeAreClampedForTheSliders) {
    struct Case {
        float stored, shown;
    };
    // NaN needs its own case because each ordered comparison with it is false, so a clamp made
    // only of less-than and greater-than tests would let it through. It is expected to become full
    // volume.
    for (Case c : {Case{7.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{0.4f, 0.4f}, Case{std::nanf(""), 1.0f}}) {
        // Writes the loaded save record directly, as if the bad value had come from storage,
        // before the panel opens and reads it.
        ReadJson::Instance()->savaData.MusicValue = c.stored;
        ReadJson::Instance()->savaData.SoundValue = c.stored;
        home.station()->setBtn->Click();
        SetPanel* set = home.settings();
        EXPECT_FLOAT_EQ(set->_YySlider->value(), c.shown) << c.stored;
        EXPECT_FLOAT_EQ(set->_YxSlider->value(), c.shown) << c.stored;
        set->backPanel->Click();
        // Lets the panel finish closing, so the next case opens it from the closed state.
        home.engine().RunFor(0.4f);
        EXPECT_FLOAT_EQ(home.profile()->MusicValue(), c.shown) << "closing stores the range's value";
    }
}

}  // namespace

#include "testkit/AllocationCounter.h"

namespace {

TEST_F(HomePanelTest, AnIdleHomeFrameAllocatesNothing) {
    if (!testkit::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    home.engine().RunFor(1);  // pops and slides settle
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    // The cases run in order in one world, so the settings case first returns to tab 2, which the
    // ranking case left.
    const Case cases[] = {
        {"stage select", [] {}},
        {"ranking", [&] { home.home()->bottomToggles.at(3)->Click(); }},
        {"settings open", [&] {
             home.home()->bottomToggles.at(2)->Click();
             home.station()->setBtn->Click();
         }},
    };
    for (const Case& c : cases) {
        c.open();
        // Opening a screen may allocate; a second of running lets that work finish before the
        // counter starts, so only the 60 idle frames are measured.
        home.engine().RunFor(1);
        testkit::AllocationCounter count;
        count.Start();
        home.engine().Step(60);
        EXPECT_EQ(count.Stop(), 0) << c.what;
    }
}

}  // namespace

namespace {

// The equipment and chest screens are built elsewhere: when their models are in the catalogue, the
// home scene puts them at tab 0 and 1; until then an empty panel holds each place.
TEST(HomeContentPanels, RegisteredEquipmentAndChestScreensTakeTheirTabs) {
    testkit::HomeWorld home;
    auto& catalogue = platform::AssetCatalogue::Get();
    // The models must be registered before Boot(), because the home scene chooses between model
    // and empty panel while it is being built.
    for (const char* key : {"UIPanel/EquipPanel", "UIPanel/BoxPanel"})
        catalogue.RegisterModel(key, [key] {
            // Dropping the 8 characters of "UIPanel/" turns "UIPanel/EquipPanel" into
            // "EquipPanelModel". The added suffix tells the registered model from the empty panel,
            // which is named plain "EquipPanel".
            auto* go = platform::GameObject::Create<platform::RectTransform>(std::string(key).substr(8) + "Model");
            go->AddComponent<platform::Image>();
            return go;
        });
    ASSERT_TRUE(home.Boot()) << home.Problems();
    EXPECT_EQ(home.panel(0)->name(), "EquipPanelModel");
    EXPECT_EQ(home.panel(1)->name(), "BoxPanelModel");
    // Taking the first two places must not shift the panels after them, since tabs address panels
    // by index.
    EXPECT_EQ(home.panel(4)->name(), "TalentPanel");
    EXPECT_EQ(platform::RectTransform::Of(home.panel(0))->worldRect(), (platform::Rect{0, 0, 1080, 1920}))
        << "a content panel fills the screen";
    home.home()->bottomToggles.at(1)->Click();
    EXPECT_EQ(home.ActivePanels(), "01000");
}

TEST(HomeContentPanels, WithoutThemEmptyPanelsKeepTheIndexes) {
    testkit::HomeWorld home;
    ASSERT_TRUE(home.Boot()) << home.Problems();
    auto& catalogue = platform::AssetCatalogue::Get();
    // Skips once a real equipment model is in the catalogue, because the name and the child count
    // below describe only the empty panel.
    if (catalogue.Contains("UIPanel/EquipPanel", platform::AssetKind::Model)) GTEST_SKIP() << "the equipment screen is built";
    EXPECT_EQ(home.panel(0)->name(), "EquipPanel");
    EXPECT_EQ(home.panel(0)->transform()->childCount(), 0);
    // An empty panel still has to switch like a full one, so tab 0 activates index 0 and nothing
    // else.
    home.home()->bottomToggles.at(0)->Click();
    EXPECT_EQ(home.ActivePanels(), "10000");
}

}  // namespace
