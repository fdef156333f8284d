// The persistent store: values come back byte for byte after a restart, an interrupted write never
// costs the old value, and a damaged file is set aside rather than replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/Application.h"
#include "platform/Crc32.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"

using namespace corvane::platform;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends and NUL bytes as they are, which the byte comparisons need. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Writes in place, with no temp file, to plant damaged or foreign content. It does not create
// folders and reports no failure, so the parent folder must exist.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Works on a temporary folder per test and holds the engine by pointer, so that a test can end one
// run of the program and begin another on the same files.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/corvane-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        data = root / "data";  // not there yet: the first write makes it
        engine = std::make_unique<Engine>(1);
        Start();
    }
    void TearDown() override {
        // The engine goes first, so nothing of it is left to touch the folder while it is being
        // removed.
        engine.reset();
        fs::remove_all(root);
    }
    // A fresh run of the program on the same data folder.
    void Restart() {
        // Assigning the new engine directly would build it while the old one still lives.
        // Resetting first keeps the two runs apart, so values can pass between them through the
        // disk alone.
        engine.reset();
        engine = std::make_unique<Engine>(1);
        Start();
    }
    void Start() {
        engine->log().SetConsole(false);
        // Has to come before the first use of prefs(), which is when the stored file is read.
        // Tests rely on that gap to plant files after SetUp.
        engine->System<Application>().SetPersistentDataPath(data.string());
    }
    // Asks the engine on each call, because a reference kept across Restart would point into the
    // engine that was destroyed.
    Prefs& prefs() { return engine->System<Prefs>(); }
    fs::path file() const { return data / Prefs::kFileName; }
    bool LoggedError(const std::string& needle) const {
        for (const auto& [type, msg] : engine->log().recent())
            if (type == LogType::Error && msg.find(needle) != std::string::npos) return true;
        return false;
    }

    fs::path root, data;
    std::unique_ptr<Engine> engine;
};

// The file's checksum is the standard CRC-32, so files written before (by zlib's) still read.
TEST(PrefsChecksum, IsTheStandardCrc32) {
    // Includes empty input, a NUL in the middle of the data and bytes of 0x80 and above, which
    // would give a wrong sum if a signed char were widened with its sign.
    const struct {
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string("\0\xff\x80\x7f", 4), 0x64E51F17u},
        {std::string(1000, 'a'), 0x9A38DA03u},
    };
    for (const auto& c : cases) EXPECT_EQ(Crc32::Of(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size();
}

TEST_F(PrefsTest, ValuesSurviveARestartByteForByte) {
    // 153600 bytes, to show that a large value is neither cut short nor split.
    const std::string bag(150 * 1024, 'x');
    const std::map<std::string, std::string> values = {
        {"savedData", R"({"PlayerName":"\u73A9\u5BB6","list":[1,2]})"},
        {"hasAgreeInfo", "sure"},
        {"chinese", "剑客：第1天 ✓"},
        {"quotes and lines", "a \"quoted\" \\ line\nsecond\r\nthird\t"},
        {"nul", std::string("a\0b\0", 4)},
        {"binary", std::string("\xff\xfe\x80k1\nv2\nend 3 00000000\n")},  // looks like our own records
        {"empty", ""},
        {"", "empty key"},
        {"big", bag},
    };
    for (const auto& [k, v] : values) ASSERT_TRUE(prefs().SetString(k, v)) << k;
    EXPECT_EQ(prefs().filePath(), file().string());
    // Save has not been called, so SetString itself must have written the file.
    ASSERT_TRUE(fs::exists(file()));

    Restart();
    // The value that imitates stored records must not be read as extra entries, nor end the file
    // early.
    EXPECT_EQ(prefs().count(), values.size());
    for (const auto& [k, v] : values) {
        EXPECT_TRUE(prefs().HasKey(k)) << k;
        // The fallback "missing" tells a lost key from one whose stored value is empty.
        EXPECT_EQ(prefs().GetString(k, "missing"), v) << k;
    }
}

TEST_F(PrefsTest, AbsentKeysDefaultsAndDeletion) {
    EXPECT_FALSE(prefs().HasKey("OpenId"));
    EXPECT_EQ(prefs().GetString("OpenId"), "");
    EXPECT_EQ(prefs().GetString("OpenId", "none"), "none");
    // Find returns an optional, so a caller can tell an absent key from an empty value, which
    // GetString without a default cannot do.
    EXPECT_FALSE(prefs().Find("OpenId").has_value());
    EXPECT_FALSE(fs::exists(file())) << "reading alone writes nothing";

    prefs().SetString("OpenId", "AB12CD34EF");
    prefs().SetString("other", "1");
    prefs().SetString("OpenId", "replaced");
    ASSERT_TRUE(prefs().DeleteKey("other"));
    Restart();
    EXPECT_EQ(prefs().GetString("OpenId"), "replaced");
    EXPECT_FALSE(prefs().HasKey("other"));
    // The cleared state has to reach the disk as well, or the restart would bring the old entry
    // back.
    ASSERT_TRUE(prefs().DeleteAll());
    Restart();
    EXPECT_EQ(prefs().count(), 0u);
}

TEST_F(PrefsTest, AnInterruptedWriteLeavesTheOldValue) {
    prefs().SetString("savedData", "old save");
    // A crash between writing the temp file and renaming it: a half-written temp file is left behind.
    const std::string next = Prefs::Encode({{"savedData", "new save that never got renamed"}});
    // Half of a valid encoding under the temp name, while the real file still holds the complete
    // old save.
    WriteFile(fs::path(file().string() + ".tmp"), next.substr(0, next.size() / 2));

    Restart();
    EXPECT_EQ(prefs().GetString("savedData"), "old save");
    // A leftover temp file is an expected trace of a crash, so it is removed without being
    // reported as damage.
    EXPECT_FALSE(LoggedError("corrupt"));
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
    ASSERT_TRUE(prefs().SetString("savedData", "newer save"));
    Restart();
    EXPECT_EQ(prefs().GetString("savedData"), "newer save");
}

TEST_F(PrefsTest, EveryTornOrAlteredFileIsDetected) {
    // Whatever a non-atomic writer or a bad disk could leave: every cut and every flipped byte fails.
    const std::string good = Prefs::Encode({{"savedData", "{\"CoinNum\":120}"}, {"OpenId", "Q7W3E9R1T5"}});
    std::map<std::string, std::string> out;
    // Decode returns an error text, and an empty one means success.
    ASSERT_EQ(Prefs::Decode(good, out), "");
    EXPECT_EQ(out.at("OpenId"), "Q7W3E9R1T5");
    // Starts at a cut of 0, so an empty file counts as damaged too and not as a store without
    // entries.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_NE(Prefs::Decode(good.substr(0, cut), out), "") << "cut at " << cut;
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Flips one bit, so the byte is sure to differ. A letter turns into its other case, so a
        // check that ignored case anywhere in the file would fail here.
        bad[i] = char(bad[i] ^ 0x20);
        EXPECT_NE(Prefs::Decode(bad, out), "") << "flip at " << i;
    }
    EXPECT_NE(Prefs::Decode(good + "x", out), "") << "trailing bytes";
}

