// The tables and art we ship: they pass the validator and hold what the game's draws and screens need.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/ValidateCommand.h"
#include "data/TableParser.h"
#include "data/TableValidator.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Checks the JSON tables and quality pictures in the source tree two ways. The validator runs over
// the whole tables folder, called directly and then through the command line entry point, and must
// find nothing. The other tests parse single tables into records and check counts, ordering and
// cross-references that the game content depends on. They share no parsed rows, because the
// reading helper opens and parses the file again on each call.
fs::path ShippedTables() { return fs::path(CORVANE_SOURCE_DIR) / "assets" / "tables"; }

template <class R>
std::vector<R> Shipped() {
    // A file that cannot be opened leaves the text empty, which ParseTable refuses as invalid
    // JSON, so a missing table fails the test instead of passing as one with no rows.
    std::ifstream in(ShippedTables() / (std::string(TableKeyOf<R>()) + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    return ParseTable<R>(TableKeyOf<R>(), s.str());
}

TEST(ShippedData, PassesTheValidator) {
    std::vector<std::string> lines = TableValidator::ValidateLines(ShippedTables());
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_TRUE(lines.empty()) << all;
}

TEST(ShippedData, ValidateCommandExitsZero) {
    std::string dir = ShippedTables().string();
    // argv needs writable char pointers, so the words are arrays rather than literals, and dir
    // must outlive the call.
    char prog[] = "corvane", sub[] = "validate";
    char* argv[] = {prog, sub, dir.data()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = RunValidateCommand(3, argv);
    std::string out = testing::internal::GetCapturedStdout();
    // Both captures end before the first EXPECT, so a failure report is not swallowed by them.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("no problems"), std::string::npos) << err;
}

// What the data set promises beyond the validator's general rules: the boss count, rising stages, the
// entry and chest mix, the four slot types and console rows over every key the console can show.
TEST(ShippedData, HoldsTheAgreedContent) {
    auto hp = Shipped<LevelHpConfig>();
    int bosses = 0;
    for (const auto& r : hp) bosses += r.isBoss;
    EXPECT_EQ(bosses, 21);
    EXPECT_EQ(hp.back().isBoss, 1) << "the stage ends on its last boss";

    auto levels = Shipped<LevelData>();
    ASSERT_EQ(levels.size(), 20u);
    for (std::size_t s = 1; s < levels.size(); ++s) {
        // Health must rise strictly while distance may stay equal. Index 1 is compared with index
        // 0 and reported as stage 2.
        EXPECT_GT(levels[s].hp, levels[s - 1].hp) << "stage " << s + 1;
        EXPECT_LE(levels[s].distance, levels[s - 1].distance) << "stage " << s + 1;
    }

    EXPECT_EQ(Shipped<icon>().size(), 75u);
    for (int q = 0; q <= 5; ++q)
        EXPECT_TRUE(fs::is_regular_file(fs::path(CORVANE_SOURCE_DIR) / "assets" / "art" / "quality" / (std::to_string(q) + ".png")))
            << "quality frame " << q;

    std::map<int, int> perQuality;
    for (const auto& e : Shipped<weaponEntry>()) ++perQuality[e.quality];
    // A quality without entries reads as 0 here and fails the check.
    for (int q = 3; q <= 5; ++q) EXPECT_GE(perQuality[q], 2) << "quality " << q;

    int freeWelfare = 0, pricedWelfare = 0;
    for (const auto& b : Shipped<BoxItemData>())
        if (b.adNum == 1) ++(b.itemValue == 0 ? freeWelfare : pricedWelfare);
    EXPECT_GE(freeWelfare, 1);
    EXPECT_GE(pricedWelfare, 1);

    std::set<int> types;
    for (const auto& w : Shipped<weaponTable>()) types.insert(w.type);
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));

    std::set<std::string> gmKeys;
    for (const auto& g : Shipped<GM>()) gmKeys.insert(TextOf(g.get));
    const auto& getValueKeys = TableValidator::GetValueKeys();
    // Set equality fails both for a key without a console row and for a row whose key is unknown.
    EXPECT_EQ(gmKeys, (std::set<std::string>(getValueKeys.begin(), getValueKeys.end())));
}

// Buffs exist for every weapon family and for health, attack and experience.
TEST(ShippedData, BuffsCoverEveryFamilyAndTheGeneralAttributes) {
    std::map<int, std::string> keyOf;
    for (const auto& a : Shipped<Attribute>()) keyOf[a.id] = TextOf(a.attrName);
    std::set<std::string> raised;
    for (const auto& b : Shipped<BuffTable>())
        for (auto [id, v] : {std::pair{b.attrId1, b.attrValue1}, {b.attrId2, b.attrValue2}, {b.attrId3, b.attrValue3}})
            if (id != 0 && v > 0) raised.insert(keyOf[id]);
    for (const char* key : {"hp", "atk", "exp", "swordNum", "fruityNum", "lightNum", "fireNum", "orbNum"})
        EXPECT_TRUE(raised.count(key)) << key;
}

}  // namespace
}  // namespace corvane
