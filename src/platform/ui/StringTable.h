// What a label shows for the text it is given: the running engine's table of shown texts by source
// text, which the program fills (one language at a time) and may answer before through a lookup hook.
// Every label goes through it when its text is set, so a screen built in code and one read from a
// layout are treated alike. A composed text is given as a pattern with numbered places ("{0}", "{1}")
// and its pieces: the pattern is looked up as a whole, then the pieces are put in, each as it stands
// (a number, a player's name) or looked up itself (a name from a data table: TextPiece::FromTable).
//
//   StringTable::Get().SetEntries({{"开始", "Start"}, {"第{0}关", "Stage {0}"}, {"剑", "Sword"}});
//   label->SetText("开始");                                             // shows "Start"
//   label->SetComposedText("第{0}关", {"3"});                           // shows "Stage 3"
//   label->SetComposedText("{0}级{1}", {"2", TextPiece::FromTable("剑")});  // "{0}级{1}" looked up too
//   label->SetVerbatimText("开始");                                     // shows "开始": never looked up
//   StringTable::Get().SetEntries({});                                  // texts show as written again
//
// Changing the table or the hook moves revision(); labels notice it the next time they are read or
// drawn, so every screen shows the new language at once. A source text with no entry is shown as it
// is and reported once to the missing-text handler, when there is one; a text of plain ASCII (digits,
// "00:00", "x3") reads the same in every language and is never reported.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"

namespace corvane::platform {

// One piece of a composed text: put in as it stands, or (FromTable) looked up in the table first.
struct TextPiece {
    std::string text;
    bool fromTable = false;
    TextPiece(std::string s) : text(std::move(s)) {}
    TextPiece(const char* s) : text(s) {}
    static TextPiece FromTable(std::string s) {
        TextPiece p(std::move(s));
        p.fromTable = true;
        return p;
    }
    bool operator==(const TextPiece&) const = default;
};

// A text put together from pieces, as a label is given it: the pattern with numbered places, the pieces.
struct ComposedText {
    ComposedText() = default;
    ComposedText(std::string p, std::vector<TextPiece> ps = {}) : pattern(std::move(p)), pieces(std::move(ps)) {}
    ComposedText(const char* p) : pattern(p) {}
    std::string pattern;
    std::vector<TextPiece> pieces;
    // As written, with no table: the pattern with its pieces put in.
    std::string Written() const;
};

class StringTable : public EngineSystem {
public:
    using Lookup = std::function<std::optional<std::string>(const std::string& source)>;
    using MissingHandler = std::function<void(const std::string& source)>;

    static StringTable& Get();  // the running engine's table (created on first use)
    // The running engine's table if it has one: labels read it without creating it.
    static const StringTable* Existing();

    // Replaces every entry (an empty map: texts show as written).
    void SetEntries(std::unordered_map<std::string, std::string> entries);
    // Asked before the entries; nullopt lets the entries answer. An empty function removes it.
    void SetLookup(Lookup lookup);
    void SetMissingHandler(MissingHandler handler) { missing_ = std::move(handler); }

    // The text to show for `source`.
    std::string Shown(const std::string& source) const;
    // The shown pattern with "{i}" replaced by pieces[i]; a place with no piece stays as written.
    std::string Compose(const std::string& pattern, const std::vector<TextPiece>& pieces) const;
    static std::string Fill(std::string_view pattern, const std::vector<std::string>& pieces);
    // Texts of plain ASCII need no entry.
    static bool NeedsEntry(std::string_view source);

    bool active() const { return !entries_.empty() || static_cast<bool>(lookup_); }
    uint64_t revision() const { return revision_; }

private:
    std::unordered_map<std::string, std::string> entries_;
    Lookup lookup_;
    MissingHandler missing_;
    mutable std::set<std::string> reported_;
    uint64_t revision_ = 1;
};

}  // namespace corvane::platform