TEST_F(PrefsTest, ACorruptFileIsSetAsideNotReplaced) {
    // The folder is normally made by the first write, which has not happened yet.
    fs::create_directories(data);
    const std::string damaged = Prefs::Encode({{"savedData", "precious"}}).substr(0, 30);
    WriteFile(file(), damaged);

    // This first use reads the file. The damage costs the stored value, but the caller still gets
    // its default and the run goes on.
    EXPECT_EQ(prefs().GetString("savedData", "default"), "default");
    EXPECT_TRUE(LoggedError("corrupt"));
    const fs::path aside = file().string() + ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    // The damaged bytes must be kept exactly, since they may be the sole remaining copy of the
    // save.
    EXPECT_EQ(ReadFile(aside), damaged);

    prefs().SetString("savedData", "fresh");
    EXPECT_EQ(ReadFile(aside), damaged) << "the damaged file stays for inspection or repair";

    // A second damaged file gets the next free name.
    WriteFile(file(), "garbage");
    Restart();
    // The garbage replaced the file holding "fresh", so this run starts empty.
    EXPECT_EQ(prefs().count(), 0u);
    EXPECT_TRUE(fs::exists(file().string() + ".corrupt-2"));
    EXPECT_EQ(ReadFile(aside), damaged);
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    fs::create_directories(file());  // a folder where the file should be: reading fails
    EXPECT_TRUE(prefs().readOnly());
    EXPECT_TRUE(LoggedError("cannot read"));
    // False tells the caller that nothing reached the disk.
    EXPECT_FALSE(prefs().SetString("k", "v"));
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(prefs().GetString("k"), "v") << "the run goes on with the value in memory";
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndRetriedBySave) {
    // The data folder's place is taken by a plain file, so nothing can be created there.
    WriteFile(data, "not a folder");
    // The result reports the failed write, yet the new value is kept in memory, ready for another
    // attempt.
    EXPECT_FALSE(prefs().SetString("savedData", "v1"));
    EXPECT_TRUE(LoggedError("could not store"));
    EXPECT_EQ(prefs().GetString("savedData"), "v1");

    fs::remove(data);
    // No key has changed since the failure, so Save has to remember that memory is ahead of the
    // disk. It also creates the folder.
    ASSERT_TRUE(prefs().Save());
    Restart();
    EXPECT_EQ(prefs().GetString("savedData"), "v1");
}

TEST_F(PrefsTest, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    EXPECT_EQ(Application::DefaultDataPath(), (root / "corvane").string());
    // This engine is given no data path, so its Prefs must arrive at the default folder.
    Engine e{2};
    EXPECT_EQ(e.System<Prefs>().filePath(), (root / "corvane" / Prefs::kFileName).string());
    // An unset variable is not the same as an empty one, so the two cases are put back differently
    // for the tests that follow.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
