// Reading configuration tables: member mapping, defaults, type errors that name table/row/member.
#include "data/TableParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace corvane {
namespace {

// Pins down how a JSON document becomes typed rows and how a bad one is reported. Small inline
// documents go through ParseTable, and the TableError it throws is read back for its table, row,
// member and problem. The registry tests then walk the tables and their members with ForEachTable
// and ForEachField, comparing keys, order, names and types with written-out lists. After that the
// table files on disk take the same path through the parser. Static assertions at the end try the
// member-list check on three small sample records.
TEST(TableParser, ReadsMembersByNameInAnyOrder) {
    auto rows = ParseTable<weaponTable>("weaponTable", R"([
        {"show": 7, "attrValue1": 12.5, "attrId1": 3, "tips": "锋利", "name": "剑", "type": 2, "Column1": 9,
         "equipId": 101},
        {"equipId": 102, "attrValue1": 4}
    ])");
    // ASSERT ends the test here, so a short result is not indexed below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].equipId, 101);
    EXPECT_EQ(rows[0].Column1, 9);
    EXPECT_EQ(rows[0].type, 2);
    EXPECT_EQ(rows[0].name, "剑");
    EXPECT_EQ(rows[0].tips, "锋利");
    EXPECT_EQ(rows[0].attrId1, 3);
    EXPECT_EQ(rows[0].attrValue1, 12.5f);
    EXPECT_EQ(rows[0].show, 7);
    // Document order is kept; an integer is fine for a float member.
    EXPECT_EQ(rows[1].equipId, 102);
    EXPECT_EQ(rows[1].attrValue1, 4.0f);
}

// Row 0 carries an unknown member with an object and a mixed array inside, so skipping has to pass
// over a whole nested value. Row 1 has almost nothing, which shows the defaults.
TEST(TableParser, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
    auto rows = ParseTable<LevelData>("level", R"([
        {"id": 1, "mapName": "青石镇", "map": "m1", "scene": "Station01", "monster": [1, 2],
         "legacy": {"x": [1, "a"]},
         "bossMonster": [], "hp": 3, "weight1": 70, "weight2": 30, "distance": 40, "win": [1], "fail": [2], "exp": 5},
        {"id": 2, "futureMember": true}
    ])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mapName, "青石镇");
    EXPECT_EQ(rows[0].monster, (std::vector<int>{1, 2}));
    EXPECT_TRUE(rows[0].bossMonster.empty());
    EXPECT_EQ(rows[0].win, std::vector<int>{1});
    EXPECT_EQ(rows[0].exp, 5);

    const LevelData& bare = rows[1];
    EXPECT_EQ(bare.id, 2);
    // A missing string is an unset optional, whereas missing numbers read as 0 and missing lists
    // as empty.
    EXPECT_FALSE(bare.mapName.has_value());
    EXPECT_FALSE(bare.map.has_value());
    EXPECT_TRUE(bare.monster.empty());
    EXPECT_EQ(bare.hp, 0);
    EXPECT_EQ(bare.distance, 0);
    // Comparing the whole record also covers the members not checked one by one above, such as
    // weight1, win and exp.
    EXPECT_EQ(bare, (LevelData{.id = 2}));
}

TEST(TableParser, AbsentStringIsNotTheEmptyString) {
    // Only "" makes a flat attribute; a missing or null `per` stays absent.
    auto rows = ParseTable<Attribute>("attribute", R"([
        {"id": 1, "attrName": "atk", "value": 10, "per": ""},
        {"id": 2, "attrName": "crit", "per": "%"},
        {"id": 3, "attrName": "hp"},
        {"id": 4, "attrName": "exp", "per": null}
    ])");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].per, std::optional<std::string>(""));
    EXPECT_EQ(rows[0].value, 10.0);
    EXPECT_EQ(rows[1].per, std::optional<std::string>("%"));
    EXPECT_FALSE(rows[2].per.has_value());
    // Null counts as absent for a string member only in the sense tested here; for an integer
    // member such as equipId it is a type error.
    EXPECT_FALSE(rows[3].per.has_value());
    // TextOf turns an absent string into "", so code that must tell the two apart has to look at
    // the optional itself.
    EXPECT_EQ(TextOf(rows[2].per), "");
}

