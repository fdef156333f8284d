// The validator on copies of the shipped tables broken on purpose: each fault is named by table, row and member.
#include "data/TableValidator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ValidateCommand.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Copies the shipped tables into a folder of their own, damages the copy and checks what the
// validator says about it. The fixture gives a test its fresh copy plus the steps to read, change
// and check it, so the order is copy, edit, validate, then search the returned problems. Faults
// that a small change to the parsed JSON can make are listed in kBreakages and share one test
// body. Faults in the raw text, the files, the pictures or the command line have tests of their
// own.
fs::path ShippedAssets() { return fs::path(CORVANE_SOURCE_DIR) / "assets"; }

// Works on a copy so that tests may edit or delete tables freely; the shipped ones are only read.
class TableValidatorCopy : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running at the same time apart, and the counter
        // separates the tests within one process.
        root_ = fs::temp_directory_path() /
                ("corvane-validate-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by a run that died before TearDown
        // is cleared first.
        fs::remove_all(root_);
        fs::create_directories(tables());
        for (const auto& f : fs::directory_iterator(ShippedAssets() / "tables"))
            if (f.path().extension() == ".json") fs::copy_file(f.path(), tables() / f.path().filename());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path tables() const { return root_ / "tables"; }

    // Throws when the document is not valid JSON, so call it before writing broken text to a
    // table, not after.
    json Read(const std::string& key) const {
        std::ifstream in(tables() / (key + ".json"));
        return json::parse(in);
    }
    void Write(const std::string& key, const std::string& text) const {
        std::ofstream out(tables() / (key + ".json"), std::ios::trunc);
        out << text;
    }
    // Parses, changes and rewrites the whole document. The members of a row come out in
    // alphabetical order, because json keeps object keys sorted, so a change should rest on names
    // and row indexes, not on the layout of the text.
    void Edit(const std::string& key, const std::function<void(json&)>& change) const {
        json doc = Read(key);
        change(doc);
        Write(key, doc.dump(1));
    }

    // Tables come from the copy but pictures from the shipped art folder, unless a test passes
    // another one.
    std::vector<TableProblem> Validate(const fs::path& art = ShippedAssets() / "art") const {
        return TableValidator::Validate(tables(), art);
    }

    fs::path root_;
};

// Lists what was reported, for the failure messages.
std::string Dump(const std::vector<TableProblem>& problems) {
    std::string s;
    for (const TableProblem& p : problems) s += p.Line() + "\n";
    return s;
}

// The problem naming this table, row and member, whose text mentions `mentions`; nullptr if none.
const TableProblem* Find(const std::vector<TableProblem>& problems, const std::string& table, int row,
                         const std::string& member, const std::string& mentions = "") {
    // The first match wins and other problems are ignored, so an edit that breaks several rules
    // still passes. An empty `mentions` fits any text, as find returns 0 for it. The result points
    // into `problems`, which must outlive it.
    for (const TableProblem& p : problems)
        if (p.table == table && p.row == row && p.member == member && p.what.find(mentions) != std::string::npos) return &p;
    return nullptr;
}

// The baseline for the other tests: with no problem in the plain copy, whatever they find comes
// from their own edit.
TEST_F(TableValidatorCopy, UntouchedCopyHasNoProblem) {
    auto problems = Validate();
    EXPECT_TRUE(problems.empty()) << Dump(problems);
}

// One deliberate fault and the problem it must lead to.
struct Breakage {
    // Also becomes the test's name, so it must stay unique once its punctuation and spaces are
    // turned into underscores.
    const char* name;
    // The table to edit; `table` below is the one the problem must name.
    const char* key;
    std::function<void(json&)> change;
    const char* table;
    // Index counted from 0, or -2 when the fault is a row that is not there.
    int row;
    const char* member;
    // A piece of the expected text; empty when table, row and member are enough.
    const char* mentions;
};

// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

// Finds rows by value, so a case keeps working when rows move. The [] on a non-const json object
// adds a null for a member it lacks, so ask only for members that the rows have.
json::iterator RowWith(json& doc, const char* member, const json& value) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if ((*it)[member] == value) return it;
    // A function that returns a value cannot use the ASSERT macros, hence the non-fatal failure.
    ADD_FAILURE() << "no row with " << member << " = " << value;
    return doc.end();
}

