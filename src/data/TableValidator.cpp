// Checks a folder of the 25 tables (and the icon pictures they name): schema, cross-references, row rules.
#include "data/TableValidator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "data/AttributeKeys.h"
#include "data/RecordReader.h"
#include "data/TableParser.h"
#include "platform/WholeFile.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Part of the game, not of the data: the start-up waits for this many icon textures, the stage caption
// starts at "0/21", the stage select runs from 1 to 20, the enhance screen stops at +20.
constexpr int kIconCount = 75;
// Asked for exactly by CheckLevelHpConfig; CheckLv also falls back to it as the number of boss
// credits in a stage when levelHpConfig did not load.
constexpr int kBossRows = 21;
constexpr int kStageCount = 20;
// The highest level, not a row count: rows 0 to 20 are read, so weaponIntensify needs 21 rows.
constexpr int kMaxEnhance = 20;
constexpr int kSignInDays = 7;
constexpr int kWelfareSlots = 2;
constexpr int kEquipTypes = 4;
constexpr int kEitherGroups = 6;
constexpr int kTestFillKinds = 20;
constexpr int kChestItemsConfigId = 4;
// CheckItem only asks that some item row carries this id; which row it is does not matter.
constexpr int kCloneItemId = 1005;
// Ties three checks together: the attribute with this id must be "exp", a buff slot on it must
// give a whole amount, and the largest such amount decides whether the last inGameLv requirement
// is within reach.
constexpr int kInStageExpAttributeId = 9;

// Turns a tuple of record types into a tuple of optional row lists, so tuple<A, B> becomes
// tuple<optional<vector<A>>, optional<vector<B>>>. The general template is only declared; using it
// with anything but a std::tuple does not compile.
template <class Tuple>
struct RowsTuple;
template <class... R>
struct RowsTuple<std::tuple<R...>> {
    using type = std::tuple<std::optional<std::vector<R>>...>;
};

std::string Str(const OptString& s) { return TextOf(s); }

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Default stream formatting keeps six significant digits and drops trailing zeros: 0.5 prints as
// "0.5", where std::to_string would give "0.500000".
std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", as the HTML colour parser takes them.
bool IsHtmlColour(const std::string& s) {
    // The empty test comes first because both s[0] and the size() - 1 below rely on at least one
    // character.
    if (s.empty() || s[0] != '#') return false;
    std::size_t n = s.size() - 1;
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    return std::all_of(s.begin() + 1, s.end(), IsHex);
}

// A plain decimal number such as "60" or "12.5".
bool IsPlainDecimal(const std::string& s) {
    // Walks the digits before the point, then an optional point with the digits after it. "12.5"
    // ends with digits 2 and frac 1 at the end of the text.
    std::size_t i = 0, digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t frac = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac;
        // A point must be followed by a digit, so "12." is refused.
        if (frac == 0) return false;
    }
    // At least one leading digit and nothing left over: ".5" fails on digits, while "-1", "1e3"
    // and "5 " fail because a character remains unread.
    return digits > 0 && i == s.size();
}

// Neither a dot nor a path separator passes, so a text that passes is a single file name and
// cannot point into another folder.
bool IsFileStemSafe(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Reads the size from a PNG header; nullopt when the file is missing or not a PNG.
std::optional<std::pair<unsigned, unsigned>> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The first 24 bytes of a PNG are the 8-byte signature, the IHDR chunk's length (4) and type
    // (4), then the width (4) and height (4). Nothing beyond them is read, so damaged picture data
    // further on goes unnoticed.
    unsigned char h[24] = {};
    // A file that did not open and a file shorter than 24 bytes both end here, since the read
    // fails in either case.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return std::nullopt;
    // PNG stores numbers with the high byte first: 00 00 01 00 is 256. Each byte is widened to
    // unsigned before the shift, so a high byte of 0x80 or more does not shift into a sign bit.
    auto be = [&](int o) {
        return (unsigned(h[o]) << 24) | (unsigned(h[o + 1]) << 16) | (unsigned(h[o + 2]) << 8) | unsigned(h[o + 3]);
    };
    unsigned w = be(16), hgt = be(20);
    // The format does not allow a zero width or height, so such a header counts as no PNG. The
    // callers here only ask whether a size came back, not what it is.
    if (w == 0 || hgt == 0) return std::nullopt;
    return std::make_pair(w, hgt);
}

// Holds the state of one validation: the loaded tables, the id sets built from them and the
// problems found. A table that fails to load stays empty in loaded_, and the checks that need it
// skip themselves, so one broken file yields its own problem and not a trail of false ones in
// other tables.
class Checker {
public:
    Checker(fs::path tables, fs::path art) : tables_(std::move(tables)), art_(std::move(art)) {
        // The font is looked up from the folder that contains the art folder: with art in
        // "data/art" the search starts at "data".
        fontPath_ = (art_.parent_path() / platform::Font::kShippedSubset).lexically_normal();
        // The error_code overload keeps an unreadable path from throwing. A font that is not there
        // is no problem: font_ stays unopened and CheckGlyphs returns at once.
        std::error_code ec;
        if (fs::exists(fontPath_, ec)) {
            std::string why;
            // A font that exists but does not open is reported. The table name "-" is not one of
            // TableKeys, so Run sorts this problem behind those of the tables.
            if (!font_.Open(fontPath_.string(), &why))
                problems_.push_back({"-", TableProblem::kNoRow, "", "the shipped font " + fontPath_.string() + " " + why});
        }
    }

    // Meant for one call per Checker, as it moves the problem list out at the end. The order of
    // the three stages matters: every table is loaded, then the ids are indexed, then the rows are
    // checked, because many checks look into other tables.
    std::vector<TableProblem> Run() {
        // The visitor receives the record type only as the type of an empty tag object, so it is
        // recovered with decltype and handed to Load as an explicit template argument.
        ForEachTable([&](std::string_view key, auto type) { Load<typename decltype(type)::type>(key); });
        // Must follow the loads and precede the checks. Run earlier, the sets would be empty and
        // each reference checked by Ref would be reported as naming no row.
        IndexIds();
        CheckBox();
        CheckWeaponTable();
        CheckAttribute();
        CheckIcon();
        CheckWeaponQuality();
        CheckBless();
        CheckSevenSignIn();
        CheckExpColor();
        CheckLv();
        CheckWeaponLv();
        CheckWeaponEntry();
        CheckWeaponIntensify();
        CheckEnemy();
        CheckLevel();
        CheckBuffTable();
        CheckLevelHpConfig();
        CheckEitherDrop();
        CheckInGameLv();
        CheckMonsterDrop();
        CheckBossDrop();
        CheckTriadsDrop();
        CheckGameConfig();
        CheckBoxDrop();
        CheckItem();
        CheckGm();
        // Orders the problems by load order of the tables, then by row. A document-level
        // TableError has row -1 and comes ahead of row 0; a problem filed at End comes after the
        // table's real rows. The sort is stable, so problems of one row keep the order in which
        // the checks found them.
        std::stable_sort(problems_.begin(), problems_.end(), [](const TableProblem& a, const TableProblem& b) {
            auto ia = TableIndexOf(a.table).value_or(kTableCount), ib = TableIndexOf(b.table).value_or(kTableCount);
            return ia != ib ? ia < ib : a.row < b.row;
        });
        // A member is not moved implicitly on return, so without std::move the list would be
        // copied.
        return std::move(problems_);
    }

private:
    // Null means the table did not load; a table that loaded with no rows gives a pointer to an
    // empty list. Callers must tell the two apart, since an empty table still has to be checked
    // for missing rows. The lookup is by type, which works only while each record type occurs once
    // in TableRecordTypes.
    template <class R>
    const std::vector<R>* T() const {
        const auto& rows = std::get<std::optional<std::vector<R>>>(loaded_);
        return rows ? &*rows : nullptr;
    }

