// The glyph atlas and the text layout on the real font the game draws with: sizes, wrapping,
// alignment and colours as the labels show them, each glyph rasterised once, and a full page
// refilled rather than overrun.
#include <gtest/gtest.h>

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Text.h"

namespace corvane::platform {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(font.Open(Font::Find(""), &why)) << Font::Find("") << " " << why;
    }
    Font font;
};

TEST_F(GlyphAtlasTest, LinesWrapBreakAndAlignWithTheirRunsColours) {
    GlyphAtlas atlas(font, 512);
    const Color red{1, 0, 0, 1}, white = Color::white();
    const auto runs = Text::ParseRichText("生命<color=#FF0000>+20</color>\n经验", white);
    ASSERT_EQ(runs.size(), 3u);
    const int px = 24;
    const Font::Metrics m = font.MetricsAt(px);
    EXPECT_EQ(m.lineSkip, 29);  // the line height the labels have always had at this size

    TextLayout one;
    ASSERT_TRUE(one.Build(atlas, runs, px, 0, TextAnchor::UpperLeft));
    EXPECT_EQ(one.lines, 2);
    EXPECT_EQ(one.height, 2 * m.lineSkip);
    const int first = font.Advance(0x751F, px) + font.Advance(0x547D, px) + font.Advance('+', px) + 2 * font.Advance('2', px);
    EXPECT_EQ(one.width, first);
    ASSERT_EQ(one.quads.size(), 7u);  // every character has ink
    EXPECT_EQ(one.quads[1].color, white);
    EXPECT_EQ(one.quads[2].color, red);
    EXPECT_EQ(one.quads[4].color, red);
    EXPECT_EQ(one.quads[5].color, white);
    EXPECT_GE(one.quads[5].y, float(m.lineSkip)) << "after the line break";
    EXPECT_LT(one.quads[4].y, float(m.lineSkip));

    // Wrapped at a width that holds three characters; each line centred within the widest.
    const auto plain = Text::ParseRichText("一二三四五六七", white);
    const int adv = font.Advance(0x4E00, px);
    TextLayout wrapped;
    ASSERT_TRUE(wrapped.Build(atlas, plain, px, 3 * adv + adv / 2, TextAnchor::MiddleCenter));
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_EQ(wrapped.width, 3 * adv);
    const TextLayout::Quad& last = wrapped.quads.back();  // alone on the third line, in its middle
    EXPECT_NEAR(last.x + last.width / 2, float(wrapped.width) / 2, 2.0f);
    TextLayout right;
    ASSERT_TRUE(right.Build(atlas, plain, px, 3 * adv + adv / 2, TextAnchor::LowerRight));
    EXPECT_NEAR(right.quads.back().x + right.quads.back().width, float(right.width), 3.0f);

    // Texture places point at the glyph's coverage in the page.
    const TextLayout::Quad& q = one.quads[0];
    const int gx = int(q.u0 * float(atlas.size())), gy = int(q.v0 * float(atlas.size()));
    const int gw = int(q.width), gh = int(q.height);
    int ink = 0;
    for (int y = gy; y < gy + gh; ++y)
        for (int x = gx; x < gx + gw; ++x) ink += atlas.coverage()[size_t(y) * size_t(atlas.size()) + size_t(x)] > 128;
    EXPECT_GT(ink, gw * gh / 8);
}

TEST_F(GlyphAtlasTest, LatinWordsWrapWholeAtSpacesAndOnlyAnOverlongWordBreaksInside) {
    GlyphAtlas atlas(font, 512);
    const int px = 24;
    auto width = [&](std::string_view word) {
        int w = 0;
        for (size_t i = 0; i < word.size();) w += font.Advance(TextLayout::NextCodepoint(word, i), px);
        return w;
    };
    const Color white = Color::white();
    // The line holds "Privacy" and a little more, never "Privacy Policy".
    const int wrap = width("Privacy Po");
    TextLayout two;
    ASSERT_TRUE(two.Build(atlas, Text::ParseRichText("Privacy Policy", white), px, wrap, TextAnchor::UpperLeft));
    EXPECT_EQ(two.lines, 2);
    EXPECT_EQ(two.width, width("Privacy")) << "the first line ends before its space";
    ASSERT_EQ(two.quads.size(), 13u) << "the space has no ink";
    const Font::Metrics m = font.MetricsAt(px);
    EXPECT_LT(two.quads[6].y, float(m.lineSkip)) << "'y' of Privacy on the first line";
    EXPECT_GE(two.quads[7].y, float(m.lineSkip)) << "'P' of Policy on the second";
    EXPECT_LT(two.quads[7].x, float(font.Advance('P', px))) << "at the second line's start";

    // Several spaces; a word that alone passes the line.
    const std::pair<std::string, int> cases[] = {
        {"a  b", 1},  // fits
        {"Supercalifragilistic", 0},  // breaks between letters: more than one line
    };
    for (const auto& [text, lines] : cases) {
        TextLayout l;
        ASSERT_TRUE(l.Build(atlas, Text::ParseRichText(text, white), px, width("Privacy"), TextAnchor::UpperLeft));
        if (lines) EXPECT_EQ(l.lines, lines) << text;
        else EXPECT_GT(l.lines, 1) << text;
        EXPECT_LE(l.width, width("Privacy")) << text;
    }
    TextLayout mixed;  // a Latin word after Chinese moves whole
    ASSERT_TRUE(mixed.Build(atlas, Text::ParseRichText("生命生命Policy", white), px, width("Policy") + 4 * font.Advance(0x751F, px) - 4,
                            TextAnchor::UpperLeft));
    EXPECT_EQ(mixed.lines, 2);
    EXPECT_EQ(mixed.width, std::max(width("Policy"), 4 * font.Advance(0x751F, px)));
}