TEST(TableParser, NumbersMapToTheirFieldTypes) {
    auto buffs = ParseTable<BuffTable>("buffTable", R"([{"id": -7, "attrValue1": 0.1, "attrValue2": 3,
        "attrValue3": -2.5e-3, "quality": 2147483647, "type": -2147483648}])");
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0].id, -7);
    // Exact comparison works because parser and compiler round 0.1 to the same double. A detour
    // through float would give about 0.1000000015 and fail.
    EXPECT_EQ(buffs[0].attrValue1, 0.1);
    EXPECT_EQ(buffs[0].attrValue2, 3.0);
    EXPECT_EQ(buffs[0].attrValue3, -2.5e-3);
    // This and the next check use the largest and smallest 32-bit int, the last values accepted
    // before the out of range error.
    EXPECT_EQ(buffs[0].quality, 2147483647);
    EXPECT_EQ(buffs[0].type, -2147483648);

    auto levels = ParseTable<weaponLv>("weaponLv", R"([{"lv": 1, "coe": 2, "coeIsPer": 0.3}])");
    ASSERT_EQ(levels.size(), 1u);
    // The member is a float, so the expected value needs the f suffix; the double 0.3 is a
    // different number.
    EXPECT_EQ(levels[0].coeIsPer, 0.3f);
}

// A table without rows is valid to the parser, and blanks around the brackets are ignored.
TEST(TableParser, EmptyArrayIsAnEmptyTable) { EXPECT_TRUE(ParseTable<GM>("GM", " [ ] ").empty()); }

// One bad document and the error it must cause. The row counts from zero, and an empty member
// means that the row itself is wrong, not a value inside it.
struct BadMember {
    const char* json;
    int row;
    const char* member;
    const char* problem;
};

// The range cases sit outside what the member can hold: 3000000000 is above 2147483647,
// -2147483649 is one below the smallest int, and 1e39 fits a double but exceeds the float limit of
// about 3.4e38. In the last case the empty object is accepted, so the error names row 1.
TEST(TableParser, WrongMemberTypeNamesTableRowAndMember) {
    const BadMember cases[] = {
        {R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4, "attrValue1": "12"}])", 3, "attrValue1",
         "expected number, got string"},
        {R"([{"equipId": "101"}])", 0, "equipId", "expected integer, got string"},
        {R"([{"equipId": 2.5}])", 0, "equipId", "expected integer, got number 2.5"},
        // A whole number written with a fraction is still not a JSON integer.
        {R"([{"equipId": 3.0}])", 0, "equipId", "expected integer, got number 3.0"},
        {R"([{"equipId": 1e2}])", 0, "equipId", "expected integer, got number 100.0"},
        {R"([{"equipId": 3000000000}])", 0, "equipId", "integer 3000000000 out of range"},
        {R"([{"equipId": -2147483649}])", 0, "equipId", "integer -2147483649 out of range"},
        {R"([{"equipId": null}])", 0, "equipId", "expected integer, got null"},
        {R"([{"equipId": true}])", 0, "equipId", "expected integer, got boolean"},
        {R"([{"attrValue1": 1e39}])", 0, "attrValue1", "number 1e+39 out of range for float"},
        {R"([{"name": 5}])", 0, "name", "expected string, got number"},
        {R"([{"tips": ["a"]}])", 0, "tips", "expected string, got array"},
        {R"([{}, 7])", 1, "", "expected object, got number"},
    };
    for (const auto& c : cases) {
        // All cases share the lines below, so the trace is what tells which document failed.
        SCOPED_TRACE(c.json);
        try {
            ParseTable<weaponTable>("weaponTable", c.json);
            // Reached only if the parser accepted the document. ADD_FAILURE records that and lets
            // the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const TableError& e) {
            EXPECT_EQ(e.table(), "weaponTable");
            EXPECT_EQ(e.row(), c.row);
            EXPECT_EQ(e.member(), c.member);
            EXPECT_EQ(e.problem(), c.problem);
        }
    }
}