    // Takes the table name from the record type, so a check cannot file a problem under a misspelt
    // key; a type outside TableRecordTypes stops the build in TableKeyOf.
    template <class R>
    void Add(int row, std::string_view member, std::string what) {
        problems_.push_back({std::string(TableKeyOf<R>()), row, std::string(member), std::move(what)});
    }
    // The row number just past the last one, used for problems that belong to no existing row,
    // such as a missing id: a level table with 19 stages reports the shortage at row 19. The table
    // must have loaded, because the pointer is dereferenced unchecked; the Check methods return on
    // null before they get here.
    template <class R>
    int End() const {
        return static_cast<int>(T<R>()->size());
    }

    // --- loading and the schema -------------------------------------------------------------------

    template <class R>
    void Load(std::string_view key) {
        fs::path path = tables_ / (std::string(key) + ".json");
        const platform::WholeFile file = platform::WholeFile::Read(path);
        if (!file) {
            // Returning here leaves this table's entry in loaded_ empty, which is how the later
            // checks know to skip it.
            Add<R>(TableProblem::kNoRow, "", "cannot read " + path.string());
            return;
        }
        const std::string& text = file.text();
        // Starts as null and stays null when ParseDocument throws. That null is the signal used
        // below, which is why the exception itself can be dropped.
        json document;
        try {
            // The game's reader decides what loads, and names what is wrong with a text it refuses.
            document = RecordReader::ParseDocument(text);
        } catch (const RecordReadError&) {
        }
        try {
            // A document that parsed is reused. A null one goes through the text overload instead,
            // which reads the text again and throws the TableError that describes the fault. A
            // file holding just the word null takes that route too and is refused as not being an
            // array.
            std::vector<R> rows = document.is_null() ? ParseTable<R>(key, text) : ParseTable<R>(key, document);
            // Stored only after the whole table has been read, so an entry in loaded_ holds either
            // all rows of its table or nothing.
            std::get<std::optional<std::vector<R>>>(loaded_) = std::move(rows);
        } catch (const TableError& e) {
            // The parser's row and member are passed on as they are. The return skips the two
            // checks below, which look at the members of each row and would add noise to a table
            // that was refused.
            problems_.push_back({std::string(key), e.row(), e.member(), e.problem()});
            return;
        }
        // These two work on the JSON and not on the records: a skipped member, or one that was
        // missing and took its default, can no longer be seen in the records.
        CheckMembers<R>(document);
        CheckGlyphs<R>(document);
    }

    // Every character of every text drawable by the font the browser build ships (when it lies
    // beside the art), so no label shows a missing-glyph box there.
    template <class R>
    void CheckGlyphs(const json& document) {
        if (!font_.ok() || !document.is_array()) return;
        for (std::size_t i = 0; i < document.size(); ++i) {
            if (!document[i].is_object()) continue;
            for (const auto& [name, value] : document[i].items()) {
                std::string missing;
                // Tests one JSON value and collects the characters the font lacks. Values that are
                // not strings are ignored, so numbers and nested objects pass through.
                auto check = [&](const json& v) {
                    if (!v.is_string()) return;
                    const std::string& s = v.get_ref<const std::string&>();
                    // The loop has no step of its own: NextCodepoint moves k past the character it
                    // decodes, and `at` keeps where that character began.
                    for (std::size_t k = 0; k < s.size();) {
                        const std::size_t at = k;
                        const uint32_t cp = platform::TextLayout::NextCodepoint(s, k);
                        // Codes below 0x20 are control characters such as the line feed (0x0A),
                        // which are not drawn and need no glyph.
                        if (cp < 0x20 || font_.HasGlyph(cp)) continue;
                        // The bytes from `at` to k are the character as written in the file, so a
                        // two-byte "é" is copied whole into the message.
                        const std::string ch = s.substr(at, k - at);
                        // Each missing character is listed once, however often the text repeats
                        // it.
                        if (missing.find(ch) == std::string::npos) missing += ch;
                    }
                };
                // Covers a plain text and the texts directly inside a list. Both add to the same
                // `missing`, so one member of one row yields at most one problem.
                check(value);
                if (value.is_array())
                    for (const json& v : value) check(v);
                if (!missing.empty())
                    Add<R>(int(i), name, "\"" + missing + "\" not in the shipped font " + fontPath_.string() +
                                             " (run tools/fontsubset/make_font_subset.py)");
            }
        }
    }

    // Every declared member present, no member the record does not have.
    template <class R>
    void CheckMembers(const json& document) {
        std::set<std::string, std::less<>> declared;
        // The names come from the same field lists the records declare, so a field added to a
        // record is asked for here without a change to this check.
        ForEachField<R>([&](const auto& field) { declared.emplace(field.name); });
        for (std::size_t i = 0; i < document.size(); ++i) {
            const json& row = document[i];
            int r = static_cast<int>(i);
            // An absent member is no error for ParseTable, which keeps the default; it is reported
            // here because a forgotten number would quietly read as 0.
            for (const std::string& name : declared)
                if (!row.contains(name))
                    Add<R>(r, name, "missing member (the game would use 0, an absent string or an empty list)");
            bool templateSeen = false;
            for (auto it = row.begin(); it != row.end(); ++it) {
                if (declared.count(it.key())) continue;
                // The stage rows carry one string naming the scene template, which the game does not read.
                if (std::is_same_v<R, LevelData> && !templateSeen && it->is_string()) {
                    // Excuses one unknown string per stage row. A second unknown string, or an
                    // unknown member of another type, is still reported. nlohmann::json walks an
                    // object in key order, so of two unknown strings the one with the smaller key
                    // is the one excused.
                    templateSeen = true;
                    continue;
                }
                Add<R>(r, it.key(), "not a member of this table (the game skips it: misspelt?)");
            }
        }
    }

    // --- shared lookups ----------------------------------------------------------------------------

    void IndexIds() {
        // insert().second is true only for the first row with an id, so expCoe_ comes from the
        // first row with id 9, in line with lookups that take the first match. Without such a row
        // it keeps its initial 1.
        if (auto* a = T<Attribute>())
            for (const Attribute& r : *a)
                if (attributeIds_.insert(r.id).second && r.id == kInStageExpAttributeId) expCoe_ = r.coe;
        if (auto* i = T<icon>())
            for (const icon& r : *i) iconIds_.insert(r.id);
        if (auto* b = T<BuffTable>())
            for (const BuffTable& r : *b) buffIds_.insert(r.id);
        if (auto* e = T<EnemyData>())
            for (const EnemyData& r : *e) enemyIds_.insert(r.id);
        // Keyed by equipId, the number that sign-in rows name, just as weaponLevels_ below is
        // keyed by the level and not by a row position.
        if (auto* w = T<weaponTable>())
            for (const weaponTable& r : *w) equipIds_.insert(r.equipId);
        if (auto* l = T<weaponLv>())
            for (const weaponLv& r : *l) weaponLevels_.insert(r.lv);
    }