// The changes are stored as functions and run later, each on the fresh copy of its own test, so
// the cases neither add up nor depend on their order.
const Breakage kBreakages[] = {
    {"wrong member type", "level", [](json& d) { d[3]["hp"] = "19"; }, "level", 3, "hp", "expected"},
    {"float for an int member", "weaponTable", [](json& d) { d[5]["type"] = 1.5; }, "weaponTable", 5, "type", ""},
    {"dangling buff id", "inGameLv", [](json& d) { d[5]["buffId"] = 99999; }, "inGameLv", 5, "buffId", "99999"},
    {"duplicate attribute key", "attribute", [](json& d) { d[20]["attrName"] = "atk"; }, "attribute", 20, "attrName",
     "duplicate attribute key \"atk\""},
    {"missing attribute key", "attribute", [](json& d) { d.erase(RowWith(d, "attrName", "orbRange")); }, "attribute", 53,
     "attrName", "\"orbRange\""},
    {"too few first-screen offers", "triadsDrop",
     [](json& d) {
         // Clears the flag from row 2 on and sets it on rows 0 and 1, so exactly 2 rows carry it
         // whatever the shipped table holds.
         for (std::size_t i = 2; i < d.size(); ++i) d[i]["frist"] = 0;
         d[0]["frist"] = 1;
         d[1]["frist"] = 1;
     },
     "triadsDrop", -2, "frist", "too few first-screen offers: 2 rows"},
    {"fixed type only at row 0", "triadsDrop", [](json& d) { d[0]["type"] = 7; }, "triadsDrop", 0, "type", "type 7"},
    {"no other-type offers", "triadsDrop",
     [](json& d) {
         // Gives all rows outside the first screen type 1, so with type 1 fixed there are 0 rows
         // of another type to choose from.
         for (auto& r : d)
             if (r["frist"] == 0) r["type"] = 1;
     },
     "triadsDrop", -2, "type", "with type 1 fixed, 0 rows"},
    {"missing member", "weaponTable", [](json& d) { d[2].erase("tips"); }, "weaponTable", 2, "tips", "missing member"},
    {"misspelt member", "buffTable", [](json& d) { d[0]["attrid2"] = 5; }, "buffTable", 0, "attrid2", "not a member"},
    {"absent per", "attribute", [](json& d) { d[1]["per"] = nullptr; }, "attribute", 1, "per", "absent"},
    {"in-stage experience off id 9", "attribute",
     [](json& d) {
         d[8]["id"] = 99;
     },
     "attribute", 8, "id", "id 9"},
    {"dangling attribute id in a buff", "buffTable", [](json& d) { d[3]["attrId2"] = 777; }, "buffTable", 3, "attrId2", "777"},
    {"dangling icon id", "weaponTable", [](json& d) { d[0]["show"] = 9; }, "weaponTable", 0, "show", "icon id 9"},
    {"dangling monster id", "level", [](json& d) { d[0]["monster"] = {1001, 4242}; }, "level", 0, "monster[1]", "4242"},
    {"a single boss kind", "level", [](json& d) { d[4]["bossMonster"] = {2001}; }, "level", 4, "bossMonster", "entries 0 and 1"},
    {"unparsable chest weight", "box", [](json& d) { d[0]["rata"] = "60,,10"; }, "box", 0, "rata", "weight 2"},
    {"level chest missing", "box", [](json& d) { d.erase(RowWith(d, "id", 5)); }, "box", -2, "id", "chest 5"},
    {"boss rows not 21", "levelHpConfig", [](json& d) { d[6]["isBoss"] = 0; }, "levelHpConfig", -2, "isBoss", "20 boss rows"},
    {"pickup-gate group empty", "eitherDrop",
     [](json& d) {
         // The rows of type 6 stay in the table; with weight 0 on all of them the group must still
         // be reported.
         for (auto& r : d)
             if (r["type"] == 6) r["weight"] = 0;
     },
     "eitherDrop", -2, "type", "group 6"},
    {"enhancement row 20 missing", "weaponIntensify", [](json& d) { d.erase(d.size() - 1); }, "weaponIntensify", 20, "id",
     "level 20"},
    {"equipment level missing", "weaponLv", [](json& d) { d.erase(9); }, "weaponLv", -2, "lv", "level 10"},
    {"one entry of quality 4", "weaponEntry",
     [](json& d) {
         // Runs from the last row to the first, since erasing moves later rows down and a forward
         // loop would skip some. The test compares before it decrements, so the body sees size - 1
         // down to 0 and the unsigned index never wraps inside it. Only the row with id 41 is left
         // of quality 4.
         for (std::size_t i = d.size(); i-- > 0;)
             if (d[i]["quality"] == 4 && d[i]["id"] != 41) d.erase(i);
     },
     "weaponEntry", -2, "quality", "1 entry of quality 4"},
    {"stage order", "level", [](json& d) { d[7]["id"] = 9; }, "level", 7, "id", "stage 9 at row 7"},
    {"clone item missing", "item", [](json& d) { d.erase(RowWith(d, "id", 1005)); }, "item", -2, "id", "1005"},
    {"chest size missing", "gameConfig", [](json& d) { d[0]["id"] = 5; }, "gameConfig", -2, "id", "row 4"},
    {"console key GetValue does not know", "GM", [](json& d) { d[0]["get"] = "crit"; }, "GM", 0, "get", "\"crit\""},
    {"icon rows short of 75", "icon", [](json& d) { d.erase(d.size() - 1); }, "icon", -2, "id", "74 icon rows"},
    {"icon named off its id", "icon", [](json& d) { d[0]["text"] = "sword"; }, "icon", 0, "text", "decimal id"},
    {"banner text with two qualities", "buffTable", [](json& d) { d[1]["text"] = d[0]["text"]; }, "buffTable", 1, "text",
     "another quality"},
    {"bad colour", "Exp_color", [](json& d) { d[2]["lightColor"] = "blue"; }, "Exp_color", 2, "lightColor", "HTML colour"},
    {"a sign-in day short", "sevenSignIn", [](json& d) { d.erase(6); }, "sevenSignIn", -2, "day", "6 days"},
    // A won stage credits 21 x 105 at once: a cap of 1310 would send level 22 straight to 50.
    {"profile cap within a win's reach", "lv", [](json& d) { d[49]["exp"] = 1310; }, "lv", 49, "exp", "within reach"},
    {"in-stage cap within reach", "inGameLv", [](json& d) { d[29]["exp"] = 300; }, "inGameLv", 29, "exp", "within reach"},
    // The browser build draws from a font cut down to the shipped texts: a new character needs a new cut.
    {"a character the shipped font lacks", "buffTable",
     [](json& d) { d[3]["text"] = d[3]["text"].get<std::string>() + "龘"; }, "buffTable", 3, "text", "\"龘\" not in the shipped font"},
    {"fractional in-stage experience", "buffTable", [](json& d) { d[11]["attrValue1"] = 2.5; }, "buffTable", 11, "attrValue1",
     "whole number"},
};