TEST_F(GlyphAtlasTest, EachGlyphIsRasterisedOncePerSizeAndAFullPageIsRefilled) {
    GlyphAtlas atlas(font, 128);
    const int generation = atlas.generation();
    EXPECT_EQ(atlas.coverage()[0], 255) << "the solid block for plain-colour quads";
    EXPECT_EQ(atlas.coverage()[size_t(GlyphAtlas::kSolid)], 0);
    const auto runs = Text::ParseRichText("金金金 币", Color::white());
    TextLayout a;
    ASSERT_TRUE(a.Build(atlas, runs, 20, 0, TextAnchor::UpperLeft));
    EXPECT_EQ(atlas.rasterised(), 2u) << "one bitmap per distinct inked character";
    EXPECT_EQ(a.quads.size(), 4u) << "the space takes room but draws nothing";
    ASSERT_TRUE(a.Build(atlas, runs, 20, 0, TextAnchor::UpperLeft));
    EXPECT_EQ(atlas.rasterised(), 2u);
    ASSERT_TRUE(a.Build(atlas, runs, 30, 0, TextAnchor::UpperLeft));
    EXPECT_EQ(atlas.rasterised(), 4u) << "another size is another bitmap";
    const GlyphAtlas::Region dirty = atlas.TakeDirty();
    EXPECT_FALSE(dirty.empty());
    EXPECT_TRUE(atlas.TakeDirty().empty());

    // Glyphs of one size never overlap in the page.
    TextLayout many;
    const auto more = Text::ParseRichText("一二三四五六七八九十", Color::white());
    bool fitted = many.Build(atlas, more, 40, 0, TextAnchor::UpperLeft);
    EXPECT_FALSE(fitted) << "ten 40-pixel glyphs do not fit a 128-pixel page";
    atlas.Clear();
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_EQ(atlas.coverage()[0], 255) << "the solid block survives a refill";
    TextLayout few;
    ASSERT_TRUE(few.Build(atlas, Text::ParseRichText("一二三四", Color::white()), 40, 0, TextAnchor::UpperLeft));
    for (const auto& q : few.quads) {
        for (const auto& o : few.quads) {
            if (&o == &q) continue;
            const bool apart = q.u1 <= o.u0 || o.u1 <= q.u0 || q.v1 <= o.v0 || o.v1 <= q.v0;
            EXPECT_TRUE(apart);
        }
        const float solid = float(GlyphAtlas::kSolid) / 128.0f;
        EXPECT_TRUE(q.u0 >= solid || q.v0 >= solid) << "clear of the solid block";
    }
}

TEST_F(GlyphAtlasTest, Utf8IsReadCharacterByCharacterAndBadBytesShowAsReplacements) {
    struct Case {
        std::string text;
        std::vector<uint32_t> want;
    };
    const Case cases[] = {
        {"a生\n", {'a', 0x751F, '\n'}},
        {"\xF0\x9F\x98\x80!", {0x1F600, '!'}},
        {"\xE7\x94", {0xFFFD, 0xFFFD}},       // cut short
        {"\x80x", {0xFFFD, 'x'}},             // a continuation byte alone
        {"\xE7(\x9F", {0xFFFD, '(', 0xFFFD}},  // a lead byte without its continuation
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.text.size();) got.push_back(TextLayout::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.want) << c.text;
    }
    EXPECT_TRUE(font.HasGlyph(0x751F));
    EXPECT_FALSE(font.HasGlyph(0x10FFFD));
    // The font the browser build ships holds the game's texts and little else.
    Font shipped;
    std::string why;
    ASSERT_TRUE(shipped.Open(std::string(CORVANE_SOURCE_DIR) + "/assets/" + Font::kShippedSubset, &why)) << why;
    for (uint32_t cp : {uint32_t('A'), uint32_t('9'), 0x5F00u, 0x59CBu, 0x6E38u, 0x620Fu, 0xFF0Cu})  // A 9 开始游戏 ，
        EXPECT_TRUE(shipped.HasGlyph(cp)) << cp;
    EXPECT_FALSE(shipped.HasGlyph(0x9F98)) << "龘 is in no text of ours";
    EXPECT_EQ(shipped.MetricsAt(24).lineSkip, font.MetricsAt(24).lineSkip) << "cut from the same face";
    Font none;
    EXPECT_FALSE(none.OpenBytes(std::vector<uint8_t>(64, 7), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(none.Open("/nonexistent/font.ttf", &why));
}

}  // namespace
}  // namespace corvane::platform