    // An id naming a row of another table. A table that did not load is reported already: skip.
    template <class R, class Target>
    void Ref(int row, std::string_view member, int id, const std::set<int>& ids, bool zeroMeansNone = false) {
        // The target table is tested and not the set: a table that loaded with no rows also has an
        // empty set, and there each reference really is broken. With zeroMeansNone an id of 0
        // counts as "no reference"; without it, 0 is looked up like any other id.
        if (!T<Target>() || (zeroMeansNone && id == 0)) return;
        if (!ids.count(id))
            Add<R>(row, member, "names " + std::string(TableKeyOf<Target>()) + " id " + std::to_string(id) +
                                    ", which no row has");
    }
    template <class R>
    void BuffRef(int row, std::string_view member, int id, bool zeroMeansNone = false) {
        Ref<R, BuffTable>(row, member, id, buffIds_, zeroMeansNone);
    }
    template <class R>
    void IconRef(int row, std::string_view member, int id) {
        Ref<R, icon>(row, member, id, iconIds_);
    }
    template <class R>
    void AttributeRef(int row, std::string_view member, int id) {
        Ref<R, Attribute>(row, member, id, attributeIds_);
    }

    // Lookups by id take the first row, so a repeated id hides the later row.
    template <class R, class GetId>
    void UniqueIds(std::string_view member, GetId getId) {
        // Remembers the first row of each id. For ids 4, 7, 4 the emplace at row 2 fails and the
        // problem names row 0. As emplace does not overwrite, a third 4 would name row 0 as well.
        // The table must have loaded, as the pointer is not tested here.
        std::map<int, int> first;
        const auto& rows = *T<R>();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            int id = getId(rows[i]);
            auto [it, fresh] = first.emplace(id, static_cast<int>(i));
            if (!fresh)
                Add<R>(static_cast<int>(i), member,
                       "repeats " + std::to_string(id) + " of row " + std::to_string(it->second) +
                           " (lookups take the first row, so this one is never found)");
        }
    }

    template <class R>
    void Quality(int row, std::string_view member, int q) {
        // For members where 0 is no quality. The chest table, whose frame index may be 0, tests
        // its own range in CheckBox.
        if (q < 1 || q > 5) Add<R>(row, member, "quality " + std::to_string(q) + " is not 1 to 5");
    }

    template <class R>
    void NotEmpty(int row, std::string_view member, const OptString& s) {
        // Both cases are problems, but the message tells a text written as "" from one that is
        // null or left out, which the author of the table has to mend in different places.
        if (Str(s).empty()) Add<R>(row, member, s ? "empty text" : "absent text");
    }

    template <class R>
    void NonNegative(int row, std::string_view member, double v) {
        // Taking a double lets int and floating-point members share one check; a 32-bit int
        // converts without loss. Zero is accepted.
        if (v < 0) Add<R>(row, member, "negative (" + Num(v) + ")");
    }

    // A weight list drawn by weight must have something to draw.
    template <class R>
    void PositiveTotal(std::string_view member, const std::string& what) {
        // A negative weight counts as 0 here, so it cannot cancel a positive one: weights -5 and 3
        // total 3. The sum is a long long because many 32-bit weights can exceed the range of an
        // int.
        const auto& rows = *T<R>();
        long long total = 0;
        for (const R& r : rows) total += std::max(0, r.weight);
        if (total <= 0) Add<R>(End<R>(), member, "no row with a positive weight: " + what + " has nothing to draw");
    }

    // Levels read by position whose last row is the cap: experience above the last requirement sets the
    // level to the top at once. Experience kept on a level stays below that level's requirement, so the
    // cap is safe when no earlier level (but the one just below the top) plus the largest single credit
    // of experience goes past it.
    template <class R>
    void CapOutOfReach(const std::vector<int>& needs, long long grant, const std::string& grantWhat) {
        // With fewer than three levels the range searched below would be empty and there would be
        // no maximum to read. A grant of 0 means that no credit of experience is known, so there
        // is nothing to compare.
        if (needs.size() < 3 || grant <= 0) return;
        // Leaves out the last two entries: the cap itself and the level just below it, from which
        // passing the requirement leads to the top anyway.
        auto highest = std::max_element(needs.begin(), needs.end() - 2);
        // Experience kept on a level is at most its requirement minus 1. For requirements 10, 20,
        // 30, 40 and a grant of 25 the highest is 20, so reach is 19 + 25 = 44; that exceeds 40
        // and row 3 is reported. A last requirement of 44 would pass, as only a larger reach
        // counts.
        long long reach = static_cast<long long>(*highest) - 1 + grant;
        int last = needs.back();
        if (reach > last)
            Add<R>(static_cast<int>(needs.size()) - 1, "exp",
                   "the top level's requirement " + std::to_string(last) + " is within reach: " +
                       std::to_string(*highest - 1) + " experience kept on level " +
                       std::to_string(highest - needs.begin() + 1) + " plus " + grantWhat + " (" + std::to_string(grant) +
                       ") is more, and the level would jump straight to the top");
    }

    fs::path IconPicture(const std::string& text) const { return art_ / "icons" / (text + ".png"); }

    // --- the tables ------------------------------------------------------------------------------------

    void CheckBox() {
        auto* rows = T<BoxItemData>();
        if (!rows) return;
        UniqueIds<BoxItemData>("id", [](const BoxItemData& r) { return r.id; });
        int welfare = 0;
        std::set<int> ids;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const BoxItemData& b = (*rows)[i];
            int r = static_cast<int>(i);
            // Collected for the search for chests 3 to 7 below, which also finds a chest whose row
            // has other problems.
            ids.insert(b.id);
            NotEmpty<BoxItemData>(r, "name", b.name);
            if (b.adNum != 0 && b.adNum != 1) Add<BoxItemData>(r, "adNum", "must be 0 or 1 (1 marks a welfare chest)");
            // The text is required of welfare chests only; other chests may leave it empty without
            // a report.
            if (b.adNum == 1) {
                ++welfare;
                NotEmpty<BoxItemData>(r, "text", b.text);
            }
            // The range is tested before the picture is looked for, so a wrong index gives one
            // problem and not a second one about a missing file.
            if (b.quality < 0 || b.quality > 5)
                Add<BoxItemData>(r, "quality", "frame index " + std::to_string(b.quality) + " is not 0 to 5");
            else if (!PngSize(art_ / "quality" / (std::to_string(b.quality) + ".png")))
                Add<BoxItemData>(r, "quality", "no frame picture quality/" + std::to_string(b.quality) + ".png");
            NonNegative<BoxItemData>(r, "itemValue", b.itemValue);
            NonNegative<BoxItemData>(r, "time", b.time);
            CheckRata(r, b.rata);
        }
        // The win screen awards chest 7, the lose screen chest (bosses killed / 5) + 3, so 3 to 7.
        for (int id = 3; id <= 7; ++id)
            if (!ids.count(id))
                Add<BoxItemData>(End<BoxItemData>(), "id",
                                 "no chest " + std::to_string(id) + " (level chests 3 to 7 are awarded after a stage)");
        // Only a shortage is reported; more welfare chests than the screen shows are accepted.
        if (welfare < kWelfareSlots)
            Add<BoxItemData>(End<BoxItemData>(), "adNum",
                             std::to_string(welfare) + " welfare chests (adNum 1); the chest screen shows " +
                                 std::to_string(kWelfareSlots));
    }

    void CheckRata(int r, const OptString& rata) {
        if (!rata) {
            Add<BoxItemData>(r, "rata", "absent: the chest has no quality weights");
            return;
        }
        std::vector<std::string> pieces;
        std::string piece;
        // Splits at commas and keeps empty pieces, so "60,,10" becomes "60", "" and "10", and the
        // empty one is refused below as not being a number.
        for (char c : *rata) {
            if (c == ',') {
                pieces.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        // The text after the last comma is still waiting in `piece`. Adding it unconditionally
        // turns a trailing comma, or an empty rata, into an empty piece that is reported.
        pieces.push_back(piece);
        // Too many weights do not end the check; the pieces are still read one by one.
        if (pieces.size() > 5) Add<BoxItemData>(r, "rata", std::to_string(pieces.size()) + " weights; qualities go to 5");
        bool positive = false;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (!IsPlainDecimal(pieces[k])) {
                Add<BoxItemData>(r, "rata", "weight " + std::to_string(k + 1) + " " + Quote(pieces[k]) +
                                                " is not a decimal number (opening the chest would fail)");
                return;
            }
            // Reached only by pieces that passed IsPlainDecimal, because the branch above returns.
            // std::stod throws on a text with no number in it, so this order has to stay.
            if (std::stod(pieces[k]) > 0) positive = true;
        }
        if (!positive) Add<BoxItemData>(r, "rata", "every weight is 0: the chest only ever gives quality 1");
    }

    void CheckWeaponTable() {
        auto* rows = T<weaponTable>();
        if (!rows) return;
        UniqueIds<weaponTable>("equipId", [](const weaponTable& r) { return r.equipId; });
        // Maps each name to the first row that has it, so a repeat can point at the row a search
        // by name would find.
        std::map<std::string, int> names;
        std::set<int> types;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const weaponTable& w = (*rows)[i];
            int r = static_cast<int>(i);
            if (w.type < 1 || w.type > kEquipTypes)
                Add<weaponTable>(r, "type", "slot type " + std::to_string(w.type) + " is not 1 to 4");
            // An out-of-range type is stored too, which does no harm: the search below asks for 1
            // to 4 only.
            types.insert(w.type);
            NotEmpty<weaponTable>(r, "name", w.name);
            auto [it, fresh] = names.emplace(Str(w.name), r);
            // Absent names share one key in the map, so without the test of w.name each further
            // nameless row would also be called a duplicate, on top of the report NotEmpty has
            // made.
            if (!fresh && w.name)
                Add<weaponTable>(r, "name", "same name as row " + std::to_string(it->second) +
                                                " (a sign-in reward of this kind would make that row's kind)");
            NotEmpty<weaponTable>(r, "tips", w.tips);
            AttributeRef<weaponTable>(r, "attrId1", w.attrId1);
            if (!(w.attrValue1 > 0)) Add<weaponTable>(r, "attrValue1", "main stat base " + Num(w.attrValue1) + " is not positive");
            IconRef<weaponTable>(r, "show", w.show);
        }
        for (int t = 1; t <= kEquipTypes; ++t)
            if (!types.count(t))
                Add<weaponTable>(End<weaponTable>(), "type", "no kind of slot type " + std::to_string(t) +
                                                                  " (merging makes a kind of the same type)");
        if (End<weaponTable>() < kTestFillKinds)
            Add<weaponTable>(End<weaponTable>(), "equipId",
                             std::to_string(End<weaponTable>()) + " kinds; the equipment screen's test fill needs 20");
    }

    void CheckAttribute() {
        auto* rows = T<Attribute>();
        if (!rows) return;
        UniqueIds<Attribute>("id", [](const Attribute& r) { return r.id; });
        std::map<std::string, int> keys;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Attribute& a = (*rows)[i];
            int r = static_cast<int>(i);
            NotEmpty<Attribute>(r, "attrName", a.attrName);
            // Only names that are present go into `keys`. An absent one is reported by NotEmpty
            // and cannot stand in for a required key below.
            if (a.attrName) {
                auto [it, fresh] = keys.emplace(*a.attrName, r);
                if (!fresh)
                    Add<Attribute>(r, "attrName", "duplicate attribute key " + Quote(*a.attrName) + " (row " +
                                                      std::to_string(it->second) + " has it; the attribute index fails)");
            }
            NotEmpty<Attribute>(r, "text", a.text);
            // The same factor enters the in-stage experience checks, where a buff's amount is its
            // value times the coe of attribute 9.
            if (a.coe == 0) Add<Attribute>(r, "coe", "0 cancels every equipment and buff contribution");
            // Here absent and empty differ in meaning, so the optional itself is tested: "" passes
            // and null is reported.
            if (!a.per)
                Add<Attribute>(r, "per", "absent: counts as a percentage with no unit; write \"\" for a flat attribute");
            // With the next test this ties id and name both ways: id 9 must be "exp", and "exp"
            // must be id 9. Either rule alone would let the other half drift.
            if (a.id == kInStageExpAttributeId && Str(a.attrName) != "exp")
                Add<Attribute>(r, "id", "id 9 is in-stage experience (buffs on it raise the in-stage level); it belongs to \"exp\"");
            if (Str(a.attrName) == "exp" && a.id != kInStageExpAttributeId)
                Add<Attribute>(r, "id", "\"exp\" must have id 9: a buff on attribute 9 is in-stage experience");
        }
        // Keys that no row has are reported at the end of the table, one problem each. Names
        // beyond the required ones are accepted.
        for (const std::string& key : TableValidator::AttributeKeys())
            if (!keys.count(key))
                Add<Attribute>(End<Attribute>(), "attrName",
                               "missing attribute key " + Quote(key) + " (the attribute getters need all 54 keys)");
    }

    void CheckIcon() {
        auto* rows = T<icon>();
        if (!rows) return;
        UniqueIds<icon>("id", [](const icon& r) { return r.id; });
        std::map<std::string, int> texts;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const icon& ic = (*rows)[i];
            int r = static_cast<int>(i);
            // r counts from 0, so r == 75 is the 76th row. Testing for equality reports the
            // surplus once, however many rows follow.
            if (r == kIconCount)
                Add<icon>(r, "id", "more than 75 icon rows: the start-up's ready event is sent again for each one past the 75th");
            std::string text = Str(ic.text);
            if (text.empty()) {
                Add<icon>(r, "text", "no texture name");
                // Without a name the tests below have nothing to work on, and two nameless rows
                // would be reported as sharing a texture.
                continue;
            }
            auto [it, fresh] = texts.emplace(text, r);
            if (!fresh) Add<icon>(r, "text", "texture " + Quote(text) + " is also row " + std::to_string(it->second) + "'s");
            // Equipment and sign-in rows find their texture by the decimal `show` number.
            if (text != std::to_string(ic.id))
                Add<icon>(r, "text", Quote(text) + " is not the decimal id " + Quote(std::to_string(ic.id)) +
                                         " (textures are found by the decimal show number)");
            // A text that is not a plain file name is reported before a path is built from it; the
            // picture is looked for only in the other case.
            if (!IsFileStemSafe(text))
                Add<icon>(r, "text", Quote(text) + " is not a file-name-safe key (letters, digits, _ and -)");
            else if (!PngSize(IconPicture(text)))
                Add<icon>(r, "text", "no picture " + (fs::path("icons") / (text + ".png")).string() + " in " + art_.string());
        }
        // Counts rows, not usable pictures. Together with the test inside the loop it asks for
        // exactly 75 rows.
        if (End<icon>() < kIconCount)
            Add<icon>(End<icon>(), "id", std::to_string(End<icon>()) + " icon rows: the start-up waits for the 75th icon texture");
    }

    void CheckWeaponQuality() {
        auto* rows = T<weaponQuality>();
        if (!rows) return;
        UniqueIds<weaponQuality>("id", [](const weaponQuality& r) { return r.id; });
        std::set<int> ids;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const weaponQuality& q = (*rows)[i];
            ids.insert(q.id);
            // The range test, the test for repeats above and the search for gaps below together
            // ask for exactly one row for each quality from 1 to 5.
            Quality<weaponQuality>(static_cast<int>(i), "id", q.id);
            if (!(q.coe > 0)) Add<weaponQuality>(static_cast<int>(i), "coe", "main-stat factor " + Num(q.coe) + " is not positive");
        }
        for (int q = 1; q <= 5; ++q)
            if (!ids.count(q)) Add<weaponQuality>(End<weaponQuality>(), "id", "no row for quality " + std::to_string(q));
    }

    void CheckBless() {
        auto* rows = T<BlessItemData>();
        if (!rows) return;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const BlessItemData& b = (*rows)[i];
            int r = static_cast<int>(i);
            // attId is looked up among the ids of buffTable, not those of the attribute table.
            BuffRef<BlessItemData>(r, "attId", b.attId);
            NotEmpty<BlessItemData>(r, "property", b.property);
            NonNegative<BlessItemData>(r, "adCumulativeTimes", b.adCumulativeTimes);
        }
    }

    void CheckSevenSignIn() {
        auto* rows = T<SevenSignInItemData>();
        if (!rows) return;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const SevenSignInItemData& d = (*rows)[i];
            int r = static_cast<int>(i);
            // d.day must be one more than the row index: row 0 holds day 1 and row 6 holds day 7.
            if (d.day != r + 1) Add<SevenSignInItemData>(r, "day", "day " + std::to_string(d.day) + " at row " + std::to_string(r) +
                                                                        " (rows are days in order, row 0 is day 1)");
            // An equipid of 0 means the day gives no equipment; quality and lv are then left
            // unchecked, as they describe that item.
            if (d.equipid != 0) {
                Ref<SevenSignInItemData, weaponTable>(r, "equipid", d.equipid, equipIds_);
                Quality<SevenSignInItemData>(r, "quality", d.quality);
                // The set is also empty when weaponLv failed to load, so the table is tested
                // first; otherwise each day with equipment would be blamed for it.
                if (T<weaponLv>() && !weaponLevels_.count(d.lv))
                    Add<SevenSignInItemData>(r, "lv", "no weaponLv row for level " + std::to_string(d.lv));
            }
            // itemId1 and itemId2 only work as switches here: any value but 0 demands a positive
            // amount, and the id itself is not looked up in the item table.
            if (d.itemId1 != 0 && d.itemNum1 <= 0) Add<SevenSignInItemData>(r, "itemNum1", "the day gives coins but no amount");
            if (d.itemId2 != 0 && d.itemNum2 <= 0) Add<SevenSignInItemData>(r, "itemNum2", "the day gives experience but no amount");
            if (d.equipid == 0 && d.itemId1 == 0 && d.itemId2 == 0)
                Add<SevenSignInItemData>(r, "equipid", "the day gives nothing");
        }
        if (End<SevenSignInItemData>() != kSignInDays)
            Add<SevenSignInItemData>(End<SevenSignInItemData>(), "day",
                                     std::to_string(End<SevenSignInItemData>()) + " days; the sign-in has 7");
    }

    void CheckExpColor() {
        auto* rows = T<Exp_color>();
        if (!rows) return;
        UniqueIds<Exp_color>("id", [](const Exp_color& r) { return r.id; });
        std::set<int> ids;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Exp_color& c = (*rows)[i];
            int r = static_cast<int>(i);
            ids.insert(c.id);
            Quality<Exp_color>(r, "id", c.id);
            // An absent colour is tested through Str like any other text and is reported in the
            // same words as a malformed one.
            if (!IsHtmlColour(Str(c.lightColor))) Add<Exp_color>(r, "lightColor", Quote(Str(c.lightColor)) + " is not an HTML colour");
            if (!IsHtmlColour(Str(c.nameColor))) Add<Exp_color>(r, "nameColor", Quote(Str(c.nameColor)) + " is not an HTML colour");
        }
        for (int q = 1; q <= 5; ++q)
            if (!ids.count(q)) Add<Exp_color>(End<Exp_color>(), "id", "no colour for quality " + std::to_string(q));
    }

    void CheckLv() {
        auto* rows = T<LvItemData>();
        if (!rows) return;
        if (rows->empty()) Add<LvItemData>(0, "lv", "no profile levels");
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const LvItemData& l = (*rows)[i];
            int r = static_cast<int>(i);
            // Levels are found by row position, so the lv member only repeats what the position
            // says. This test catches a row that was inserted, removed or moved.
            if (l.lv != r + 1) Add<LvItemData>(r, "lv", "level " + std::to_string(l.lv) + " at row " + std::to_string(r) +
                                                             " (rows are read by position: row L-1 is level L)");
            if (l.exp <= 0) Add<LvItemData>(r, "exp", "requirement " + std::to_string(l.exp) + " is not positive (the level-up would repeat forever)");
        }
        // The settlement credits a stage's boss experience at once; a sign-in day credits its own.
        long long win = 0, signIn = 0;
        // The largest credit of a won stage is the boss count times the largest stage exp: 21
        // bosses at 100 each give 2100. The count comes from the boss rows of levelHpConfig, or is
        // taken as 21 when that table did not load. Widening to long long before the
        // multiplication keeps a large exp from overflowing.
        if (auto* levels = T<LevelData>()) {
            int bosses = kBossRows;
            if (auto* hp = T<LevelHpConfig>())
                bosses = static_cast<int>(std::count_if(hp->begin(), hp->end(), [](const LevelHpConfig& h) { return h.isBoss == 1; }));
            for (const LevelData& l : *levels) win = std::max(win, static_cast<long long>(bosses) * l.exp);
        }
        // Days without experience (itemId2 of 0) are passed over, even when an amount stands
        // beside them.
        if (auto* days = T<SevenSignInItemData>())
            for (const SevenSignInItemData& d : *days)
                if (d.itemId2 != 0) signIn = std::max(signIn, static_cast<long long>(d.itemNum2));
        std::vector<int> needs;
        for (const LvItemData& l : *rows) needs.push_back(l.exp);
        // Only the larger credit matters, since the rule is about one single credit. The text
        // names its source, and a tie goes to the stage. When neither source table loaded, both
        // are 0 and CapOutOfReach returns without a report.
        CapOutOfReach<LvItemData>(needs, std::max(win, signIn), win >= signIn ? "a won stage's boss experience" : "a sign-in day's experience");
    }

    void CheckWeaponLv() {
        auto* rows = T<weaponLv>();
        if (!rows) return;
        // Repeats are caught here and gaps further down, where each level from 1 to the number of
        // lv rows must be present: 30 profile levels need weaponLv rows for 1 to 30. That part is
        // skipped when the lv table did not load.
        UniqueIds<weaponLv>("lv", [](const weaponLv& r) { return r.lv; });
        for (std::size_t i = 0; i < rows->size(); ++i) {
            NonNegative<weaponLv>(static_cast<int>(i), "coe", (*rows)[i].coe);
            NonNegative<weaponLv>(static_cast<int>(i), "coeIsPer", (*rows)[i].coeIsPer);
        }
        // Items are made at the profile's level: every profile level needs its row.
        if (auto* lv = T<LvItemData>())
            for (int level = 1; level <= static_cast<int>(lv->size()); ++level)
                if (!weaponLevels_.count(level))
                    Add<weaponLv>(End<weaponLv>(), "lv", "no row for level " + std::to_string(level) + " (the lv table has " +
                                                             std::to_string(lv->size()) + " profile levels)");
    }

    void CheckWeaponEntry() {
        auto* rows = T<weaponEntry>();
        if (!rows) return;
        UniqueIds<weaponEntry>("id", [](const weaponEntry& r) { return r.id; });
        // Counts the rows per quality. Reading a quality that has no row creates it with 0, which
        // is the answer the test below needs.
        std::map<int, int> perQuality;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const weaponEntry& e = (*rows)[i];
            int r = static_cast<int>(i);
            Quality<weaponEntry>(r, "quality", e.quality);
            ++perQuality[e.quality];
            AttributeRef<weaponEntry>(r, "attrId1", e.attrId1);
        }
        // Only qualities 3 to 5 need entries. The minimum is 2 because the last row of a quality
        // is not drawn: two rows leave one candidate and a single row leaves none.
        for (int q = 3; q <= 5; ++q)
            if (perQuality[q] < 2)
                Add<weaponEntry>(End<weaponEntry>(), "quality",
                                 std::to_string(perQuality[q]) + (perQuality[q] == 1 ? " entry" : " entries") + " of quality " + std::to_string(q) +
                                     "; at least 2 are needed (the draw never picks a quality's last row" +
                                     (perQuality[q] == 0 ? ", and with none the item cannot be made)" : ")"));
    }

    void CheckWeaponIntensify() {
        auto* rows = T<weaponIntensify>();
        if (!rows) return;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const weaponIntensify& w = (*rows)[i];
            int r = static_cast<int>(i);
            if (w.successRate < 0 || w.successRate > 1) Add<weaponIntensify>(r, "successRate", Num(w.successRate) + " is not a chance from 0 to 1");
            if (w.adRate < 0 || w.adRate > 1) Add<weaponIntensify>(r, "adRate", Num(w.adRate) + " is not a chance from 0 to 1");
            // The limit itself is refused as well, since at -1 the main stat would already be 0;
            // -0.5 passes this test.
            if (w.numericalIncrease <= -1) Add<weaponIntensify>(r, "numericalIncrease", Num(w.numericalIncrease) + " would make the main stat 0 or negative");
            // Compares with the row above, so the first row has nothing to compare with. Equal
            // values are accepted: a level may add nothing, but must not take away.
            if (i > 0 && w.numericalIncrease < (*rows)[i - 1].numericalIncrease)
                Add<weaponIntensify>(r, "numericalIncrease", "lower than the level below: enhancing would weaken the item");
        }
        int have = static_cast<int>(rows->size());
        // Rows count from 0, so 20 rows end at level 19 and lack just level 20. The text follows
        // the gap: 20 rows give "level 20", 18 rows give "levels 18 to 20".
        if (have <= kMaxEnhance)
            Add<weaponIntensify>(have, "id", "no row for enhancement level" +
                                                 (have == kMaxEnhance ? " 20" : "s " + std::to_string(have) + " to 20") +
                                                 " (the enhance screen reads rows 0 to 20)");
    }

    void CheckEnemy() {
        auto* rows = T<EnemyData>();
        if (!rows) return;
        UniqueIds<EnemyData>("id", [](const EnemyData& r) { return r.id; });
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const EnemyData& e = (*rows)[i];
            int r = static_cast<int>(i);
            // The model key is only tested for being present; no file is looked for.
            if (Str(e.show).empty()) Add<EnemyData>(r, "show", "no model key");
            NonNegative<EnemyData>(r, "gold", e.gold);
        }
    }

    void CheckLevel() {
        auto* rows = T<LevelData>();
        if (!rows) return;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const LevelData& l = (*rows)[i];
            int r = static_cast<int>(i);
            // Position decides which stage a row is, so the first row must have id 1. The same
            // rule applies to the lv table.
            if (l.id != r + 1) Add<LevelData>(r, "id", "stage " + std::to_string(l.id) + " at row " + std::to_string(r) +
                                                            " (rows are read by position: row S-1 is stage S)");
            NotEmpty<LevelData>(r, "mapName", l.mapName);
            // Serves both id lists of the stage row r; `member` names the list in the problems.
            auto enemies = [&](std::string_view member, const std::vector<int>& list) {
                // Two ids are the minimum, but each listed one is looked up, including those past
                // the second. The position goes into the member name, as in "monster[1]", so the
                // wrong entry can be found.
                if (list.size() < 2) Add<LevelData>(r, member, std::to_string(list.size()) + " ids; spawning uses entries 0 and 1");
                for (std::size_t k = 0; k < list.size(); ++k)
                    Ref<LevelData, EnemyData>(r, std::string(member) + "[" + std::to_string(k) + "]", list[k], enemyIds_);
            };
            enemies("monster", l.monster);
            enemies("bossMonster", l.bossMonster);
            if (l.hp <= 0) Add<LevelData>(r, "hp", "health multiplier " + std::to_string(l.hp) + " is not positive");
            if (l.weight1 <= 0 || l.weight1 > 100)
                Add<LevelData>(r, "weight1", std::to_string(l.weight1) + " is not a percentage from 1 to 100 (with 0 no monster ever spawns)");
            if (l.distance <= 0) Add<LevelData>(r, "distance", "spawn distance " + std::to_string(l.distance) + " is not positive");
            NonNegative<LevelData>(r, "exp", l.exp);
            // Equal health on neighbouring stages passes; only a drop is reported. The first stage
            // has no predecessor, hence the test of i.
            if (i > 0 && l.hp < (*rows)[i - 1].hp)
                Add<LevelData>(r, "hp", "monsters are weaker than on the stage before (" + std::to_string(l.hp) + " < " +
                                            std::to_string((*rows)[i - 1].hp) + "); stages rise in difficulty");
        }
        if (End<LevelData>() != kStageCount)
            Add<LevelData>(End<LevelData>(), "id", std::to_string(End<LevelData>()) + " stages; the stage select runs from 1 to 20");
    }

    void CheckBuffTable() {
        auto* rows = T<BuffTable>();
        if (!rows) return;
        UniqueIds<BuffTable>("id", [](const BuffTable& r) { return r.id; });
        std::map<std::string, int> texts;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const BuffTable& b = (*rows)[i];
            int r = static_cast<int>(i);
            NotEmpty<BuffTable>(r, "text", b.text);
            if (b.text) {
                // The banner finds its style by the first row with the same text.
                auto [it, fresh] = texts.emplace(*b.text, r);
                // A shared text is fine while the quality agrees, because the banner then looks
                // the same whichever row it finds. The comparison is with the first row of that
                // text, since emplace keeps it.
                if (!fresh && (*rows)[static_cast<std::size_t>(it->second)].quality != b.quality)
                    Add<BuffTable>(r, "text", "same text as row " + std::to_string(it->second) +
                                                  " with another quality (the banner would take that row's style)");
            }
            Quality<BuffTable>(r, "quality", b.quality);
            // Gathers the three attribute slots of the row, so that one loop can treat them alike
            // and build the member names attrId1 to attrId3 from the index.
            const std::array<std::pair<int, double>, 3> slots{{{b.attrId1, b.attrValue1}, {b.attrId2, b.attrValue2}, {b.attrId3, b.attrValue3}}};
            for (int s = 0; s < 3; ++s) {
                std::string idMember = "attrId" + std::to_string(s + 1);
                auto [id, value] = slots[static_cast<std::size_t>(s)];
                // An id of 0 marks an unused slot. That is a problem for the first slot; in the
                // other two it is allowed as long as the value is 0 as well.
                if (id == 0) {
                    if (s == 0) Add<BuffTable>(r, idMember, "no attribute: the buff raises nothing");
                    else if (value != 0)
                        Add<BuffTable>(r, "attrValue" + std::to_string(s + 1), "a value without an attribute (attrId is 0)");
                    continue;
                }
                AttributeRef<BuffTable>(r, idMember, id);
                // In-stage experience travels as a whole number and is read back as an integer.
                double amount = value * expCoe_;
                // Tests the amount after multiplying by the coe, as that product is what arrives:
                // with a coe of 10 a value of 0.5 gives 5 and passes, while 0.25 gives 2.5 and is
                // reported.
                if (id == kInStageExpAttributeId && amount != std::trunc(amount))
                    Add<BuffTable>(r, "attrValue" + std::to_string(s + 1),
                                   "in-stage experience " + Num(amount) + " is not a whole number (the level-up reads it as an integer)");
            }
            IconRef<BuffTable>(r, "show", b.show);
        }
    }

    void CheckLevelHpConfig() {
        auto* rows = T<LevelHpConfig>();
        if (!rows) return;
        int bosses = 0;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const LevelHpConfig& l = (*rows)[i];
            int r = static_cast<int>(i);
            if (l.isBoss != 0 && l.isBoss != 1) Add<LevelHpConfig>(r, "isBoss", "must be 0 or 1");
            if (!(l.hp > 0)) Add<LevelHpConfig>(r, "hp", "health factor " + Num(l.hp) + " is not positive");
            // The && lets the counter rise on boss rows only. Comparing for equality with 22
            // reports the surplus once, at the first row too many.
            if (l.isBoss == 1 && ++bosses == kBossRows + 1)
                Add<LevelHpConfig>(r, "isBoss", "a 22nd boss row; the stage caption counts 21 bosses (\"0/21\")");
        }
        if (bosses < kBossRows)
            Add<LevelHpConfig>(End<LevelHpConfig>(), "isBoss",
                               std::to_string(bosses) + " boss rows; the stage caption counts 21 bosses (\"0/21\")");
    }

    void CheckEitherDrop() {
        auto* rows = T<EitherDrop>();
        if (!rows) return;
        std::map<int, long long> groups;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const EitherDrop& e = (*rows)[i];
            int r = static_cast<int>(i);
            // A gate row's id is the buff it grants, so the same id may stand in several rows and
            // is not tested for repeats.
            BuffRef<EitherDrop>(r, "id", e.id);
            NonNegative<EitherDrop>(r, "weight", e.weight);
            if (e.type < 1 || e.type > kEitherGroups) Add<EitherDrop>(r, "type", "group " + std::to_string(e.type) + " is not 1 to 6");
            // A row with a type outside 1 to 6 adds to a group nobody asks for, so it cannot hide
            // the lack of a valid one. Negative weights count as 0.
            groups[e.type] += std::max(0, e.weight);
        }
        for (int g = 1; g <= kEitherGroups; ++g)
            if (groups[g] <= 0)
                Add<EitherDrop>(End<EitherDrop>(), "type", "group " + std::to_string(g) +
                                                               " has no row with a positive weight; the spawner draws gates from groups 1 to 6");
    }

    void CheckInGameLv() {
        auto* rows = T<InGameLevel>();
        if (!rows) return;
        // An empty table is reported at row 0, which is also the first row a stage would read.
        if (rows->empty()) Add<InGameLevel>(0, "exp", "no in-stage levels (a stage starts at row 0)");
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const InGameLevel& l = (*rows)[i];
            int r = static_cast<int>(i);
            if (l.exp <= 0) Add<InGameLevel>(r, "exp", "requirement " + std::to_string(l.exp) + " is not positive");
            NotEmpty<InGameLevel>(r, "title", l.title);
            BuffRef<InGameLevel>(r, "buffId", l.buffId);
        }
        // Each buff slot on attribute 9 is one credit of in-stage experience.
        long long grant = 0;
        // Finds the largest experience credit among all buff slots, as value times coe rounded up:
        // 0.25 with a coe of 10 counts as 3. The clamp treats negative amounts as 0 and stops at
        // 1e12, so the conversion to long long cannot overflow. Without a loaded buffTable the
        // grant stays 0 and the test below does nothing.
        if (auto* buffs = T<BuffTable>())
            for (const BuffTable& b : *buffs)
                for (auto [id, value] : {std::pair{b.attrId1, b.attrValue1}, {b.attrId2, b.attrValue2}, {b.attrId3, b.attrValue3}})
                    if (id == kInStageExpAttributeId)
                        grant = std::max(grant, static_cast<long long>(std::ceil(std::clamp(value * expCoe_, 0.0, 1e12))));
        std::vector<int> needs;
        for (const InGameLevel& l : *rows) needs.push_back(l.exp);
        CapOutOfReach<InGameLevel>(needs, grant, "the largest experience buff");
    }

    void CheckMonsterDrop() {
        auto* rows = T<MonsterDrop>();
        if (!rows) return;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            // The drop row's id names a buff, so it is looked up in buffTable and may repeat.
            BuffRef<MonsterDrop>(static_cast<int>(i), "id", (*rows)[i].id);
            NonNegative<MonsterDrop>(static_cast<int>(i), "weight", (*rows)[i].weight);
        }
        PositiveTotal<MonsterDrop>("weight", "a killed monster's drop");
    }

    void CheckBossDrop() {
        auto* rows = T<BossDrop>();
        if (!rows) return;
        // Unlike the monster and chest drops, the ids here are not looked up and no positive total
        // is required.
        for (std::size_t i = 0; i < rows->size(); ++i) NonNegative<BossDrop>(static_cast<int>(i), "weight", (*rows)[i].weight);
    }

    void CheckTriadsDrop() {
        auto* rows = T<TriadsDrop>();
        if (!rows) return;
        std::vector<int> firstRows;
        std::set<int> fixable;  // types the first screen can fix for the stage
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const TriadsDrop& t = (*rows)[i];
            int r = static_cast<int>(i);
            BuffRef<TriadsDrop>(r, "id", t.id);
            NonNegative<TriadsDrop>(r, "weight", t.weight);
            NonNegative<TriadsDrop>(r, "starNum", t.starNum);
            if (t.frist != 0 && t.frist != 1) Add<TriadsDrop>(r, "frist", "must be 0 or 1");
            // A first-screen row with weight 0 cannot be drawn, so it neither counts towards the
            // three offers nor lets its type be fixed.
            if (t.frist == 1 && t.weight > 0) {
                firstRows.push_back(r);
                fixable.insert(t.type);
            }
        }
        if (firstRows.size() < 3) {
            std::string which;
            // Builds the list of rows for the message: one row gives " (row 4)", two give " (rows
            // 4, 7)". The opening part is added only while the text is empty.
            for (int r : firstRows) which += (which.empty() ? (firstRows.size() == 1 ? " (row " : " (rows ") : ", ") + std::to_string(r);
            // With no such row the text stays empty and the message carries no bracket at all.
            if (!which.empty()) which += ")";
            Add<TriadsDrop>(End<TriadsDrop>(), "frist",
                            "too few first-screen offers: " + std::to_string(firstRows.size()) +
                                (firstRows.size() == 1 ? " row has" : " rows have") + " frist 1 and a positive weight" + which +
                                "; the first screen draws 3");
        }
        // Each type the first screen can fix must be able to fill the later screens: one row of
        // that type for card 0 and two rows of other types for cards 1 and 2.
        for (int type : fixable) {
            // Card 0 of later screens weights the type's rows by their table position: row 0 weighs nothing.
            bool pickable = false;
            int others = 0;
            for (std::size_t i = 0; i < rows->size(); ++i) {
                const TriadsDrop& t = (*rows)[i];
                // Only the position counts for card 0, so a row with weight 0 also makes the type
                // pickable as long as it is not row 0.
                if (t.type == type && i > 0) pickable = true;
                // Cards 1 and 2 do go by weight, and they leave out both the fixed type and the
                // first-screen rows.
                if (t.type != type && t.frist != 1 && t.weight > 0) ++others;
            }
            if (!pickable)
                Add<TriadsDrop>(0, "type", "type " + std::to_string(type) +
                                               " has no row after row 0: later screens pick card 0 by table position and never pick row 0");
            if (others < 2)
                Add<TriadsDrop>(End<TriadsDrop>(), "type",
                                "with type " + std::to_string(type) + " fixed, " + std::to_string(others) +
                                    " rows of other types that are not first-screen rows have a positive weight; cards 1 and 2 need 2");
        }
    }

    void CheckGameConfig() {
        auto* rows = T<gameConfig>();
        if (!rows) return;
        UniqueIds<gameConfig>("id", [](const gameConfig& r) { return r.id; });
        const gameConfig* chest = nullptr;
        // Stops at the first row with id 4, so only that row's parameter is tested; a later repeat
        // is reported by UniqueIds.
        for (std::size_t i = 0; i < rows->size() && !chest; ++i)
            if ((*rows)[i].id == kChestItemsConfigId) {
                chest = &(*rows)[i];
                if (chest->parameter < 1)
                    Add<gameConfig>(static_cast<int>(i), "parameter", "a chest would yield " + std::to_string(chest->parameter) + " items");
            }
        if (!chest) Add<gameConfig>(End<gameConfig>(), "id", "no row 4 (items per chest): opening a chest would fail");
    }

    void CheckBoxDrop() {
        auto* rows = T<BoxDrop>();
        if (!rows) return;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            BuffRef<BoxDrop>(static_cast<int>(i), "id", (*rows)[i].id);
            NonNegative<BoxDrop>(static_cast<int>(i), "weight", (*rows)[i].weight);
        }
        PositiveTotal<BoxDrop>("weight", "the prepare screen's adventure draw");
    }

    void CheckItem() {
        auto* rows = T<Item>();
        if (!rows) return;
        UniqueIds<Item>("id", [](const Item& r) { return r.id; });
        bool clone = false;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Item& it = (*rows)[i];
            int r = static_cast<int>(i);
            // Once the clone item has been seen, the flag stays set for the remaining rows.
            clone = clone || it.id == kCloneItemId;
            NotEmpty<Item>(r, "name", it.name);
            Quality<Item>(r, "quality", it.quality);
            IconRef<Item>(r, "show", it.show);
        }
        if (!clone) Add<Item>(End<Item>(), "id", "no item 1005 (the clone item of the prepare screen)");
    }

    void CheckGm() {
        auto* rows = T<GM>();
        if (!rows) return;
        const auto& keys = TableValidator::GetValueKeys();
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const GM& g = (*rows)[i];
            int r = static_cast<int>(i);
            // An absent key is compared through Str like any other text. The match is exact,
            // including upper and lower case.
            if (std::find(keys.begin(), keys.end(), Str(g.get)) == keys.end())
                Add<GM>(r, "get", Quote(Str(g.get)) + " is not a key the console can show (it would always read 0)");
            NotEmpty<GM>(r, "name", g.name);
            // A console row may leave either buff at 0, meaning none; any other value must be the
            // id of a buffTable row.
            BuffRef<GM>(r, "buff1", g.buff1, /*zeroMeansNone=*/true);
            BuffRef<GM>(r, "buff2", g.buff2, /*zeroMeansNone=*/true);
        }
    }

    fs::path tables_, art_, fontPath_;
    // Usable only if the constructor found and opened the font file; CheckGlyphs asks ok() before
    // each table.
    platform::Font font_;
    // One optional list per table. It is written by Load and only read afterwards, so pointers
    // handed out by T stay valid during the checks.
    RowsTuple<TableRecordTypes>::type loaded_;
    // Filled once by IndexIds. An empty set can mean an empty table or one that did not load, so
    // the table itself is asked before a missing id is reported.
    std::set<int> attributeIds_, iconIds_, buffIds_, enemyIds_, equipIds_, weaponLevels_;
    double expCoe_ = 1;  // coe of attribute 9, in-stage experience
    std::vector<TableProblem> problems_;
};

}  // namespace