// Adds the parameter to the fixture, so SetUp makes a new copy for each case.
class TableValidatorBroken : public TableValidatorCopy, public testing::WithParamInterface<Breakage> {};

TEST_P(TableValidatorBroken, IsReportedWithTableRowAndMember) {
    const Breakage& b = GetParam();
    Edit(b.key, b.change);
    auto problems = Validate();
    // -2 stands for "the row where a missing one would go": the row count of the broken table.
    int row = b.row == -2 ? static_cast<int>(Read(b.table).size()) : b.row;
    // For "icon rows short of 75" the edited file holds 74 rows, indexes 0 to 73, so the problem
    // is looked for at row 74.
    const TableProblem* p = Find(problems, b.table, row, b.member, b.mentions);
    ASSERT_NE(p, nullptr) << "expected table " << b.table << " row " << row << " member " << b.member << " mentioning \""
                          << b.mentions << "\"; got:\n"
                          << Dump(problems);
    // rfind with position 0 matches only at the start, so this checks that the line begins with,
    // for example, "table inGameLv row 5 member buffId: ".
    EXPECT_EQ(p->Line().rfind("table " + std::string(b.table) + " row " + std::to_string(row) + " member " + b.member + ": ", 0),
              0u)
        << p->Line();
}

INSTANTIATE_TEST_SUITE_P(Tables, TableValidatorBroken, testing::ValuesIn(kBreakages), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores: "wrong member type" becomes
    // "wrong_member_type". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST_F(TableValidatorCopy, UnreadableDocumentIsReportedAndTheRestStillChecked) {
    // The array is cut off after its first member, so the document cannot be parsed at all.
    Write("GM", "[{\"buff1\": 701,");
    Edit("enemy", [](json& d) { d[0]["gold"] = -3; });
    auto problems = Validate();
    // A fault of the whole document has no row and no member; its line shows a dash for both.
    const TableProblem* gm = Find(problems, "GM", TableProblem::kNoRow, "", "invalid JSON");
    ASSERT_NE(gm, nullptr) << Dump(problems);
    EXPECT_EQ(gm->Line().rfind("table GM row - member -: invalid JSON", 0), 0u) << gm->Line();
    EXPECT_NE(Find(problems, "enemy", 0, "gold", "negative"), nullptr) << Dump(problems);
}

