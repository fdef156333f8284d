// `corvane validate` on the English strings: the shipped ones cover every text the layouts, the tables
// and the code can show; in a copy with entries taken out or broken, each problem is one line naming
// the text and where it is shown, and the command fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/StringsValidator.h"
#include "app/ValidateCommand.h"
#include "platform/AssetCatalogue.h"
#include "ui/ScreenTexts.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

fs::path Shipped() { return platform::AssetCatalogue::DefaultAssetsRoot(); }

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// A copy of the shipped assets whose English strings can be edited (the rest is linked).
class StringsCopy : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvane-strings-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(Shipped())) {
            if (entry.path().filename() == "strings") fs::copy(entry.path(), dir / "strings", fs::copy_options::recursive);
            else fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        }
        std::ifstream in(dir / "strings" / "en.json");
        english = nlohmann::json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Store() { std::ofstream(dir / "strings" / "en.json") << english.dump(2); }
    int RunCommand() {
        std::string where = dir.string();
        char prog[] = "corvane", sub[] = "validate";
        char* argv[] = {prog, sub, where.data()};
        testing::internal::CaptureStdout();
        const int rc = RunValidateCommand(3, argv);
        output = testing::internal::GetCapturedStdout();
        return rc;
    }
    fs::path dir;
    nlohmann::json english;
    std::string output;
};

TEST(StringsValidatorTest, TheShippedStringsCoverEveryShownText) {
    int count = 0;
    const auto problems = StringsValidator::Validate(Shipped(), &count);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    EXPECT_GT(count, 400);
}

TEST_F(StringsCopy, AMissingEntryIsOneLineNamingTheTextAndWhereItIsShown) {
    ASSERT_TRUE(english.contains("设置") && english.contains("青铜短剑") && english.contains(ScreenTexts::kStage) &&
                english.contains("暂时无法进入游戏（{0}）"));
    english.erase("设置");                    // a layout caption
    english.erase("青铜短剑");                // an item name from the tables
    english.erase(ScreenTexts::kStage);       // a pattern the code composes
    english.erase("暂时无法进入游戏（{0}）");  // the sign-in stand-in's dialog
    english["第{0}天"] = "Day";               // a pattern whose English lost its place
    Store();
    const auto problems = StringsValidator::Validate(dir);
    const std::vector<std::string> expected = {
        "strings/en.json: member \"第{0}天\": the English has the places none where the Chinese has {0}",
        "strings/en.json: no English text for \"第{0}关\" (the game's code)",
        "strings/en.json: no English text for \"暂时无法进入游戏（{0}）\" (the game's code)",
        "strings/en.json: no English text for \"设置\" (layouts/UIPanel/SetPanel.json: widget SetPanel/Window/Title)",
        "strings/en.json: no English text for \"青铜短剑\" (tables/weaponTable.json: row 1 member name)",
    };
    EXPECT_EQ(problems, expected) << Joined(problems);
    EXPECT_EQ(RunCommand(), 1);
    EXPECT_NE(output.find("no English text for \"设置\""), std::string::npos) << output;
}

TEST_F(StringsCopy, ABrokenOrMissingFileIsReported) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\"设置\": ", "strings/en.json: not a JSON object of Chinese text to English text"},
        {"[\"Settings\"]", "strings/en.json: not a JSON object of Chinese text to English text"},
        {"{\"设置\": 3}", "strings/en.json: member \"设置\": not a string"},
    };
    for (const auto& [text, line] : cases) {
        std::ofstream(dir / "strings" / "en.json") << text;
        const auto problems = StringsValidator::Validate(dir);
        ASSERT_FALSE(problems.empty()) << text;
        EXPECT_EQ(problems.front(), line) << text;
    }
    fs::remove(dir / "strings" / "en.json");
    const auto problems = StringsValidator::Validate(dir);
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems.front(), "strings/en.json: missing (every screen would show its Chinese texts)");
    EXPECT_EQ(RunCommand(), 1);
}

}  // namespace
}  // namespace corvane
