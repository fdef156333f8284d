// HTML colour texts and the rich-text runs of a label.
#include <string>
#include <vector>

#include "platform/ui/UiFixture.h"

using namespace corvane::platform;
using corvane::platform::testing::ExpectColorNear;

namespace {

// Covers the way from colour text to a drawn label: an HTML colour is parsed, written back as hex,
// used in tags that cut a string into coloured runs, and finally shown by a Text widget. The first
// three steps are tested through static calls, the last through a widget on the fixture's canvas.
// The tables write channels as hex bytes, and B scales such a byte to the 0 to 1 range, so 0x80 *
// B is about 0.502.
constexpr float B = 1.0f / 255.0f;

struct ColorCase {
    const char* text;
    bool ok;
    // This is compared for rejected texts too, so a failed parse has to leave all four channels at
    // zero.
    Color want;
};

TEST(ColorUtilityTest, ParsesHexFormsAndNamesAndRejectsTheRest) {
    const ColorCase cases[] = {
        {"#a68e64", true, {0xa6 * B, 0x8e * B, 0x64 * B, 1}},  // the quality colours' form
        {"#A68E64", true, {0xa6 * B, 0x8e * B, 0x64 * B, 1}},
        {"#FFD14DA2", true, {1, 0xd1 * B, 0x4d * B, 0xa2 * B}},  // red-green-blue-alpha
        {"#f80", true, {1, 0x88 * B, 0, 1}},
        {"#f808", true, {1, 0x88 * B, 0, 0x88 * B}},
        {"#00000000", true, {0, 0, 0, 0}},
        {"red", true, {1, 0, 0, 1}},
        {"Lime", true, {0, 1, 0, 1}},
        {"green", true, {0, 0x80 * B, 0, 1}},
        {"darkblue", true, {0, 0, 0xa0 * B, 1}},
        {"lightblue", true, {0xad * B, 0xd8 * B, 0xe6 * B, 1}},
        {"orange", true, {1, 0xa5 * B, 0, 1}},
        {"grey", true, {0x80 * B, 0x80 * B, 0x80 * B, 1}},
        {"magenta", true, {1, 0, 1, 1}},
        {"aqua", true, {0, 1, 1, 1}},
        {"", false, {0, 0, 0, 0}},
        {"#", false, {0, 0, 0, 0}},
        {"#12", false, {0, 0, 0, 0}},
        {"#12345", false, {0, 0, 0, 0}},
        {"#1234567", false, {0, 0, 0, 0}},
        {"#GG0000", false, {0, 0, 0, 0}},
        {"a68e64", false, {0, 0, 0, 0}},   // hex needs its '#'
        {" #a68e64", false, {0, 0, 0, 0}},
        {"#a68e64 ", false, {0, 0, 0, 0}},
        {"reddish", false, {0, 0, 0, 0}},
        {"gold", false, {0, 0, 0, 0}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no case expects, so a parser that returns false but leaves the output
        // untouched is caught.
        Color got{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, got), c.ok);
        ExpectColorNear(got, c.want);
    }
}

// Reading and writing have to agree to the byte. The value 0.5 also pins the rounding: 0.5 * 255
// is 127.5, which must become 80, while cutting off the fraction would give 7F.
TEST(ColorUtilityTest, WritesHexThatReadsBack) {
    Color c;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#80ABFF46", c));
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c), "80ABFF46");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c), "80ABFF");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({2, -1, 0.5f}), "FF0080");  // clamped
}

struct RunCase {
    const char* what;
    const char* text;
    // An empty tagged part gives no run at all, so the list holds only pieces with text in them.
    std::vector<TextRun> want;
};

TEST(TextTest, RichTextCutsTheStringIntoColouredRuns) {
    const Color base{0.2f, 0.2f, 0.2f, 0.5f};
    // The tag replaces red, green and blue but only multiplies the alpha: a tag without alpha
    // counts as 1, and 1 * 0.5 gives 0.5.
    const Color green{0x56 * B, 1, 0x36 * B, 0.5f};  // tag colour, alpha times the label's
    const Color red{1, 0, 0, 0.5f};
    const std::vector<RunCase> cases = {
        {"plain", "第3关", {{"第3关", base}}},
        {"the enhance grade", "等级：5<color=#56FF36>+3</color>", {{"等级：5", base}, {"+3", green}}},
        {"empty tagged part", "等级：5<color=#56FF36></color>", {{"等级：5", base}}},
        {"name and quoted value", "<color=\"red\">a</color>b<color='#56ff36'>c</color>",
         {{"a", red}, {"b", base}, {"c", green}}},
        {"nested", "<color=red>a<color=#56FF36>b</color>c</color>", {{"a", red}, {"b", green}, {"c", red}}},
        {"alpha in the tag", "<color=#FF000080>x</color>", {{"x", {1, 0, 0, 0x80 * B * 0.5f}}}},
        {"unclosed tag shows as text", "a<color=red>b", {{"a<color=red>b", base}}},
        {"stray close shows as text", "a</color>b", {{"a</color>b", base}}},
        {"bad colour shows as text", "<color=#12>x</color>", {{"<color=#12>x</color>", base}}},
        {"other tags show as text", "<b>x</b>", {{"<b>x</b>", base}}},
        {"unclosed outer, closed inner", "<color=red>a<color=#56FF36>b</color>",
         {{"<color=red>a", base}, {"b", green}}},
        {"lone angle bracket", "1 < 2", {{"1 < 2", base}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TextRun> got = Text::ParseRichText(c.text, base);
        // The loop below indexes both lists with one counter, so a wrong run count has to end the
        // test before it reads past an end.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].text);
            ExpectColorNear(got[i].color, c.want[i].color);
        }
    }
}

class TextWidgetTest : public corvane::platform::testing::UiTest {};

TEST_F(TextWidgetTest, KeepsTheRawTextAndFollowsItsColour) {
    auto* text = Box("gradeText", {300, 60})->AddComponent<Text>();
    text->SetText("等级：5<color=#56FF36>+3</color>");
    EXPECT_EQ(text->text(), "等级：5<color=#56FF36>+3</color>");
    EXPECT_EQ(text->displayedText(), "等级：5+3");
    ASSERT_EQ(text->runs().size(), 2u);

    // Run 0 takes the new colour whole. Run 1 keeps its tag's colour and takes only the alpha, 1 *
    // 0.25, so the runs must be refreshed by SetColor and not just by SetText.
    text->SetColor({1, 1, 1, 0.25f});  // a fade reaches the tagged part too
    EXPECT_EQ(text->runs()[0].color, (Color{1, 1, 1, 0.25f}));
    EXPECT_NEAR(text->runs()[1].color.a, 0.25f, 1e-6f);

    // Without rich text the tags are ordinary characters, so the whole string is one run and the
    // displayed text equals the raw text again.
    text->SetSupportRichText(false);
    ASSERT_EQ(text->runs().size(), 1u);
    EXPECT_EQ(text->displayedText(), text->text());
}

}  // namespace
