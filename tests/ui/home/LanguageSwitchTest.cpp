// The language of the screens: a run with the "language" setting (what `--lang` sets) shows English on
// every live label; the settings panel's switch changes every screen at once and is stored beside the
// save under its own key, never in the save record, so it survives a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/LanguageSetting.h"
#include "testkit/HomeWorld.h"
#include "ui/ScreenTexts.h"
#include "ui/battle/StationPanel.h"

using namespace corvane;

namespace {

bool HasChinese(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// The labels a player can see now whose text is not English (the player's own name is kept as written).
std::vector<std::string> ChineseLabels() {
    std::vector<std::string> out;
    for (platform::Text* t : platform::GameObject::FindComponents<platform::Text>())
        if (HasChinese(t->text()) && t->text() != testkit::HomeWorld::kPlayerNickname)
            out.push_back(t->gameObject()->name() + ": " + t->text());
    return out;
}

platform::Text* StageSelectTitle(testkit::HomeWorld& home) {
    return home.station()->transform()->Find("Title")->gameObject()->GetComponent<platform::Text>();
}

TEST(LanguageSwitch, TheRunsLanguageShowsEnglishEverywhereAndTheSwitchRedrawsAtOnceAndIsKept) {
    const auto folder = testkit::ReadJsonWorld::NewFolder();
    {
        testkit::HomeWorld home(5, folder, false);
        platform::Application::Get().SetSetting(LanguageSetting::kSetting, LanguageSetting::kEnglish);
        ASSERT_TRUE(home.Boot()) << home.Problems();
        EXPECT_EQ(ChineseLabels(), std::vector<std::string>{}) << "home with the stage select, in English";
        EXPECT_EQ(StageSelectTitle(home)->text(), "Choose a stage");
        EXPECT_EQ(platform::Prefs::Get().GetString(LanguageSetting::kPrefsKey), "") << "a run's language is not stored";

        home.station()->setBtn->Click();
        SetPanel* set = home.settings();
        ASSERT_TRUE(set->languageToggle);
        EXPECT_TRUE(set->languageToggle->isOn());
        EXPECT_EQ(ChineseLabels(), std::vector<std::string>{}) << "the settings panel, in English";
        const std::string saveBefore = platform::Prefs::Get().GetString("savedData");

        set->languageToggle->Click();  // to Chinese: every live label at once, the panel still open
        EXPECT_EQ(StageSelectTitle(home)->text(), "选择关卡");
        EXPECT_EQ(set->transform()->Find("Window/Title")->gameObject()->GetComponent<platform::Text>()->text(), "设置");
        EXPECT_EQ(platform::Prefs::Get().GetString(LanguageSetting::kPrefsKey), LanguageSetting::kChinese);

        set->languageToggle->Click();  // and back to English
        EXPECT_EQ(ChineseLabels(), std::vector<std::string>{});
        EXPECT_EQ(platform::Prefs::Get().GetString(LanguageSetting::kPrefsKey), LanguageSetting::kEnglish);
        EXPECT_EQ(platform::Prefs::Get().GetString("savedData"), saveBefore) << "never in the save record";
    }
    {  // the next start, without the setting: the stored choice
        testkit::HomeWorld next(6, folder, false);
        ASSERT_TRUE(next.Boot()) << next.Problems();
        EXPECT_TRUE(LanguageSetting::Get().english());
        EXPECT_EQ(StageSelectTitle(next)->text(), "Choose a stage");
        next.station()->setBtn->Click();
        EXPECT_TRUE(next.settings()->languageToggle->isOn());
    }
    {  // a run's setting wins over the stored choice, and an unknown one is ignored
        testkit::HomeWorld zh(7, folder, false);
        platform::Application::Get().SetSetting(LanguageSetting::kSetting, LanguageSetting::kChinese);
        ASSERT_TRUE(zh.Boot()) << zh.Problems();
        EXPECT_EQ(StageSelectTitle(zh)->text(), "选择关卡");
        EXPECT_FALSE(LanguageSetting::Get().SetLanguage("fr"));
        EXPECT_EQ(platform::Prefs::Get().GetString(LanguageSetting::kPrefsKey), LanguageSetting::kEnglish);
    }
    {
        testkit::HomeWorld odd(8, folder, true);
        platform::Application::Get().SetSetting(LanguageSetting::kSetting, "fr");
        ASSERT_TRUE(odd.Boot()) << odd.Problems();
        EXPECT_TRUE(LanguageSetting::Get().english()) << "an unknown run setting leaves the stored choice";
    }
}

TEST(LanguageSwitch, ComposedTextsFollowTheLanguageWithTheirPieces) {
    testkit::HomeWorld home;
    ASSERT_TRUE(home.Boot()) << home.Problems();
    auto* line = platform::GameObject::Create<platform::RectTransform>("line")->AddComponent<platform::Text>();
    line->SetComposedText(ScreenTexts::kGradeAndName, {"3", platform::TextPiece::FromTable("青铜短剑")});
    auto* stage = platform::GameObject::Create<platform::RectTransform>("stage")->AddComponent<platform::Text>();
    EXPECT_EQ(line->text(), "3级青铜短剑");
    LanguageSetting::Get().SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(line->text(), "Lv 3 Bronze Dagger");
    stage->SetComposedText(ScreenTexts::kStageBosses, {"4", "1", "7"});
    EXPECT_EQ(stage->text(), "Stage 4  1/7");
    LanguageSetting::Get().SetLanguage(LanguageSetting::kChinese);
    EXPECT_EQ(line->text(), "3级青铜短剑");
    EXPECT_EQ(stage->text(), "第4关1/7");
}

}  // namespace
