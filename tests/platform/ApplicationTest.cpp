// The application service: settings from a file and the environment, the data folder, quitting,
// and opening web pages (only http(s), never through a shell).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace corvane::platform;
namespace fs = std::filesystem;

namespace {

// Exercises the Application service of a small engine that is built anew for each test, so
// settings and opened addresses do not carry over. The tests load settings from text, a file and
// environment entries, then check which source wins. Others check the data folder, the quit
// callback and which addresses OpenURL accepts. The last one starts a real child process and reads
// back the arguments it received.
class ApplicationTest : public ::testing::Test {
protected:
    // Only console output is turned off. Messages are still recorded, and the tests search them
    // with Contains.
    void SetUp() override { engine.log().SetConsole(false); }
    Engine engine{5};
    // Must stay declared after `engine`, because members are initialised in declaration order and
    // this reference is taken from it.
    Application& app = engine.System<Application>();
};

TEST_F(ApplicationTest, SettingsTextLinesCommentsAndBadLines) {
    // Comment and blank lines count towards the line numbers but not as errors, so the two bad
    // lines are 6 and 7. Only the first equals sign splits a line, which leaves "a=b&c=d" whole,
    // and the carriage return is not part of the value.
    const int bad = app.LoadSettingsText(
        "# service addresses\n"
        "server_base_url = https://game.example.com\r\n"
        "\n"
        "  taptap_client_id=abcdefghij01234567  \n"
        "query = a=b&c=d\n"
        "just a line without equals\n"
        "= value without key\n"
        "empty =\n",
        "test.cfg");
    EXPECT_EQ(bad, 2);
    EXPECT_EQ(app.Setting("server_base_url"), "https://game.example.com");
    EXPECT_EQ(app.Setting("taptap_client_id"), "abcdefghij01234567");
    EXPECT_EQ(app.Setting("query"), "a=b&c=d");
    EXPECT_TRUE(app.HasSetting("empty"));
    // A key with an empty value is still set, so the fallback is not used.
    EXPECT_EQ(app.Setting("empty", "fallback"), "");
    EXPECT_EQ(app.Setting("missing", "fallback"), "fallback");
    EXPECT_TRUE(engine.log().Contains("test.cfg:6"));
    EXPECT_TRUE(engine.log().Contains("test.cfg:7"));
}

TEST_F(ApplicationTest, SettingsFileAndEnvironmentOverrides) {
    char tmpl[] = "/tmp/corvane-app-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is loaded.
    std::ofstream(dir / "corvane.cfg") << "server_base_url = https://a.example\nhttp.timeout = 30\nkept = yes\n";
    ASSERT_TRUE(app.LoadSettingsFile((dir / "corvane.cfg").string()));
    EXPECT_FALSE(app.LoadSettingsFile((dir / "nope.cfg").string()));
    fs::remove_all(dir);

    // The list ends with a null pointer, like the process environment. HTTP_TIMEOUT has to find
    // the existing key "http.timeout", while NEW_KEY matches no key and becomes "new_key".
    const char* env[] = {"PATH=/usr/bin",
                         "CORVANE_SETTING_SERVER_BASE_URL=http://127.0.0.1:9000",
                         "CORVANE_SETTING_HTTP_TIMEOUT=2.5",
                         "CORVANE_SETTING_NEW_KEY=with = sign",
                         "CORVANE_SETTING_=ignored",
                         "CORVANE_SETTINGX=ignored",
                         nullptr};
    app.ApplyEnvironmentOverrides(env);
    EXPECT_EQ(app.Setting("server_base_url"), "http://127.0.0.1:9000");
    EXPECT_EQ(app.Setting("http.timeout"), "2.5");
    EXPECT_EQ(app.Setting("new_key"), "with = sign");
    EXPECT_EQ(app.Setting("kept"), "yes");
    // Three keys from the file plus "new_key". PATH, the entry with no name and the one with a
    // different prefix added nothing.
    EXPECT_EQ(app.settings().size(), 4u);
    EXPECT_EQ(Application::EnvName("http.timeout"), "HTTP_TIMEOUT");
}

TEST_F(ApplicationTest, DataFolderFlagsAndQuit) {
    EXPECT_EQ(app.persistentDataPath(), Application::DefaultDataPath());
    // The setting replaces the default folder, and a path set explicitly then wins over the
    // setting.
    app.SetSetting(Application::kDataPathSetting, "/srv/corvane-data");
    EXPECT_EQ(app.persistentDataPath(), "/srv/corvane-data");
    app.SetPersistentDataPath("/tmp/explicit");
    EXPECT_EQ(app.persistentDataPath(), "/tmp/explicit");

    EXPECT_FALSE(app.isEditor());
    EXPECT_EQ(app.targetFrameRate(), -1);
    EXPECT_STREQ(Application::platformName(), "Linux");

    struct QuitProbe : Component {
        int* calls;
        explicit QuitProbe(int* c) : calls(c) {}
        void OnApplicationQuit() override { ++*calls; }
    };
    int calls = 0;
    GameObject::Create("q")->AddComponent<QuitProbe>(&calls);
    EXPECT_FALSE(engine.quitRequested());
    Application::Get().Quit();
    EXPECT_TRUE(engine.quitRequested());
    // No frame was stepped, so Quit itself must have called the component.
    EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
    const std::vector<std::string> accepted = {"https://www.example.com/terms.html", "http://example.com",
                                               "HTTPS://EXAMPLE.COM/privacy?x=1&y=%20"};
    // These include addresses without a host, with a space, a line break or the control character
    // 0x7f, and one with a leading dash that a program could take for an option.
    const std::vector<std::string> refused = {
        "",  "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https://", "https:///path",
        "https://example.com/a b", "https://example.com/\n--flag", "-https://example.com", "www.example.com",
        "https://example.com/\x7f"};
    for (const auto& u : accepted) {
        EXPECT_TRUE(app.OpenURL(u)) << u;
        EXPECT_EQ(app.lastOpenedURL(), u);
    }
    for (const auto& u : refused) {
        // Cleared for each address so that the refusal found below belongs to this one.
        engine.log().ClearRecent();
        EXPECT_FALSE(app.OpenURL(u)) << u;
        EXPECT_TRUE(engine.log().Contains("OpenURL refused")) << u;
    }
    // Refused addresses must change neither the last address nor the list of opened ones.
    EXPECT_EQ(app.lastOpenedURL(), accepted.back());
    EXPECT_EQ(app.openedURLs(), accepted);
    EXPECT_EQ(app.pendingLaunches(), 0u) << "headless runs never start a browser";
}

TEST_F(ApplicationTest, TheBrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on PATH records the arguments it was given.
    char tmpl[] = "/tmp/corvane-xdg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path out = dir / "args.txt";
    {
        // The inner scope closes the script before it is launched, since Linux refuses to execute
        // a file that is still open for writing.
        std::ofstream s(dir / "xdg-open");
        // The script writes the argument count and then each argument on its own line, so an
        // address that was split would change the first line.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    app.SetUseSystemBrowser(true);
    // A shell would expand or split this text. It contains no space, so OpenURL still accepts it.
    const std::string url = "https://example.com/?a=$(touch${IFS}pwned)&b=`id`;c|d>e";
    EXPECT_TRUE(app.OpenURL(url));
    EXPECT_EQ(app.pendingLaunches(), 1u);
    // The script writes its file in another process, so the test must wait for it before reading.
    app.WaitForLaunches();
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "1\n" + url + "\n");
    // This file would appear in the working directory if the command inside the address had been
    // run.
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove_all(dir);
}

}  // namespace