// The JSON library stops at a NUL: without a check, a good table followed by garbage would read.
TEST(TableParser, ATextHoldingANulByteIsRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after \0. As a plain C string each text would end at the NUL,
    // and the parser would never see it. The cases put the NUL before garbage, at the very end and
    // inside a string value.
    for (const std::string& text : {"[{\"equipId\":7}]\0garbage"s, "[{\"equipId\":7}]\0"s, "[{\"name\":\"a\0b\"}]"s}) {
        SCOPED_TRACE(testing::PrintToString(text));
        try {
            ParseTable<weaponTable>("weaponTable", text);
            ADD_FAILURE() << "no error";
        } catch (const TableError& e) {
            // The text is refused as a whole, so no row is named even when the NUL sits inside a
            // row's string.
            EXPECT_EQ(e.row(), TableError::kNoRow);
            // rfind with position 0 returns 0 only if the text starts with the prefix, which
            // leaves the offset itself unchecked.
            EXPECT_EQ(e.problem().rfind("invalid JSON: a NUL byte at offset ", 0), 0u) << e.problem();
        }
    }
}

// 1e-400 underflows to 0: a readable real, still not an integer.
TEST(TableParser, AnUnderflowingNumberReadsAsZero) {
    const auto rows = ParseTable<weaponTable>("weaponTable", R"([{"attrValue1": 1e-400}])");
    ASSERT_EQ(rows.size(), 1u);
    // 1e-400 is smaller than the smallest positive double, about 4.9e-324, and so becomes 0. The
    // opposite case, 1e400, makes the whole document invalid.
    EXPECT_EQ(rows[0].attrValue1, 0.0f);
    EXPECT_THROW(ParseTable<weaponTable>("weaponTable", R"([{"equipId": 1e-400}])"), TableError);
}

TEST(TableParser, ErrorMessageReadsAsOneLine) {
    try {
        ParseTable<weaponTable>("weaponTable", R"([{}, {}, {}, {"attrValue1": "x"}])");
        FAIL() << "no error";
    } catch (const TableError& e) {
        // Pins the full wording, so a change of message format shows up here. The fourth object is
        // row 3.
        EXPECT_STREQ(e.what(), R"(table "weaponTable" row 3 member "attrValue1": expected number, got string)");
    }
}

TEST(TableParser, BadIntListElementIsNamedByIndex) {
    try {
        ParseTable<LevelData>("level", R"([{"id": 1}, {"id": 2, "monster": [4, 5, "6"]}])");
        FAIL() << "no error";
    } catch (const TableError& e) {
        // The zero-based position is added to the member name: in [4, 5, "6"] the string is the
        // third element, hence monster[2].
        EXPECT_STREQ(e.what(), R"(table "level" row 1 member "monster[2]": expected integer, got string)");
    }
    try {
        ParseTable<LevelData>("level", R"([{"bossMonster": 4}])");
        FAIL() << "no error";
    } catch (const TableError& e) {
        // No index appears here, because the value is not a list and there is no element to point
        // at.
        EXPECT_STREQ(e.what(), R"(table "level" row 0 member "bossMonster": expected array, got number)");
    }
}

