// The game's window: an SDL2 window with a GL ES 3.0 context (desktop GL 3.3 core where ES is not
// offered), the frame loop around the engine, and the routing of window events:
//   mouse and touch -> the engine's primary pointer (screen pixels, origin lower-left, y up)
//   keys            -> Input (F3 also toggles the overlay of frames per second, draw calls, objects)
//   resize          -> the event system's screen size (canvases re-scale from the 1080 x 1920 layout)
//   close           -> Application::Quit (OnApplicationQuit everywhere), then the loop ends
//   focus lost / minimised -> game time stops (no frames, no fixed steps, sound held) until it returns
// Each turn draws the scene from Camera::main(), world-space canvases, then the screen canvases.
//
//   GameWindow window(engine);
//   std::string why;
//   if (!window.Open({}, &why)) { std::puts(why.c_str()); return 1; }
//   while (window.RunFrame()) {}
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/gl/FrameDrawer.h"

struct SDL_Window;
union SDL_Event;

namespace corvane::platform {
class Engine;
}

namespace corvane::platform::sdl {

struct WindowOptions {
    std::string title = "Corvane";
    int width = 540;   // half of the 1080 x 1920 reference, portrait
    int height = 960;
    bool resizable = true;
    bool hidden = false;       // no visible window (tests may still draw and read pixels)
    bool vsync = true;         // pace at the display's rate
    bool pace = true;          // without vsync, sleep to the display's rate
    float fixedFrameTime = 0;  // > 0: every frame advances the clock by this much (tests)
    bool preferDesktopGl = false;
    int glyphAtlasSize = 2048;  // side of the glyph page in pixels (tests use a small one to see it refill)
};

using FrameStats = gl::FrameStats;

class GameWindow {
public:
    explicit GameWindow(Engine& engine);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and its GL context. On failure says why in one line.
    bool Open(const WindowOptions& options, std::string* error);
    bool isOpen() const { return window_ != nullptr; }

    // One turn: window events; unless paused, one engine frame; drawing; swap. False once the
    // application has quit (the window closed, or game code asked).
    bool RunFrame();
    // Turns until quit or `seconds` of game time have passed since the call (negative: until quit).
    void Run(float seconds = -1);

    bool paused() const { return !focused_ || minimised_; }
    const FrameStats& stats() const { return drawer_->stats(); }
    bool overlayShown() const { return drawer_ && drawer_->overlayShown(); }
    void SetOverlayShown(bool on) { drawer_->SetOverlayShown(on); }
    int width() const { return fbWidth_; }
    int height() const { return fbHeight_; }
    std::string glDescription() const;
    bool isGles() const { return gles_; }

    // Draws the current state again (no engine step) and reads it back: RGBA rows from the top.
    std::vector<uint8_t> ReadPixels();
    // The last ReadPixels' colour at (x, y) from the top-left corner, 0..255 each.
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
    };
    static Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y);
    // Writes the current picture as a PNG; false (logged) when it cannot be written.
    bool SaveScreenshot(const std::string& path);

    // Real window events pushed into SDL's queue, handled on the next turn exactly as if the system
    // had sent them (for tests and scripted runs).
    void PushClick(Vector2 screen);          // screen pixels, origin lower-left
    void PushTouch(Vector2 screen);          // a finger's tap
    void PushFocus(bool gained);
    void PushMinimised(bool minimised);
    void PushResize(int width, int height);
    void PushClose();
    void PushKey(int keyCode);                // an engine KeyCode value, down then up

private:
    void HandleEvent(const SDL_Event& e);
    void Draw();
    void ApplySize();
    void SetPaused(bool before);
    Vector2 ToScreen(float windowX, float windowY) const;

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool ownsVideo_ = false;
    int fbWidth_ = 0, fbHeight_ = 0, winWidth_ = 0, winHeight_ = 0;
    bool focused_ = true, minimised_ = false, vsyncOn_ = false;
    int64_t touchFinger_ = -1;
    uint64_t lastTicks_ = 0;
    double frameBudget_ = 1.0 / 60.0;
    std::unique_ptr<gl::FrameDrawer> drawer_;
};

}  // namespace corvane::platform::sdl
