// A text label. Keeps the string it was given and shows what the engine's string table has for it
// (StringTable.h: the same string while the table is empty); with rich text on, <color=...>…</color>
// tags colour parts of it.
//
// Tag values are anything ColorUtility::TryParseHtmlString reads ("#56FF36", "#FFD14DA2", "red"),
// optionally quoted. Tags nest. A tag that does not parse, or has no partner, is shown as it stands,
// as is every other tag. A tagged part takes the tag's colour, its alpha times the label's alpha, so
// fading the label fades every part.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

struct TextRun {
    std::string text;  // UTF-8, tags removed
    Color color;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    Text();

    // What the label shows: the string table's text for what was set.
    const std::string& text() const;
    void SetText(std::string t);
    // A text put together from pieces: `pattern` has numbered places "{0}", "{1}" for them, and is what
    // the string table is asked for (with the pieces marked TextPiece::FromTable).
    void SetComposedText(std::string pattern, std::vector<TextPiece> pieces);
    void SetComposedText(const ComposedText& c) { SetComposedText(c.pattern, c.pieces); }
    // A text shown exactly as given in every language: a player's name.
    void SetVerbatimText(std::string t);
    // What was set (the pattern of a composed text), before the string table.
    const std::string& sourceText() const { return source_; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);

    // The string cut into runs of one colour each, in order, for drawing (no empty runs).
    const std::vector<TextRun>& runs() const;
    // What the player reads: the runs' text joined.
    std::string displayedText() const;

    static std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor);

private:
    void Refresh() const;  // takes up a change of the string table

    std::string source_;
    std::vector<TextPiece> pieces_;
    enum class Source { Plain, Composed, Verbatim } kind_ = Source::Plain;
    mutable std::string text_;
    mutable uint64_t tableRevision_ = 0;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    mutable std::vector<TextRun> runs_;
    mutable Color runsColor_;
    mutable bool runsValid_ = false;
};

}  // namespace corvane::platform
