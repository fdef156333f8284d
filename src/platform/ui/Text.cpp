/*
 * Holds a label's source text, the text shown for it and the coloured runs cut from that. The last
 * two are caches brought up to date on reading: text() and runs() call Refresh, which compares
 * string table revisions and drops the runs if the shown text differs. Setting a new source zeroes
 * the remembered revision to force that work. Rich text is parsed in three passes: split into
 * tokens, pair the tags, emit runs.
 */
#include "platform/ui/Text.h"

#include "platform/ui/ColorUtility.h"
#include "platform/ui/StringTable.h"

namespace corvane::platform {

namespace {

// Only s is folded to lower case, so word must be given in lower case. The position must not lie
// past the end of s, or the unsigned subtraction would wrap.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = s[at + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Tokens are byte ranges that together cover the source without gaps, so a tag left without a
// partner can still be emitted from its own bytes.
struct Token {
    enum Kind { Literal, Open, Close } kind;
    size_t begin, end;  // the token's bytes in the source
    Color color;        // Open only
    bool matched = false;
};

// "<color=VALUE>" at `at`: its end and colour, or false.
bool ReadOpenTag(std::string_view s, size_t at, size_t& end, Color& color) {
    if (!StartsWithNoCase(s, at, "<color=")) return false;
    size_t close = s.find('>', at);
    if (close == std::string_view::npos) return false;
    // 7 is the length of "<color=", so value is what stands between the equals sign and the
    // bracket.
    std::string_view value = s.substr(at + 7, close - (at + 7));
    // The size check keeps a lone quote from serving as both opening and closing one, which would
    // make size() - 2 wrap.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!ColorUtility::TryParseHtmlString(value, color)) return false;
    end = close + 1;
    return true;
}

// Neighbouring pieces of equal colour are merged, so "a</color>b" with its unpaired tag comes out
// as one run rather than three.
void Append(std::vector<TextRun>& runs, std::string_view piece, const Color& c) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == c) runs.back().text.append(piece);
    else runs.push_back({std::string(piece), c});
}

}  // namespace

Text::Text() : Graphic(Color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}) {}

void Text::SetText(std::string t) {
    // The shortcut holds for plain texts only: the same string set before as a pattern or verbatim
    // may be shown differently.
    if (kind_ == Source::Plain && t == source_) return;
    source_ = std::move(t);
    pieces_.clear();
    kind_ = Source::Plain;
    // Table revisions start at 1 and count up, so 0 matches none of them and the next Refresh
    // cannot return early.
    tableRevision_ = 0;
    Refresh();
}

void Text::SetComposedText(std::string pattern, std::vector<TextPiece> pieces) {
    source_ = std::move(pattern);
    pieces_ = std::move(pieces);
    kind_ = Source::Composed;
    tableRevision_ = 0;
    Refresh();
}

void Text::SetVerbatimText(std::string t) {
    source_ = std::move(t);
    pieces_.clear();
    kind_ = Source::Verbatim;
    tableRevision_ = 0;
    Refresh();
}

const std::string& Text::text() const {
    Refresh();
    return text_;
}

void Text::Refresh() const {
    const StringTable* table = StringTable::Existing();
    // Having no table counts as revision 1, the same as a new table nobody has filled. Both show
    // texts as written, so the table's creation alone causes no rework.
    const uint64_t revision = table ? table->revision() : 1;
    if (revision == tableRevision_) return;
    tableRevision_ = revision;
    std::string shown;
    if (kind_ == Source::Verbatim) {
        shown = source_;
    } else if (kind_ == Source::Composed) {
        shown = table ? table->Compose(source_, pieces_) : ComposedText{source_, pieces_}.Written();
    } else {
        shown = table ? table->Shown(source_) : source_;
    }
    // A table change that leaves this label's text alone keeps the parsed runs.
    if (shown == text_) return;
    text_ = std::move(shown);
    runsValid_ = false;
}

void Text::SetSupportRichText(bool on) {
    richText_ = on;
    runsValid_ = false;
}

const std::vector<TextRun>& Text::runs() const {
    Refresh();
    // The label's colour is baked into the runs, so they are stale after a colour change too, even
    // if the text is the same.
    if (!runsValid_ || !(runsColor_ == color())) {
        if (richText_) {
            runs_ = ParseRichText(text_, color());
        } else {
            runs_.clear();
            Append(runs_, text_, color());
        }
        runsColor_ = color();
        runsValid_ = true;
    }
    return runs_;
}

std::string Text::displayedText() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

std::vector<TextRun> Text::ParseRichText(std::string_view s, const Color& base) {
    // Tokenise, pair the tags up, then emit; unpaired tags fall back to literal text.
    std::vector<Token> tokens;
    size_t literalStart = 0;
    // Stores the plain text gathered since the last tag; callers must then move literalStart past
    // the tag, or its bytes would be emitted twice.
    auto flushLiteral = [&](size_t upTo) {
        if (upTo > literalStart) tokens.push_back({Token::Literal, literalStart, upTo, {}});
    };
    for (size_t i = 0; i < s.size();) {
        size_t end = 0;
        Color c;
        if (s[i] == '<' && ReadOpenTag(s, i, end, c)) {
            flushLiteral(i);
            tokens.push_back({Token::Open, i, end, c});
            i = literalStart = end;
        } else if (s[i] == '<' && StartsWithNoCase(s, i, "</color>")) {
            flushLiteral(i);
            tokens.push_back({Token::Close, i, i + 8, {}});
            i = literalStart = i + 8;
        } else {
            ++i;
        }
    }
    flushLiteral(s.size());

    // A stack of open tags still waiting for a partner. A closing tag takes the nearest one, so in
    // "<color=red>x<color=red>y</color>" the second opening tag is paired and the first is shown
    // as text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Close && !open.empty()) {
            tokens[open.back()].matched = tokens[i].matched = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    // The base colour stays at the bottom: a matched closing tag pops only what its opening tag
    // pushed earlier, so back() is valid throughout.
    std::vector<Color> colors{base};
    for (const Token& t : tokens) {
        if (t.kind != Token::Literal && t.matched) {
            // Alpha is multiplied by the label's, not by that of an enclosing tag: a tag alpha of
            // 0.5 on a label at 0.5 gives 0.25 at any depth.
            if (t.kind == Token::Open) colors.push_back({t.color.r, t.color.g, t.color.b, t.color.a * base.a});
            else colors.pop_back();
            continue;
        }
        // Unmatched tags also get here and take the colour of the text around them.
        Append(runs, s.substr(t.begin, t.end - t.begin), colors.back());
    }
    return runs;
}

}  // namespace corvane::platform
