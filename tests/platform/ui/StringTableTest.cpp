// Labels show what the string table has for their text: entries and the lookup hook, composed texts by
// their pattern, a missing entry shown as written and reported once, and a table change shown at once
// by labels set before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/StringTable.h"
#include "platform/ui/UiFixture.h"

using namespace corvane::platform;

namespace {

// Checks what Text labels read back once the string table has had its say. Each test builds labels
// under the fixture's canvas and fills the table before or after them, since both orders must give
// the same text. The table is one shared object reached through StringTable::Get, so labels and
// test talk to the same entries, hook and missing handler. The first test expects no table to
// exist yet, so it passes only when none is left from an earlier test in the process.
class StringTableTest : public corvane::platform::testing::UiTest {
protected:
    Text* Label(const std::string& text) {
        auto* t = Box("label", {200, 50}, {0, 0})->AddComponent<Text>();
        t->SetText(text);
        return t;
    }
};

TEST_F(StringTableTest, WithoutEntriesTextsShowAsWrittenAndPiecesFillTheirPlaces) {
    Text* plain = Label("开始");
    EXPECT_EQ(plain->text(), "开始");
    // Must come before anything here calls Get: the check is that showing a text does not create
    // the table as a side effect.
    EXPECT_EQ(StringTable::Existing(), nullptr) << "reading a label makes no table";
    plain->SetComposedText("第{0}关{1}/{2}", {"3", "1", "21"});
    EXPECT_EQ(plain->text(), "第3关1/21");
    EXPECT_EQ(plain->sourceText(), "第{0}关{1}/{2}");
}

TEST_F(StringTableTest, EntriesAndTheHookAnswerAndAMissingTextIsReportedOnce) {
    std::vector<std::string> missing;
    StringTable& table = StringTable::Get();
    table.SetMissingHandler([&](const std::string& s) { missing.push_back(s); });
    table.SetEntries({{"开始", "Start"}, {"第{0}关", "Stage {0}"}, {"{0}级", "Lv {0}"}});
    EXPECT_EQ(Label("开始")->text(), "Start");
    Text* stage = Label("");
    stage->SetComposedText("第{0}关", {"7"});
    EXPECT_EQ(stage->text(), "Stage 7");
    Text* gone = Label("无此文");
    EXPECT_EQ(gone->text(), "无此文");
    // Leaving the missing text and coming back asks for it a second time, and a new label asks a
    // third time; the list must still hold it once.
    gone->SetText("开始");
    gone->SetText("无此文");
    EXPECT_EQ(Label("无此文")->text(), "无此文");
    EXPECT_EQ(missing, std::vector<std::string>{"无此文"});
    EXPECT_EQ(Label("")->text(), "") << "an empty text is never missing";
    EXPECT_EQ(Label("00:12")->text(), "00:12");
    EXPECT_EQ(Label("x3")->text(), "x3");
    EXPECT_EQ(missing.size(), 1u) << "plain ASCII reads the same in every language";

    // Returning nullopt hands the text on to the entries. Only 开始 is answered here, so the stage
    // pattern still comes from its entry.
    table.SetLookup([](const std::string& s) -> std::optional<std::string> {
        if (s == "开始") return "Go";
        return std::nullopt;
    });
    EXPECT_EQ(Label("开始")->text(), "Go") << "the hook answers first";
    EXPECT_EQ(stage->text(), "Stage 7") << "and lets the entries answer the rest";
}

TEST_F(StringTableTest, ChangingTheTableChangesLabelsSetBefore) {
    Text* start = Label("开始");
    Text* level = Label("");
    level->SetComposedText("{0}级", {"12"});
    // Both labels were set before any entry existed, so the change has to reach labels that
    // already show something.
    StringTable::Get().SetEntries({{"开始", "Start"}, {"{0}级", "Lv {0}"}});
    EXPECT_EQ(start->text(), "Start");
    EXPECT_EQ(start->displayedText(), "Start") << "what is drawn follows";
    EXPECT_EQ(level->text(), "Lv 12");
    // Dropping the entries brings back the written texts, which works only if a label keeps its
    // pattern and pieces: {0}级 with 12 gives 12级.
    StringTable::Get().SetEntries({});
    EXPECT_EQ(start->text(), "开始");
    EXPECT_EQ(start->displayedText(), "开始");
    EXPECT_EQ(level->text(), "12级");
}

TEST_F(StringTableTest, PiecesFromTheTableAreLookedUpAndVerbatimTextsNever) {
    std::vector<std::string> missing;
    StringTable& table = StringTable::Get();
    table.SetMissingHandler([&](const std::string& s) { missing.push_back(s); });
    Text* item = Label("");
    // The pattern and the marked piece are looked up separately, then joined: "Lv {0} {1}" with 5
    // and Iron Sword.
    item->SetComposedText("{0}级{1}", {"5", TextPiece::FromTable("铁剑"), });
    Text* name = Label("");
    name->SetVerbatimText("开始");
    Text* raw = Label("");
    raw->SetComposedText("{0}：{1}", {"开始", TextPiece::FromTable("无此文")});
    table.SetEntries({{"开始", "Start"}, {"铁剑", "Iron Sword"}, {"{0}级{1}", "Lv {0} {1}"}, {"{0}：{1}", "{0}: {1}"}});
    EXPECT_EQ(item->text(), "Lv 5 Iron Sword");
    EXPECT_EQ(name->text(), "开始") << "a player's name is never translated";
    EXPECT_EQ(raw->text(), "开始: 无此文") << "a plain piece stays as it is, a missing table piece shows as written";
    // The patterns and 铁剑 were set while the table was still empty, and that must not count as
    // missing.
    EXPECT_EQ(missing, std::vector<std::string>{"无此文"});
    table.SetEntries({});
    EXPECT_EQ(item->text(), "5级铁剑");
    EXPECT_EQ(name->text(), "开始");
    name->SetText("开始");
    table.SetEntries({{"开始", "Start"}});
    EXPECT_EQ(name->text(), "Start") << "the ordinary setter after a verbatim one looks up again";
}

TEST(StringTableFill, PlacesAreNumberedAndAnythingElseStaysAsWritten) {
    const std::pair<std::string, std::string> cases[] = {
        {"{1} of {0}", "b of a"}, {"{0}{0}", "aa"},      {"{2}", "{2}"},  {"{x}", "{x}"},
        {"{", "{"},               {"50%{0}}", "50%a}"}, {"{}", "{}"},    {"", ""},
    };
    // With two pieces, {2} has nothing to take and stays, while 50%{0}} fills its place and keeps
    // the spare brace.
    for (const auto& [pattern, filled] : cases) EXPECT_EQ(StringTable::Fill(pattern, {"a", "b"}), filled) << pattern;
}

}  // namespace
