// The server's config file stands for command-line arguments: every setting the command line takes can
// be given there, switches by "true", and the command line wins over the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/ConfigFile.h"

using corvane::server::ConfigFile;

namespace {

// Checks how a config file is turned into command-line arguments. Write puts text into a temporary
// server.conf, and Expand runs ConfigFile::Expand on an argument list as main would receive it,
// giving either the expanded list or an error text. Expected lists are compared whole, so order
// and repeats count.
class ServerConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("corvane-server-conf-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& text) {
        const auto path = dir / "server.conf";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned. A second call replaces the file.
        std::ofstream(path) << text;
        return path.string();
    }
    bool Expand(std::vector<std::string> line, std::vector<std::string>& out, std::string& error) {
        // The program name goes in before the pointers are collected, because inserting can move
        // the strings they point to.
        line.insert(line.begin(), "corvane-server");
        std::vector<char*> argv;
        for (auto& a : line) argv.push_back(a.data());
        return ConfigFile::Expand(int(argv.size()), argv.data(), out, error);
    }
    std::filesystem::path dir;
};

TEST_F(ServerConfigFileTest, LinesBecomeArgumentsBeforeTheCommandLine) {
    const std::string path = Write(
        "# a comment\n"
        "\n"
        "host = 0.0.0.0\n"
        "  account-port=9000  \n"
        "postgres = host=db dbname=corvane user=game\n"
        "allow-plain-http = true\n"
        "tls-cert = false\n");
    std::vector<std::string> out;
    std::string error;
    ASSERT_TRUE(Expand({"--rank-port", "9001", "--config", path, "--host", "127.0.0.1"}, out, error)) << error;
    const std::vector<std::string> expected = {"--host", "0.0.0.0", "--account-port", "9000", "--postgres",
                                               "host=db dbname=corvane user=game", "--allow-plain-http",
                                               "--rank-port", "9001", "--host", "127.0.0.1"};
    EXPECT_EQ(out, expected);
}

TEST_F(ServerConfigFileTest, ABadFileNamesItsLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"host = a\njust words\n", "server.conf:2: expected \"name = value\", got \"just words\""},
        {"--host = a\n", "server.conf:1: expected"},
        {"config = other.conf\n", "server.conf:1: a config file cannot name another one"},
    };
    for (const auto& [text, problem] : cases) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_FALSE(Expand({"--config", Write(text)}, out, error)) << text;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
    }
    std::vector<std::string> out;
    std::string error;
    EXPECT_FALSE(Expand({"--config", (dir / "missing.conf").string()}, out, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(Expand({"--config"}, out, error));
    // The whole text is compared although error still held the previous message, so a failure must
    // replace it, not append to it.
    EXPECT_EQ(error, "--config needs a value");
}

// The shipped file is read as the service reads it, and the server takes every setting in it.
TEST_F(ServerConfigFileTest, TheShippedFileStartsTheServersHelpCleanly) {
    std::vector<std::string> out;
    std::string error;
    ASSERT_TRUE(Expand({"--config", std::string(CORVANE_SOURCE_DIR) + "/packaging/corvane-server.conf"}, out, error))
        << error;
    // An exact copy of the packaged settings in file order; a change to that file has to be made
    // here too.
    const std::vector<std::string> expected = {"--host", "127.0.0.1", "--account-port", "8777", "--rank-port",
                                               "8801", "--data", "/var/lib/corvane-server", "--tables",
                                               "/usr/share/corvane-server/tables"};
    EXPECT_EQ(out, expected);
    // Runs the real server program on the same file. Asking for help makes it finish instead of
    // serving, and an exit status of 0 shows that it accepted the settings.
    const std::string command = std::string(CORVANE_SERVER_BINARY) + " --config " + CORVANE_SOURCE_DIR +
                                "/packaging/corvane-server.conf --help > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
