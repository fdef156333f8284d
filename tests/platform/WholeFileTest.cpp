// Reading a file whole: every byte comes back as it is, and a failure says which file and why.
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace corvane::platform {
namespace {

namespace fs = std::filesystem;

// Reads real files back through WholeFile::Read, in a temporary folder that is made afresh for
// each test and removed after it. One test writes bytes with Write and compares both the text and
// the taken bytes with them. The other reads paths that cannot be read as files and compares the
// missing flag, the reason and the full message.
class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "corvane-wholefile-XXXXXX").string();
        // mkdtemp puts the folder's real name over the X's in tmpl itself, so dir can be set only
        // after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(WholeFileTest, EveryByteComesBackAsWritten) {
    std::string big(200000, 'x');  // past one read's buffer
    // Plants varied values among the x's: index 0 gets 0, index 997 gets 997 % 256 = 229.
    for (size_t i = 0; i < big.size(); i += 997) big[i] = char(i % 256);
    // The length 6 is spelled out because a plain literal would end at its zero byte.
    const std::string cases[] = {"", std::string("a\0b\r\n\xff", 6), big};
    for (const std::string& bytes : cases) {
        WholeFile f = WholeFile::Read(Write("f.bin", bytes));
        ASSERT_TRUE(f.ok()) << f.error();
        EXPECT_FALSE(f.missing());
        EXPECT_EQ(f.why(), "");
        EXPECT_EQ(f.text(), bytes);
        const auto taken = f.TakeBytes();
        EXPECT_EQ(std::string(taken.begin(), taken.end()), bytes);
    }
}

TEST_F(WholeFileTest, AFailureNamesThePathAndWhy) {
    fs::create_directories(dir / "folder");
    Write("plain", "x");
    struct Case {
        fs::path path;
        bool missing;
        std::string why;
    } cases[] = {
        {dir / "absent.json", true, "No such file or directory"},
        {dir / "no-folder" / "absent.json", true, "No such file or directory"},
        {dir / "plain" / "under-a-file.json", true, "Not a directory"},
        {dir / "folder", false, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const WholeFile f = WholeFile::Read(c.path);
        EXPECT_FALSE(f.ok());
        EXPECT_FALSE(bool(f));
        EXPECT_EQ(f.missing(), c.missing);
        EXPECT_EQ(f.why(), c.why);
        EXPECT_EQ(f.error(), c.path.string() + ": " + c.why);
        EXPECT_EQ(f.text(), "");
    }
}

}  // namespace
}  // namespace corvane::platform
