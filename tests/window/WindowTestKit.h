// A real window for one test: a display (an Xvfb of the test program's own, else DISPLAY), a fresh engine, an open GameWindow with a fixed frame time, pixel reads
// and failure screenshots kept in the build folder (window-test-output/).
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TestWorld.h"
#include "platform/sdl/GameWindow.h"

namespace corvane::testkit {

// Each test program draws on an Xvfb of its own (so windows of tests running side by side never take
// each other's focus, and nothing pops up on a developer's desktop); without Xvfb it falls back to
// DISPLAY, and without either the tests skip. Xvfb is stopped when the program ends.
class DisplayGuard {
public:
    static DisplayGuard& Get() {
        static DisplayGuard g;
        return g;
    }
    bool available() const { return available_; }
    const std::string& why() const { return why_; }

private:
    DisplayGuard() {
        if (StartXvfb()) return;
        const char* d = std::getenv("DISPLAY");
        if (d && *d) {
            available_ = true;
            return;
        }
        why_ = "no Xvfb (install xvfb) and no DISPLAY: window tests skipped";
    }
    bool StartXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number it took once it listens (or closes the pipe when it fails).
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        available_ = true;
        return true;
    }
    ~DisplayGuard() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid_ = -1;
    bool available_ = false;
    std::string why_;
};

inline std::filesystem::path WindowTestOutput() {
    std::filesystem::path p = CORVANE_WINDOW_TEST_OUTPUT;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayGuard::Get().available()) GTEST_SKIP() << DisplayGuard::Get().why();
        platform::sdl::WindowOptions o;
        o.vsync = false;
        o.pace = false;
        o.fixedFrameTime = 1.0f / 60.0f;
        std::string why;
        ASSERT_TRUE(window.Open(o, &why)) << why;
        width = window.width();
        height = window.height();
    }
    void TearDown() override {
        if (HasFailure() && window.isOpen()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const auto path = WindowTestOutput() / (std::string(info->test_suite_name()) + "." + info->name() + ".png");
            window.SaveScreenshot(path.string());
            std::printf("failure screenshot: %s\n", path.c_str());
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) window.RunFrame();
    }
    // Reads the picture; (x, y) of At are from the top-left.
    void Snap() { pixels = window.ReadPixels(); }
    platform::sdl::GameWindow::Pixel At(int x, int y) const { return platform::sdl::GameWindow::At(pixels, width, x, y); }
    // The pixel at a screen point with the origin at the lower-left (the engine's convention).
    platform::sdl::GameWindow::Pixel AtScreen(float x, float y) const { return At(int(x), height - 1 - int(y)); }
    static bool Near(platform::sdl::GameWindow::Pixel p, int r, int g, int b, int tol = 12) {
        return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
    }

    TestWorld world{17};
    platform::sdl::GameWindow window{world.engine};
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace corvane::testkit
