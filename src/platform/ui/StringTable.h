// What a label shows for the text it is given: the running engine's table of shown texts by source
// text, which the program fills (one language at a time) and may answer before through a lookup hook.
// Every label goes through it when its text is set, so a screen built in code and one read from a
// layout are treated alike. A composed text is given as a pattern with numbered places ("{0}", "{1}")
// and its pieces: the pattern is looked up as a whole, then the pieces are put in.
//
//   StringTable::Get().SetEntries({{"开始", "Start"}, {"第{0}关", "Stage {0}"}});
//   label->SetText("开始");                          // shows "Start"
//   label->SetComposedText("第{0}关", {"3"});        // shows "Stage 3"
//   StringTable::Get().SetEntries({});               // every label shows its source text again
//
// Changing the table or the hook moves revision(); labels notice it the next time they are read or
// drawn, so every screen shows the new language at once. A source text with no entry is shown as it
// is and reported once to the missing-text handler, when there is one.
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
    std::string Compose(const std::string& pattern, const std::vector<std::string>& pieces) const;
    static std::string Fill(std::string_view pattern, const std::vector<std::string>& pieces);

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
