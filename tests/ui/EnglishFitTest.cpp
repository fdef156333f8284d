// The English texts fit their widgets. On the shipped home screens (the tabs, the stage select, the
// settings, the sign-in, blessing and chest pop-ups, an item's sheet) and the stage's (prepare, HUD,
// revive, three-choice, win, lose, console, the sign-in stand-in's dialogs), every label, and every
// item, buff and title of the tables in the widget that shows it, laid out with the real font at the
// window's size (half the layout's 1080 x 1920), stays inside its rectangle wherever its Chinese text
// does and never breaks a word between its letters; and no text they show lacks its English entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/Effect.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/sdk/AntiAddictionUIKit.h"
#include "platform/sdk/SdkDialog.h"
#include "platform/sdk/TDSUser.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "battle/StationManager.h"
#include "core/UIManager.h"
#include "profile/LanguageSetting.h"
#include "profile/PlayerData.h"
#include "testkit/HomeWorld.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/TriadDropItem.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/RewardFrame.h"

using namespace corvane;
using namespace corvane::platform;

namespace {

namespace fs = std::filesystem;

constexpr float kScale = 0.5f;  // screen pixels per layout unit in the 540 x 960 window

class EnglishFit : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(font.Open(Font::Find(""), &why)) << why;
        // Every text these screens look up has an English entry: none is reported missing.
        home.engine().log().AddHandler([this](const std::string& message, const std::string&, LogType) {
            if (message.rfind("no English text", 0) == 0) missing.push_back(message);
        });
    }
    void TearDown() override { EXPECT_EQ(missing, std::vector<std::string>{}); }
    struct Laid {
        int width = 0, height = 0;
        bool brokenWord = false;
    };
    Laid Lay(const Text& t, const std::string& text) {
        const int px = int(std::lround(float(t.fontSize()) * kScale));
        const int wrap = int(std::floor(RectTransform::Of(t.gameObject())->rect().width * kScale));
        TextLayout layout;
        layout.Build(atlas, Text::ParseRichText(text, Color::white()), px, wrap, t.alignment());
        Laid out{layout.width, layout.height, false};
        // A word of Latin letters wider than the line is broken between its letters.
        std::string word;
        auto check = [&] {
            int w = 0;
            for (size_t i = 0; i < word.size();) w += font.Advance(TextLayout::NextCodepoint(word, i), px);
            out.brokenWord |= wrap > 0 && w > wrap;
            word.clear();
        };
        for (const TextRun& r : Text::ParseRichText(text, Color::white()))
            for (char c : r.text)
                if (c == ' ' || c == '\n') check();
                else word += c;
        check();
        return out;
    }
    bool Fits(const Text& t, const std::string& text, Laid* laid = nullptr) {
        const Laid l = Lay(t, text);
        if (laid) *laid = l;
        const Rect r = RectTransform::Of(t.gameObject())->rect();
        return !l.brokenWord && float(l.height) <= r.height * kScale + 1;
    }
    // Every label under the screen now (inactive ones too) whose English passes its rectangle while
    // its Chinese stays inside.
    std::vector<std::string> Overflowing() {
        std::vector<std::string> out;
        LanguageSetting& lang = LanguageSetting::Get();
        const std::vector<Text*> labels = GameObject::FindComponents<Text>(true);
        std::vector<std::string> chinese;
        lang.SetLanguage(LanguageSetting::kChinese);
        for (Text* t : labels) chinese.push_back(t->text());
        lang.SetLanguage(LanguageSetting::kEnglish);
        for (size_t i = 0; i < labels.size(); ++i) {
            const Text& t = *labels[i];
            const std::string english = t.text();
            Laid laid;
            if (english == chinese[i] || Fits(t, english, &laid) || !Fits(t, chinese[i])) continue;
            const Rect r = RectTransform::Of(t.gameObject())->rect();
            out.push_back(t.gameObject()->name() + " \"" + english + "\": " + std::to_string(laid.width) + "x" +
                          std::to_string(laid.height) + " px in " + std::to_string(int(r.width * kScale)) + "x" +
                          std::to_string(int(r.height * kScale)) + (laid.brokenWord ? ", a word broken" : ""));
        }
        return out;
    }
    // Every text of a table's member put into `widget` as the game puts it: the English passes the
    // rectangle nowhere the Chinese keeps to. Returns one line per text that does.
    std::vector<std::string> EveryTableText(Text* widget, const std::string& table, const std::string& member) {
        std::vector<std::string> out;
        if (!widget) return {"no widget for " + table + "." + member};
        std::ifstream in(fs::path(AssetCatalogue::DefaultAssetsRoot()) / "tables" / (table + ".json"));
        const nlohmann::json rows = nlohmann::json::parse(in);
        const std::string kept = widget->sourceText();
        for (const auto& row : rows) {
            if (!row.contains(member) || !row[member].is_string()) continue;
            const std::string chinese = row[member].get<std::string>();
            widget->SetText(chinese);
            Laid laid;
            if (!Fits(*widget, widget->text(), &laid) && Fits(*widget, chinese))
                out.push_back(table + "." + member + " \"" + widget->text() + "\" in " + widget->gameObject()->name() + ": " +
                              std::to_string(laid.width) + "x" + std::to_string(laid.height) + " px" +
                              (laid.brokenWord ? ", a word broken" : ""));
        }
        widget->SetText(kept);
        return out;
    }
    static std::string Joined(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& l : v) s += l + "\n";
        return s;
    }

    testkit::HomeWorld home;
    std::vector<std::string> missing;
    Font font;
    GlyphAtlas atlas{font, 2048};
};

