// The whole headless start-up, as `corvane --headless` runs it: the data hub gets its quality frames and
// reaches the ready event; a stored save the JSON library cannot hold (1e400) or that holds a NUL is set
// aside without stopping the start-up, and nothing the player stored is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/Boot.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A data folder for one boot, named to the program through the environment as a user would.
class BootFolder {
public:
    BootFolder() {
        char tmpl[] = "/tmp/corvane-boot-XXXXXX";
        path = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-boot";
        setenv("CORVANE_SETTING_data_path", path.c_str(), 1);
    }
    ~BootFolder() {
        unsetenv("CORVANE_SETTING_data_path");
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // What the device holds under `key`, read by a separate engine as the next run would.
    std::optional<std::string> Stored(const std::string& key) const {
        platform::Engine engine(1);
        engine.log().SetConsole(false);
        platform::Application::Get().SetPersistentDataPath(path.string());
        return platform::Prefs::Get().Find(key);
    }
    void Store(const std::string& key, const std::string& value) const {
        platform::Engine engine(1);
        engine.log().SetConsole(false);
        platform::Application::Get().SetPersistentDataPath(path.string());
        ASSERT_TRUE(platform::Prefs::Get().SetString(key, value));
    }
    fs::path path;
};

TEST(Boot, ReachesTheReadyEventWithTheQualityFramesInPlace) {
    BootFolder folder;
    std::ostringstream out;
    EXPECT_EQ(RunHeadlessBoot({}, out), 0) << out.str();
    EXPECT_NE(out.str().find("quality frames: 6/6"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("tables loaded: 25/25"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("start-up complete"), std::string::npos) << out.str();
}

TEST(Boot, AStoredSaveTheReaderRefusesIsSetAsideAndTheStartUpGoesOn) {
    using namespace std::string_literals;
    for (const std::string& text : {"{\"CoinNum\":1e400}"s, "{\"CoinNum\":-1e400,\"LV\":3}"s,
                                    "{\"CoinNum\":5}\0{\"CoinNum\":99}"s}) {
        SCOPED_TRACE(testing::PrintToString(text));
        BootFolder folder;
        folder.Store(ReadJson::kSavedDataKey, text);
        std::ostringstream out;
        EXPECT_EQ(RunHeadlessBoot({}, out), 0) << out.str();
        EXPECT_NE(out.str().find("tables loaded: 25/25"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("profile (new"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("start-up complete"), std::string::npos) << out.str();
        EXPECT_EQ(folder.Stored(ReadJson::kSavedDataBackupKey), text);
    }
}

}  // namespace
}  // namespace corvane