TEST(TableParser, DocumentThatIsNotAnArrayOfObjectsNamesTheTable) {
    // Each pair holds a document and the start of the expected problem. Valid JSON of the wrong
    // shape is told what was found instead of an array, while for unreadable text only the words
    // "invalid JSON" are fixed and any detail may follow.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": 1})", "expected array, got object"},
        {"null", "expected array, got null"},
        {"", "invalid JSON"},
        {R"([{"id": 1},])", "invalid JSON"},
        {R"([{"id": 1})", "invalid JSON"},
        {"[1] [2]", "invalid JSON"},
        {"[{\"id\": 1}] trailing", "invalid JSON"},
        // Numbers a double cannot hold are a failure of the document, with the table's name.
        {"[{\"id\": 1, \"text\": \"a\"}, {\"id\": 1e400}]", "invalid JSON"},
        {"[{\"id\": -1e400}]", "invalid JSON"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseTable<icon>("icon", text);
            ADD_FAILURE() << "no error";
        } catch (const TableError& e) {
            EXPECT_EQ(e.table(), "icon");
            EXPECT_EQ(e.row(), TableError::kNoRow);
            EXPECT_EQ(e.member(), "");
            EXPECT_EQ(e.problem().rfind(problem, 0), 0u) << e.problem();
            // Without a row or member the message goes straight from the table name to the colon.
            EXPECT_EQ(std::string(e.what()).rfind("table \"icon\": ", 0), 0u) << e.what();
        }
    }
}

TEST(TableRegistry, ListsTheTwentyFiveTablesInLoadOrder) {
    std::vector<std::string_view> keys;
    // The visitor gets the key and a tag value whose nested type is the record, so the lambda can
    // recover R for each table at compile time.
    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        EXPECT_EQ(TableKeyOf<R>(), key);
        keys.push_back(key);
    });
    // The order matters, not just the set: TableIndexOf gives positions in it, so inserting a
    // table shifts the index of those after it.
    const std::vector<std::string_view> expected = {
        "box",          "weaponTable", "attribute",  "icon",       "weaponQuality", "bless",      "sevenSignIn",
        "Exp_color",    "lv",          "weaponLv",   "weaponEntry", "weaponIntensify", "enemy",   "level",
        "buffTable",    "levelHpConfig", "eitherDrop", "inGameLv", "monsterDrop",   "bossDrop",   "triadsDrop",
        "gameConfig",   "boxDrop",     "item",       "GM"};
    EXPECT_EQ(keys, expected);
    // Record type and file key may differ in name, so a key cannot be derived from the type's
    // spelling.
    EXPECT_EQ(TableKeyOf<InGameLevel>(), "inGameLv");
    EXPECT_EQ(TableKeyOf<EnemyData>(), "enemy");
    // Eight keys come before "lv", which puts it at zero-based index 8. The lookup is
    // case-sensitive, so "gm" finds nothing.
    EXPECT_EQ(TableIndexOf("lv"), 8u);
    EXPECT_EQ(TableIndexOf("GM"), 24u);
    EXPECT_FALSE(TableIndexOf("gm").has_value());
}

TEST(TableRegistry, EveryTableParsesThroughTheVisitor) {
    // Each record type accepts an object carrying every member name it declares.
    ForEachTable([](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        // Builds a one-row document from the member list itself. For icon it becomes
        // [{"id":1,"text":"s"}].
        std::string doc = "[{";
        bool first = true;
        ForEachField<R>([&](const auto& field) {
            using T = typename std::decay_t<decltype(field)>::Type;
            if (!first) doc += ',';
            first = false;
            doc += '"' + std::string(field.name) + "\":";
            // The value follows the member's type. A plain 1 suits int, float and double members
            // alike.
            if constexpr (std::is_same_v<T, OptString>) doc += "\"s\"";
            else if constexpr (std::is_same_v<T, std::vector<int>>) doc += "[1]";
            else doc += "1";
        });
        doc += "}]";
        SCOPED_TRACE(doc);
        auto rows = ParseTable<R>(key, doc);
        ASSERT_EQ(rows.size(), 1u);
        // No value written equals its default, so a row still equal to R{} means that nothing was
        // read. One member read is enough to pass; names and types are pinned by the next test.
        EXPECT_NE(rows[0], R{}) << key;
    });
}

