// The language choice and its English texts: the run's setting over the stored choice, an unknown code
// refused, and a broken or absent English file leaving every label in Chinese with a warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TestWorld.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Prefs.h"
#include "platform/ui/StringTable.h"
#include "profile/LanguageSetting.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Runs the language choice against a scratch directory, so a test decides what the English file
// holds and whether it exists. SetUp points the shared Application and AssetCatalogue at that
// directory before a test touches the language, and a log handler gathers the warnings. A test
// then writes the file, switches through LanguageSetting::Get(), and reads the effect back from
// the StringTable and the gathered warnings.
class LanguageSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the path, hence the wipe before it is filled.
        dir = fs::temp_directory_path() / ("corvane-language-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "strings");
        platform::Application::Get().SetPersistentDataPath((dir / "data").string());
        platform::AssetCatalogue::Get().SetAssetsRoot((dir / "assets").string());
        world.engine.log().AddHandler([this](const std::string& m, const std::string&, platform::LogType t) {
            if (t == platform::LogType::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override { fs::remove_all(dir); }
    void English(const std::string& text) { std::ofstream(dir / "assets" / "strings" / "en.json") << text; }
    std::string Shown(const std::string& s) { return platform::StringTable::Get().Shown(s); }

    testkit::TestWorld world{3};
    fs::path dir;
    std::vector<std::string> warnings;
};

TEST_F(LanguageSettingTest, TheRunsSettingWinsAndTheStoredChoiceIsKeptOtherwise) {
    English(R"({"开始": "Start"})");
    // Stored choice and run setting contradict each other on purpose: the language after Apply
    // shows which one was taken.
    platform::Prefs::Get().SetString(LanguageSetting::kPrefsKey, LanguageSetting::kEnglish);
    platform::Application::Get().SetSetting(LanguageSetting::kSetting, LanguageSetting::kChinese);
    LanguageSetting& lang = LanguageSetting::Get();
    lang.Apply();
    EXPECT_EQ(lang.language(), LanguageSetting::kChinese);
    EXPECT_EQ(Shown("开始"), "开始");
    EXPECT_FALSE(lang.SetLanguage("de"));
    EXPECT_EQ(Shown("开始"), "开始");
    // An explicit switch takes effect at once, although the run's setting still says Chinese.
    EXPECT_TRUE(lang.SetLanguage(LanguageSetting::kEnglish));
    EXPECT_EQ(Shown("开始"), "Start");
    EXPECT_EQ(Shown("无此文"), "无此文");
    // Comparing the whole list also proves that Apply, the refused "de" and the text that was
    // found warned about nothing.
    EXPECT_EQ(warnings, std::vector<std::string>{"no English text for \"无此文\" (strings/en.json)"});
}

TEST_F(LanguageSettingTest, ABrokenOrMissingEnglishFileShowsTheChineseTextsWithAWarning) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"开始\": ", "not a JSON object"},
        {"{\"开始\": 7}", "member \"开始\": not a string"},
        {nullptr, "cannot be read"},
    };
    for (const auto& [text, why] : cases) {
        // A null text stands for the absent file. It has to be deleted, because the earlier cases
        // left theirs behind.
        if (text) English(text);
        else fs::remove(dir / "assets" / "strings" / "en.json");
        warnings.clear();
        // The switch itself reports success even though no English text could be loaded.
        ASSERT_TRUE(LanguageSetting::Get().SetLanguage(LanguageSetting::kEnglish));
        EXPECT_EQ(Shown("开始"), "开始") << why;
        // Counted after the lookup, so a missing text adds no second warning once the whole file
        // has failed.
        ASSERT_EQ(warnings.size(), 1u) << why;
        EXPECT_NE(warnings[0].find("English texts not loaded"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(why), std::string::npos) << warnings[0];
        EXPECT_EQ(platform::Prefs::Get().GetString(LanguageSetting::kPrefsKey), LanguageSetting::kEnglish)
            << "the choice is kept for when the file is mended";
    }
}

}  // namespace
}  // namespace corvane