TEST_F(EnglishFit, EveryHomeScreenLabelKeepsItsEnglishInside) {
    ASSERT_TRUE(home.Boot()) << home.Problems();
    LanguageSetting::Get().SetLanguage(LanguageSetting::kEnglish);
    std::vector<std::string> all;
    auto collect = [&](const std::string& where) {
        for (const std::string& l : Overflowing()) all.push_back(where + ": " + l);
    };
    collect("home");
    // The pop-ups with their content: the sign-in days, the blessings, a chest's reward.
    home.station()->signinBtn->Click();
    home.engine().RunFor(1);
    collect("sign-in");
    home.station()->blessBtn->Click();
    home.engine().RunFor(1);
    collect("blessing");
    // The chest page and a bought chest's reward; the equipment page with the bag and an item's sheet.
    home.home()->bottomToggles.at(0)->Click();  // the equipment page once, empty
    home.engine().RunFor(1);
    home.home()->bottomToggles.at(1)->Click();
    home.engine().RunFor(1);
    auto* box = GameObject::FindComponent<BoxPanel>();
    ASSERT_NE(box, nullptr);
    BoxItem_FL* free = nullptr;
    for (const auto& row : box->box_FL)
        if (row->buyVideoButton && row->buyVideoButton->gameObject()->activeInHierarchy()) free = row.Get();
    ASSERT_NE(free, nullptr);
    free->buyVideoButton->Click();
    home.engine().RunFor(3);
    ASSERT_TRUE(box->_RewardFrame && box->_RewardFrame->gameObject()->activeInHierarchy());
    collect("chest reward");
    box->_RewardFrame->backButtn->Click();
    home.engine().RunFor(1);
    home.home()->bottomToggles.at(0)->Click();
    home.engine().RunFor(1);
    collect("equipment");
    // An item's sheet, with its name, story and stat lines.
    EquipItem* first = nullptr;
    for (EquipItem* item : GameObject::FindComponents<EquipItem>())
        if (item->MyEquipMent && item->myButton && item->gameObject()->activeInHierarchy()) first = item;
    ASSERT_NE(first, nullptr);
    first->myButton->Click();
    home.engine().RunFor(1);
    auto* sheet = GameObject::FindComponent<IntensifyEquip>();
    ASSERT_TRUE(sheet && sheet->gameObject()->activeInHierarchy());
    collect("item sheet");
    for (const std::string& l : EveryTableText(sheet->equipNameText.Get(), "weaponTable", "name")) all.push_back(l);
    for (const std::string& l : EveryTableText(sheet->infoText.Get(), "weaponTable", "tips")) all.push_back(l);
    EXPECT_EQ(all, std::vector<std::string>{}) << Joined(all);
}

TEST_F(EnglishFit, EveryStageScreenLabelKeepsItsEnglishInside) {
    ASSERT_TRUE(home.Boot()) << home.Problems();
    LanguageSetting::Get().SetLanguage(LanguageSetting::kEnglish);
    home.station()->startBtn->Click();
    ASSERT_TRUE(home.RunUntilScene("StationScene", 10));
    home.engine().RunFor(2);
    std::vector<std::string> all;
    auto collect = [&](const std::string& where) {
        for (const std::string& l : Overflowing()) all.push_back(where + ": " + l);
    };
    collect("prepare and HUD");
    StationManager* sm = StationManager::Existing();
    ASSERT_NE(sm, nullptr);
    auto add = [&](const std::vector<std::string>& lines) { all.insert(all.end(), lines.begin(), lines.end()); };
    add(EveryTableText(sm->tittle.Get(), "inGameLv", "title"));
    add(EveryTableText(sm->tittleText.Get(), "inGameLv", "title"));
    if (auto* prepare = GameObject::FindComponent<PreparePanel>(true)) add(EveryTableText(prepare->buffAttr.Get(), "buffTable", "text"));
    if (auto* effect = GameObject::FindComponent<Effect>(true)) add(EveryTableText(effect->text.Get(), "buffTable", "text"));
    // The screens a stage can show, each over the running stage; and the video and sign-in stand-ins.
    for (const char* panel : {"UIPanel/ReveivePanel", "UIPanel/TriadDropPanel", "UIPanel/WinPanel", "UIPanel/LosePanel"}) {
        UIManager::Instance()->ShowUIPanel(panel);
        home.engine().RunFor(1);
        collect(panel);
    }
    auto* card = GameObject::FindComponent<TriadDropItem>(true);
    ASSERT_NE(card, nullptr);
    add(EveryTableText(card->descriptions.Get(), "buffTable", "text"));
    if (sm->GMPanelObj) {
        sm->GMPanelObj->SetActive(true);
        home.engine().RunFor(1);
        collect("console");
    }
    SdkDialog::Show(TDSUser::kPickerTitle, {TDSUser::kPickerLine},
                    {{ComposedText{"{0}  ({1})", {"Player", "abc123"}}, {}, ""}, {TDSUser::kCancelText, {}, ""}});
    SdkDialog::Show(AntiAddictionUIKit::kDialogTitle, {ComposedText{AntiAddictionUIKit::kRefusedText, {"1030"}}},
                    {{AntiAddictionUIKit::kConfirmText, {}, ""}});
    home.engine().RunFor(1);
    collect("sign-in dialogs");
    EXPECT_EQ(all, std::vector<std::string>{}) << Joined(all);
}

}  // namespace