// The file format, member by member: the JSON name (misspellings included) and the in-memory type. A member
// renamed in code would not fail any document; its values would just be skipped and read as defaults.
template <class R>
std::string Members() {
    std::string s;
    // Joins name and type in list order, so reordering a list changes the text as much as renaming
    // a member does. For icon the result is "id int, text string".
    ForEachField<R>([&](const auto& field) {
        using T = typename std::decay_t<decltype(field)>::Type;
        if (!s.empty()) s += ", ";
        s.append(field.name);
        if constexpr (std::is_same_v<T, int>) s += " int";
        else if constexpr (std::is_same_v<T, float>) s += " float";
        else if constexpr (std::is_same_v<T, double>) s += " double";
        else if constexpr (std::is_same_v<T, OptString>) s += " string";
        else if constexpr (std::is_same_v<T, std::vector<int>>) s += " int list";
        else if constexpr (std::is_same_v<T, std::optional<BoxItemData>>) s += " BoxItemData";
        else if constexpr (std::is_same_v<T, platform::DateTime>) s += " date-time";
        else s += " ?";
    });
    return s;
}

TEST(TableRegistry, EveryRecordHasExactlyTheAgreedMembersAndTypes) {
    // The expected text is written out by hand instead of derived from the records, so adding,
    // renaming or retyping a member means changing it here too.
    const std::pair<std::string, std::string> records[] = {
        {Members<BoxItemData>(), "id int, name string, adNum int, text string, quality int, itemValue int, "
                                 "time int, rata string, show int"},
        {Members<weaponTable>(), "equipId int, Column1 int, type int, name string, tips string, attrId1 int, "
                                 "attrValue1 float, show int"},
        {Members<Attribute>(), "id int, attrName string, value double, text string, coe int, per string, "
                               "scoreValue int"},
        {Members<icon>(), "id int, text string"},
        {Members<weaponQuality>(), "id int, coe double, Column2 int, entryNum int"},
        {Members<BlessItemData>(), "id int, attId int, property string, duration int, adCumulativeTimes int"},
        {Members<SevenSignInItemData>(), "day int, equipid int, lv int, quality int, itemId1 int, "
                                         "itemNum1 int, itemId2 int, itemNum2 int"},
        {Members<Exp_color>(), "id int, type string, lightColor string, nameColor string"},
        {Members<LvItemData>(), "lv int, exp int"},
        {Members<weaponLv>(), "lv int, coe int, coeIsPer float"},
        {Members<weaponEntry>(), "id int, quality int, attrId1 int, attrValue1 double, text string, weight int"},
        {Members<weaponIntensify>(), "id int, successRate double, adRate double, numericalIncrease double"},
        {Members<EnemyData>(), "id int, type int, name string, show string, gold int, configName string"},
        {Members<LevelData>(), "id int, mapName string, map string, monster int list, bossMonster int list, "
                               "hp int, weight1 int, weight2 int, distance int, win int list, fail int list, "
                               "exp int"},
        {Members<BuffTable>(), "id int, type int, Column2 int, name string, text string, quality int, "
                               "attrId1 int, attrValue1 double, attrId2 int, attrValue2 double, attrId3 int, "
                               "attrValue3 double, show int"},
        {Members<LevelHpConfig>(), "id int, isBoss int, hp double"},
        {Members<EitherDrop>(), "id int, buff string, weight int, type int"},
        {Members<InGameLevel>(), "id int, exp int, show int, title string, buffId int, attrId int, attrValue int"},
        {Members<MonsterDrop>(), "id int, description string, weight int"},
        {Members<BossDrop>(), "id int, weight int"},
        {Members<TriadsDrop>(), "id int, weight int, starNum int, type int, frist int"},
        {Members<gameConfig>(), "id int, name string, parameter int, Column3 string"},
        {Members<BoxDrop>(), "id int, weight int"},
        {Members<Item>(), "id int, name string, test string, type int, quality int, value int, icon string, "
                          "show int, max int"},
        {Members<GM>(), "buff1 int, buff2 int, get string, id int, name string, value string"},
        {Members<BoxItemData_GK>(), "boxItemData BoxItemData, time date-time"},
    };
    for (const auto& [got, expected] : records) EXPECT_EQ(got, expected);
}

