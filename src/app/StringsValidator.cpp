/*
 * Checks the English string file against what the screens can show. Validate first reads the
 * file's entries and compares the numbered places of each Chinese text with its English one. It
 * then gathers the shown texts, from the code, the layouts and the tables in that order, and
 * reports those that need an entry and have none. The helpers above it read JSON without parse
 * exceptions and walk layout trees, and problems become lines of text in the result.
 */
#include "app/StringsValidator.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/WholeFile.h"
#include "platform/ui/StringTable.h"
#include "profile/LanguageSetting.h"
#include "ui/ScreenTexts.h"

namespace corvane {

namespace {

using nlohmann::json;

// Parsing runs with exceptions off, so broken JSON comes back as a discarded value and gives
// false. When the file cannot be read at all, `doc` keeps what it held before.
bool ReadDocument(const std::filesystem::path& path, json& doc) {
    const platform::WholeFile text = platform::WholeFile::Read(path);
    if (!text) return false;
    doc = json::parse(text.text(), nullptr, false);
    return !doc.is_discarded();
}

// The numbered places of a pattern ("{0}", "{12}"), as the string table fills them; a place may repeat.
std::set<std::string> Places(const std::string& s) {
    std::set<std::string> out;
    for (std::size_t i = s.find('{'); i != std::string::npos; i = s.find('{', i + 1)) {
        // Takes at most three digits after the brace. "{12}" at i = 0 leaves j at 3, on the
        // closing brace, and is kept whole; "{}" has no digit and "{1234}" stops on the 4, so
        // neither counts as a place.
        std::size_t j = i + 1;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - i <= 3) ++j;
        if (j > i + 1 && j < s.size() && s[j] == '}') out.insert(s.substr(i, j - i + 1));
    }
    return out;
}

std::string Joined(const std::set<std::string>& places) {
    std::string out;
    for (const std::string& p : places) out += p;
    return out.empty() ? "none" : out;
}

// Every label text of a layout document with its widget path.
void LayoutTexts(const json& node, const std::string& path, const std::string& where,
                 std::vector<std::pair<std::string, std::string>>& out) {
    // An array adds nothing to the path, so its elements are named under the widget that holds the
    // array.
    if (node.is_array()) {
        for (const json& child : node) LayoutTexts(child, path, where, out);
        return;
    }
    if (!node.is_object()) return;
    std::string here = path;
    if (auto name = node.find("name"); name != node.end() && name->is_string())
        here = path.empty() ? name->get<std::string>() : path + "/" + name->get<std::string>();
    if (auto text = node.find("text"); text != node.end() && text->is_object())
        if (auto s = text->find("text"); s != text->end() && s->is_string())
            out.emplace_back(s->get<std::string>(), where + ": widget " + here);
    // The "text" member was handled above and is not entered again. Other nested values are walked
    // whatever their key, so children are found without knowing which member holds them.
    for (const auto& [key, value] : node.items())
        if (key != "text" && (value.is_object() || value.is_array())) LayoutTexts(value, here, where, out);
}

}  // namespace

// A table name is its file's name under tables/ without the extension: {"level", "mapName"} is
// read from tables/level.json. A member newly shown on a screen needs a pair here, or Validate
// will not ask for its English.
const std::vector<std::pair<std::string, std::string>>& StringsValidator::ShownTableMembers() {
    static const std::vector<std::pair<std::string, std::string>> members = {
        {"GM", "name"},        {"GM", "value"},          {"attribute", "text"}, {"attribute", "per"},
        {"bless", "property"}, {"box", "name"},          {"box", "text"},       {"buffTable", "text"},
        {"inGameLv", "title"}, {"item", "name"},         {"level", "mapName"},  {"weaponTable", "name"},
        {"weaponTable", "tips"},
    };
    return members;
}

std::vector<std::string> StringsValidator::Validate(const std::filesystem::path& assetsDir, int* entryCount) {
    std::vector<std::string> lines;
    const std::string file = LanguageSetting::kEnglishStringsPath;
    json doc;
    std::map<std::string, std::string> entries;
    // In both failing cases `doc` does not end up as an object, so the search for missing entries
    // below is skipped and the file gets one line, not one for each shown text.
    if (!std::filesystem::exists(assetsDir / file)) {
        lines.push_back(file + ": missing (every screen would show its Chinese texts)");
    } else if (!ReadDocument(assetsDir / file, doc) || !doc.is_object()) {
        lines.push_back(file + ": not a JSON object of Chinese text to English text");
    } else {
        for (const auto& [source, shown] : doc.items()) {
            if (!shown.is_string()) {
                lines.push_back(file + ": member \"" + source + "\": not a string");
                continue;
            }
            // Places are compared as sets, so English may reorder or repeat them: "{0} of {1}"
            // agrees with "{1}: {0}".
            const std::string english = shown.get<std::string>();
            // An empty English text is allowed: a unit word that English leaves out.
            if (Places(english) != Places(source))
                lines.push_back(file + ": member \"" + source + "\": the English has the places " +
                                Joined(Places(english)) + " where the Chinese has " + Joined(Places(source)));
            // An entry with wrong places is still kept, so its text is not reported a second time
            // as having no English.
            entries.emplace(source, english);
        }
    }
    if (entryCount) *entryCount = int(entries.size());

    // What the screens can show, with the first place each text appears.
    std::vector<std::pair<std::string, std::string>> shown;
    for (const std::string& t : ScreenTexts::CodeTexts()) shown.emplace_back(t, "the game's code");
    // With the error code passed, a missing layouts folder gives an empty walk instead of an
    // exception.
    std::error_code ec;
    std::vector<std::filesystem::path> layouts;
    for (const auto& e : std::filesystem::recursive_directory_iterator(assetsDir / "layouts", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") layouts.push_back(e.path());
    // Directory order is unspecified; sorting keeps the report, and the place named for a repeated
    // text, the same from run to run.
    std::sort(layouts.begin(), layouts.end());
    for (const auto& path : layouts) {
        json layout;
        if (ReadDocument(path, layout))  // a broken layout is the layout check's to report
            LayoutTexts(layout, "", path.lexically_relative(assetsDir).generic_string(), shown);
    }
    for (const auto& [table, member] : ShownTableMembers()) {
        json rows;
        const std::string where = "tables/" + table + ".json";
        if (!ReadDocument(assetsDir / where, rows) || !rows.is_array()) continue;  // the table check reports it
        // Rows are counted from 1 in the report, so index 0 reads "row 1".
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (auto v = rows[i].find(member); rows[i].is_object() && v != rows[i].end() && v->is_string())
                shown.emplace_back(v->get<std::string>(), where + ": row " + std::to_string(i + 1) + " member " + member);
    }
    if (doc.is_object()) {
        // A text shown in several places gets one line, naming the first place gathered: one found
        // in both a layout and a table is reported with the layout.
        std::set<std::string> reported;
        for (const auto& [text, where] : shown)
            if (platform::StringTable::NeedsEntry(text) && !entries.count(text) && reported.insert(text).second)
                lines.push_back(file + ": no English text for \"" + text + "\" (" + where + ")");
    }
    return lines;
}

}  // namespace corvane
