/*
 * Turns source texts into the texts to show: a hook answers first, then a map, and failing both
 * the source itself comes back. Composed texts send the pattern and the marked pieces through the
 * same lookup and fill the numbered places afterwards. Replacing the map or the hook raises a
 * revision number by which readers notice that their copy is stale.
 */
#include "platform/ui/StringTable.h"

#include "platform/Engine.h"

namespace corvane::platform {

StringTable& StringTable::Get() { return Engine::Get().System<StringTable>(); }

const StringTable* StringTable::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<StringTable>() : nullptr;
}

void StringTable::SetEntries(std::unordered_map<std::string, std::string> entries) {
    entries_ = std::move(entries);
    // Reports are kept once per table content, so a text still missing from the new entries is
    // reported again.
    reported_.clear();
    ++revision_;
}

void StringTable::SetLookup(Lookup lookup) {
    lookup_ = std::move(lookup);
    reported_.clear();
    ++revision_;
}

std::string StringTable::Shown(const std::string& source) const {
    if (source.empty() || !active()) return source;
    if (lookup_)
        if (auto answer = lookup_(source)) return *answer;
    if (auto it = entries_.find(source); it != entries_.end()) return it->second;
    // The insert comes last in the chain, so a text is marked as reported only when a handler is
    // there to be told.
    if (missing_ && NeedsEntry(source) && reported_.insert(source).second) missing_(source);
    return source;
}

bool StringTable::NeedsEntry(std::string_view source) {
    for (char c : source)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

std::string StringTable::Compose(const std::string& pattern, const std::vector<TextPiece>& pieces) const {
    std::vector<std::string> shown;
    shown.reserve(pieces.size());
    for (const TextPiece& p : pieces) shown.push_back(p.fromTable ? Shown(p.text) : p.text);
    return Fill(Shown(pattern), shown);
}

std::string ComposedText::Written() const {
    std::vector<std::string> written;
    written.reserve(pieces.size());
    for (const TextPiece& p : pieces) written.push_back(p.text);
    return StringTable::Fill(pattern, written);
}

std::string StringTable::Fill(std::string_view pattern, const std::vector<std::string>& pieces) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            std::size_t j = i + 1, index = 0;
            // At most three digits are read, which keeps index below 1000; in "{1234}" the scan
            // stops at the 4, finds no brace and the place stays as written.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 3)
                index = index * 10 + std::size_t(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < pieces.size()) {
                out += pieces[index];
                // Scanning resumes after the place in the pattern, so a "{1}" inside an inserted
                // piece is not filled in turn.
                i = j + 1;
                continue;
            }
        }
        // Only one character is copied, so a place right after a stray brace still counts: "{{0}"
        // with the piece "3" gives "{3".
        out += pattern[i++];
    }
    return out;
}

}  // namespace corvane::platform