// --- the tables we ship ---------------------------------------------------------------------------------

std::filesystem::path TablesDir() {
    // The environment variable takes precedence over the source tree and names the assets folder,
    // not the tables folder inside it.
    if (const char* assets = std::getenv("CORVANE_ASSETS")) return std::filesystem::path(assets) / "tables";
    return std::filesystem::path(CORVANE_SOURCE_DIR) / "assets" / "tables";
}

std::string ReadFile(const std::filesystem::path& p) {
    // Binary mode hands the parser the bytes unchanged. A file that cannot be opened yields an
    // empty text, which then fails as invalid JSON.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShippedTables, AllTwentyFiveParse) {
    const auto dir = TablesDir();
    int present = 0;
    // Counting first separates two cases: with no table file at all the test is skipped, but once
    // a single one exists, each missing one is a failure.
    for (auto key : TableKeys) present += std::filesystem::exists(dir / (std::string(key) + ".json"));
    if (present == 0) GTEST_SKIP() << "no tables in " << dir;

    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        const auto file = dir / (std::string(key) + ".json");
        // ASSERT returns from the lambda only, so it ends the check of this table and not the
        // whole test.
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        try {
            auto rows = ParseTable<R>(key, ReadFile(file));
            // The parser accepts an empty array, so shipping a table without rows has to be caught
            // separately.
            EXPECT_FALSE(rows.empty()) << key;
        } catch (const TableError& e) {
            // Catching the error per table lets one run report several broken files.
            ADD_FAILURE() << e.what();
        }
    });
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The completeness check of the member lists (a static_assert over every record, in TableRecords.h)
// catches a member left out of a list and a member listed twice.
struct ThreeMembers {
    int a = 0;
    OptString b;
    std::vector<int> c;
};
// Its list below leaves out b.
struct MissesOne {
    int a = 0;
    OptString b;
    double c = 0;
};
// Its list names a twice and b not at all. With two entries for two members, comparing the counts
// alone would not notice.
struct ListsOneTwice {
    int a = 0;
    OptString b;
};

}  // namespace

// The specialisations stand outside the unnamed namespace because a template can only be
// specialised in a namespace that encloses it. The sample types remain visible here.
template <>
struct RecordFields<ThreeMembers> {
    static constexpr auto list =
        std::tuple{CORVANE_FIELD(ThreeMembers, a), CORVANE_FIELD(ThreeMembers, b), CORVANE_FIELD(ThreeMembers, c)};
};
template <>
struct RecordFields<MissesOne> {
    static constexpr auto list = std::tuple{CORVANE_FIELD(MissesOne, a), CORVANE_FIELD(MissesOne, c)};
};
template <>
struct RecordFields<ListsOneTwice> {
    static constexpr auto list = std::tuple{CORVANE_FIELD(ListsOneTwice, a), CORVANE_FIELD(ListsOneTwice, a)};
};

// A nested record counts as one member: BoxItemData_GK gives 2, although the BoxItemData in it has
// nine of its own.
static_assert(MemberCount<ThreeMembers>() == 3 && MemberCount<LevelData>() == 12 && MemberCount<BoxItemData_GK>() == 2);
// The accepted case is needed as well: a check that rejected everything would still satisfy the
// two negated lines below.
static_assert(ListsEveryMemberOnce<ThreeMembers>());
static_assert(!ListsEveryMemberOnce<MissesOne>());
static_assert(!ListsEveryMemberOnce<ListsOneTwice>());

}  // namespace corvane
