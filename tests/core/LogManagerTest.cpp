// The file log: where the file goes, which messages reach it under which switches, the line format,
// and no file in the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/LogManager.h"
#include "core/TestWorld.h"
#include "platform/Application.h"
#include "platform/GameObject.h"

using corvane::LogManager;
using namespace corvane::platform;
namespace fs = std::filesystem;

namespace {

// Works on a real folder under the system's temp path with the clock held still, so file names and
// time stamps can be compared as exact text.
class LogManagerTest : public ::testing::Test {
protected:
    // Path and clock are set before a LogManager is made, since making one opens the file. The
    // process id and test name keep runs side by side apart, and leftovers of an earlier run are
    // removed first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("corvane-log-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        Application::Get().SetPersistentDataPath(dir.string());
        world.engine.UseSimulatedNow(DateTime{2024, 3, 5, 14, 7, 9});
    }
    void TearDown() override { fs::remove_all(dir); }

    // A missing file also reads as "", so a check for an empty log needs a separate one that the
    // file exists. Binary mode keeps the line ends as written.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Follows from the simulated time in SetUp: month, day, year, then the time.
    const fs::path expectedFile() const { return dir / "StreamingAssets" / "Log" / "03_05_2024_14_07_09_Log.txt"; }

    corvane::testkit::TestWorld world;
    fs::path dir;
};

TEST_F(LogManagerTest, DefaultSwitchesWriteOnlyErrorsAndExceptionsInOrder) {
    LogManager* lm = GameObject::Create("log")->AddComponent<LogManager>();
    EXPECT_EQ(LogManager::Instance(), lm);
    EXPECT_EQ(lm->fileInfo, expectedFile());
    ASSERT_TRUE(fs::exists(expectedFile()));

    Debug::LogWarning("careful");
    Debug::Log("hello");
    world.engine.log().Write(LogType::Assert, "asserted");
    EXPECT_EQ(Read(expectedFile()), "");  // nothing but errors reaches the file by default

    Debug::LogError("first");
    // Two seconds take the stamp from 14:07:09 to 14:07:11, while the file keeps the name from
    // when it was opened. The log is read while still open, so a line must be in the file once the
    // call returns.
    world.engine.RunFor(2.0f);  // the clock moves on between lines
    world.engine.log().Write(LogType::Exception, "second", "at Foo()");
    EXPECT_EQ(Read(expectedFile()),
              "03/05/2024 14:07:09 [Error][] : first\n"
              "03/05/2024 14:07:11 [Exception][at Foo()] : second\n");
}

// Errors are written in all three rows. The first two switches add one type each, and an assert
// gets through just with the last.
TEST_F(LogManagerTest, SwitchesWidenWhatIsWritten) {
    struct Case {
        bool warning, log, all;
        std::string expectedTypes;  // of: Log, Warning, Error, Assert
    };
    const Case cases[] = {
        {true, false, false, "Warning Error "},
        {false, true, false, "Log Error "},
        {false, false, true, "Log Warning Error Assert "},
    };
    for (const auto& c : cases) {
        // Set the switches before the creation hook opens the file with the defaults.
        GameObject* go = GameObject::Create("log");
        // Inactive, so the creation hook waits until the switches have been set by hand.
        go->SetActive(false);
        LogManager* lm = go->AddComponent<LogManager>();
        lm->LogStart(c.warning, c.log, c.all, true);
        go->SetActive(true);  // its own LogStart finds the file open and changes nothing
        EXPECT_EQ(lm->_AllDisplay, c.all);
        Debug::Log("m");
        Debug::LogWarning("m");
        Debug::LogError("m");
        world.engine.log().Write(LogType::Assert, "m");
        std::string types;
        std::istringstream lines(Read(lm->fileInfo));
        for (std::string line; std::getline(lines, line);) {
            // From a line such as "03/05/2024 14:07:09 [Warning][] : m" this takes the text
            // between the first pair of brackets, "Warning", and leaves the stack part alone.
            auto open = line.find('[');
            types += line.substr(open + 1, line.find(']') - open - 1) + " ";
        }
        EXPECT_EQ(types, c.expectedTypes);
        // The clock stands still, so the next row would open the same file name and add to these
        // lines. The old LogManager goes first, or it would write the next row's messages too.
        GameObject::DestroyImmediate(go);
        fs::remove(expectedFile());
    }
}

// The step carries out the Destroy. After it Instance() has to be null, and the file must stay as
// it was.
TEST_F(LogManagerTest, AfterDestructionNothingMoreIsWritten) {
    GameObject* go = GameObject::Create("log");
    go->AddComponent<LogManager>();
    Debug::LogError("kept");
    GameObject::Destroy(go);
    world.engine.Step();
    EXPECT_EQ(LogManager::Instance(), nullptr);
    Debug::LogError("dropped");
    EXPECT_EQ(Read(expectedFile()), "03/05/2024 14:07:09 [Error][] : kept\n");
}

// Both get the same file name because no time passes, so the second has to open the file for
// appending; starting it afresh would lose "one".
TEST_F(LogManagerTest, ASecondLogInTheSameSecondAddsToTheFile) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<LogManager>();
    Debug::LogError("one");
    GameObject::DestroyImmediate(a);
    GameObject::Create("b")->AddComponent<LogManager>();
    Debug::LogError("two");
    EXPECT_EQ(Read(expectedFile()), "03/05/2024 14:07:09 [Error][] : one\n03/05/2024 14:07:09 [Error][] : two\n");
}

// The flag is set before the component is made, as that is when the file would be opened. Not even
// the folder may appear.
TEST_F(LogManagerTest, TheEditorWritesNoFile) {
    Application::Get().SetIsEditor(true);
    LogManager* lm = GameObject::Create("log")->AddComponent<LogManager>();
    EXPECT_TRUE(lm->IsIDE);
    Debug::LogError("not written");
    EXPECT_FALSE(fs::exists(dir / "StreamingAssets"));
}

TEST_F(LogManagerTest, AFolderThatCannotBeMadeIsReported) {
    // SetUp only removes the folder, so it has to exist before a file can take the place of
    // StreamingAssets. That file then blocks the Log folder below it, and the failure must end as
    // a log message, not as an exception.
    fs::create_directories(dir);
    std::ofstream(dir / "StreamingAssets") << "a file where the folder should be";
    GameObject::Create("log")->AddComponent<LogManager>();
    EXPECT_TRUE(world.engine.log().Contains("cannot create the log folder"));
}

}  // namespace
