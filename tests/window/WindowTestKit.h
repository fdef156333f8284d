// A real window for one test: a display (an Xvfb of the test program's own, else DISPLAY), a fresh
// engine, an open GameWindow with a fixed frame time, pixel reads and failure screenshots kept in the
// build folder (window-test-output/).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TestWorld.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/VirtualDisplay.h"

namespace corvane::testkit {

inline std::filesystem::path WindowTestOutput() {
    std::filesystem::path p = CORVANE_WINDOW_TEST_OUTPUT;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::sdl::VirtualDisplay::Get().available())
            GTEST_SKIP() << platform::sdl::VirtualDisplay::Get().why() << ": window tests skipped";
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
