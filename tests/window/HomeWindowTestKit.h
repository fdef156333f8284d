// A window test that boots the real game to its home screen, with the pixel helpers the screen tests
// share (colour and light-pixel counts in a rectangle, clicks on widgets, saved screenshots).
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/battle/StationPanel.h"
#include "window/WindowTestKit.h"

namespace corvane::testkit {

class HomeWindowTest : public WindowTest {
protected:
    using Pixel = platform::sdl::GameWindow::Pixel;

    // The first scene, its loading screen and the login (acting there as a player does), then home
    // with the stage select shown and its pop-ins over; a new player in `dataFolder` each run
    // (`beforeStart` runs on the empty folder first: what an earlier start left there).
    StationPanel* BootToHome(const std::string& dataFolder, const std::function<void()>& beforeStart = {}) {
        const auto data = WindowTestOutput() / dataFolder;
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        platform::Application::Get().SetPersistentDataPath(data.string());
        if (beforeStart) beforeStart();
        LoadFirstScene();
        for (int i = 0; i < 1800 && !HomeShown(); ++i) {
            StepLoginAsPlayer();
            Frames(1);
        }
        if (world.engine.activeSceneName() != "MainScene") return nullptr;
        Frames(40);
        return platform::GameObject::FindComponent<StationPanel>();
    }

    void Click(platform::Component* widget) {
        window.PushClick(platform::RectTransform::Of(widget->gameObject())->worldRect().center());
    }
    void Save(const std::string& name) { window.SaveScreenshot((WindowTestOutput() / name).string()); }
    static platform::Rect RectOf(const platform::Component* c) {
        return platform::RectTransform::Of(c->gameObject())->worldRect();
    }

    // Pixels within `tol` of the colour inside the rectangle.
    int CountNear(const platform::Rect& r, platform::Color c, int tol = 40) const {
        int n = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x)
                n += Near(AtScreen(float(x), float(y)), int(c.r * 255), int(c.g * 255), int(c.b * 255), tol);
        return n;
    }
    // A picture, not a flat square: inside the rectangle several distinct colours (each on at least 3 %
    // of the pixels, in steps of 32 per channel) and a dark outline somewhere (pixels darker than 90 in
    // sum). Says what it found when it fails.
    ::testing::AssertionResult LooksLikeAPicture(const platform::Rect& r, size_t minColours = 3) const {
        std::map<int, int> buckets;
        int dark = 0, all = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const Pixel p = AtScreen(float(x), float(y));
                ++buckets[p.r / 32 * 64 + p.g / 32 * 8 + p.b / 32];
                dark += p.r + p.g + p.b < 90;
                ++all;
            }
        size_t colours = 0;
        for (const auto& [bucket, n] : buckets) colours += n * 100 >= all * 3;
        if (colours >= minColours && dark > 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << colours << " colours and " << dark << " outline pixels in "
                                             << r.width << "x" << r.height << " at " << r.x << "," << r.y;
    }

    // Pixels lighter than `min` in every channel inside the rectangle (glyphs of light text).
    int CountLight(const platform::Rect& r, int min = 200) const {
        int n = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const Pixel p = AtScreen(float(x), float(y));
                n += p.r > min && p.g > min && p.b > min;
            }
        return n;
    }
};

}  // namespace corvane::testkit