std::string TableProblem::Line() const {
    // A row or member that does not apply prints as "-", so the line keeps its shape: "table lv
    // row 3 member exp: ..." or "table lv row - member -: ...".
    std::string s = "table " + table + " row " + (row == kNoRow ? std::string("-") : std::to_string(row)) + " member " +
                    (member.empty() ? std::string("-") : member) + ": " + what;
    return s;
}

std::vector<TableProblem> TableValidator::Validate(const std::filesystem::path& tablesDir, const std::filesystem::path& artDir) {
    // Without an art folder the one beside the tables is used: "data/tables" leads to
    // "data/tables/../art", which the normalising below shortens to "data/art". This works on the
    // text of the path alone and does not touch the disk.
    fs::path art = artDir.empty() ? tablesDir / ".." / "art" : artDir;
    return Checker(tablesDir, art.lexically_normal()).Run();
}

std::vector<std::string> TableValidator::ValidateLines(const std::filesystem::path& tablesDir, const std::filesystem::path& artDir) {
    std::vector<std::string> lines;
    for (const TableProblem& p : Validate(tablesDir, artDir)) lines.push_back(p.Line());
    return lines;
}

// The corvane:: prefix is needed: inside this class the bare name AttributeKeys would find this
// very function and not the type.
const std::vector<std::string>& TableValidator::AttributeKeys() { return corvane::AttributeKeys::All(); }

const std::vector<std::string>& TableValidator::GetValueKeys() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The list has 5 single keys plus 5 prefixes with 5 endings each, 30 in all, from
    // "swordAtkPer" to "orbRangePer" for the combined ones.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"hp", "exp", "atk", "atkPer", "moveSpeedPer"};
        for (const char* f : {"sword", "fruity", "light", "fire", "orb"})
            for (const char* s : {"AtkPer", "CDPer", "MoveSpeedPer", "Num", "RangePer"}) k.push_back(std::string(f) + s);
        return k;
    }();
    return keys;
}

}  // namespace corvane