// What the game's reader refuses, the validator reports: a good table followed by a NUL and more, and a
// number no double can hold.
TEST_F(TableValidatorCopy, TextsTheReaderRefusesAreReported) {
    const std::string gm = Read("GM").dump();
    // The NUL is added as a one-character string, because a "\0" literal would be taken as an
    // empty C string and add nothing.
    Write("GM", gm + std::string(1, '\0') + "[{\"buff1\": 1}]");
    // Puts a known value in row 0, so that the text to replace below is sure to be found there
    // first.
    Edit("enemy", [](json& d) { d[0]["gold"] = 1; });
    const std::string enemy = Read("enemy").dump();
    // The number has to be put in as text, since a double cannot hold it. "gold":1 with its quotes
    // is 8 characters: the first 7, up to the colon, are kept, the 1 is dropped and 1e400 takes
    // its place.
    Write("enemy", enemy.substr(0, enemy.find("\"gold\":1") + 7) + "1e400" + enemy.substr(enemy.find("\"gold\":1") + 8));
    auto problems = Validate();
    EXPECT_NE(Find(problems, "GM", TableProblem::kNoRow, "", "invalid JSON: a NUL byte at offset"), nullptr)
        << Dump(problems);
    EXPECT_NE(Find(problems, "enemy", TableProblem::kNoRow, "", "invalid JSON"), nullptr) << Dump(problems);
}

// A table that is gone must be reported, not passed over because there is nothing to read.
TEST_F(TableValidatorCopy, MissingTableFileIsReported) {
    fs::remove(tables() / "bossDrop.json");
    auto problems = Validate();
    EXPECT_NE(Find(problems, "bossDrop", TableProblem::kNoRow, "", "cannot read"), nullptr) << Dump(problems);
}

TEST_F(TableValidatorCopy, IconsWithoutTheirPicturesAreReported) {
    fs::path art = root_ / "art";
    fs::create_directories(art / "icons");
    // The quality pictures are copied whole, so that only icons can be at fault.
    fs::copy(ShippedAssets() / "art" / "quality", art / "quality");
    fs::copy_file(ShippedAssets() / "art" / "icons" / "101.png", art / "icons" / "101.png");
    {  // a file that is not a picture
        // The inner block closes the stream, so the text is on disk before the validator looks at
        // it.
        std::ofstream junk(art / "icons" / "102.png");
        junk << "not a png";
    }
    auto problems = Validate(art);
    EXPECT_EQ(Find(problems, "icon", 0, "text"), nullptr) << Dump(problems);
    EXPECT_NE(Find(problems, "icon", 1, "text", "no picture icons/102.png"), nullptr) << Dump(problems);
    EXPECT_NE(Find(problems, "icon", 74, "text", "no picture icons/402.png"), nullptr) << Dump(problems);
    // Of the 75 icon rows only 101 has a real picture: 75 - 1 = 74 problems, and none of another
    // kind.
    EXPECT_EQ(problems.size(), 74u) << Dump(problems);
}

TEST_F(TableValidatorCopy, CommandPrintsOneLinePerProblemAndFails) {
    Edit("inGameLv", [](json& d) { d[5]["buffId"] = 99999; });
    Edit("attribute", [](json& d) { d[20]["attrName"] = "atk"; });
    std::string dir = tables().string(), art = (ShippedAssets() / "art").string();
    // argv takes pointers to writable char, which string literals are not, hence the arrays.
    char prog[] = "corvane", sub[] = "validate", opt[] = "--art";
    char* argv[] = {prog, sub, dir.data(), opt, art.data()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = RunValidateCommand(5, argv);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    // Standard output must be exactly the validator's own lines, so the closing count has to go to
    // standard error.
    auto expected = TableValidator::ValidateLines(tables(), ShippedAssets() / "art");
    std::string joined;
    for (const auto& l : expected) joined += l + "\n";
    EXPECT_EQ(out, joined);
    EXPECT_NE(out.find("table inGameLv row 5 member buffId: "), std::string::npos) << out;
    EXPECT_NE(out.find("table attribute row 20 member attrName: "), std::string::npos) << out;
    // The count comes from the validator instead of a fixed 2, as one edit may break more than one
    // rule.
    EXPECT_NE(err.find(std::to_string(expected.size()) + " problems"), std::string::npos) << err;
}

// Bad arguments give status 2, apart from the 1 that stands for problems found in the tables.
TEST(TableValidatorCommand, RejectsBadArguments) {
    char prog[] = "corvane", sub[] = "validate", bad[] = "--frobnicate", missing[] = "/nonexistent/corvane/tables";
    testing::internal::CaptureStderr();
    char* argv1[] = {prog, sub, bad};
    EXPECT_EQ(RunValidateCommand(3, argv1), 2);
    char* argv2[] = {prog, sub, missing};
    EXPECT_EQ(RunValidateCommand(3, argv2), 2);
    // Ends the capture and drops the text; only the status matters here.
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace corvane
