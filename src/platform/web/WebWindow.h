// The game in a browser page: a canvas with a WebGL 2 context (the browser's GL ES 3.0), the frame loop
// on the page's animation frames, and the routing of page events:
//   touches         -> the engine's primary pointer follows the first finger down until it lifts (later
//                      fingers are ignored), in drawing-buffer pixels, origin lower-left, y up
//   mouse           -> the same pointer (left button)
//   keys            -> Input (F3 also toggles the overlay of frames per second, draw calls, objects)
//   canvas resized  -> the drawing buffer follows the canvas's size on the page times the pixel ratio,
//                      and the event system's screen size with it
//   page hidden     -> game time stops (no frames, no fixed steps, sound held) until it shows again
// The page may ask "fixed_step" with a number of seconds: from then on every frame advances the clock
// by that much (0: the real time again), so a measurement covers the same game time at any frame rate.
// Each turn draws the scene, world-space canvases, then the screen canvases (gl::FrameDrawer).
//
//   WebWindow window(engine);
//   if (!window.Open({}, &why)) ...;
//   window.RunForever();   // returns at once; the page's frames go on calling RunFrame
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/gl/FrameDrawer.h"

namespace corvane::platform {
class Engine;
}

namespace corvane::platform::web {

struct CanvasOptions {
    std::string canvas = "#canvas";  // the page's canvas element (a CSS selector)
    float fixedFrameTime = 0;        // > 0: every frame advances the clock by this much
    int glyphAtlasSize = 2048;
};

class WebWindow {
public:
    explicit WebWindow(Engine& engine);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Makes the WebGL 2 context and the renderers; false with the reason when the page offers none.
    bool Open(const CanvasOptions& options, std::string* error);
    bool isOpen() const { return context_ != 0; }

    // One turn: unless the page is hidden, one engine frame and its drawing. False once the
    // application has quit.
    bool RunFrame();
    // Hands the turns to the page's animation frames (the call returns; the page keeps running).
    // `beforeFrame` runs first in every turn (what the program waits on before the game starts).
    void RunForever(std::function<void()> beforeFrame = {});

    bool paused() const { return hidden_; }
    void SetFixedFrameTime(float seconds) { options_.fixedFrameTime = seconds; }
    const gl::FrameStats& stats() const { return drawer_->stats(); }
    int width() const { return fbWidth_; }
    int height() const { return fbHeight_; }
    std::string glDescription() const;
    // RGBA rows from the top, of the current state drawn again.
    std::vector<uint8_t> ReadPixels();

    // Runs on every pointer release: a player's gesture, the only moment a page may start its sound.
    void SetOnGesture(std::function<void()> f) { onGesture_ = std::move(f); }

    // The page's events arrive here (and tests may call them directly). Positions are CSS pixels from
    // the canvas's top-left corner.
    void OnPointer(int phase, long finger, float cssX, float cssY);  // phase: 0 down, 1 move, 2 up
    void OnKey(bool down, const std::string& code);
    void OnHidden(bool hidden);
    void ApplySize();

    static constexpr long kMouse = -2;  // the finger id a mouse's events carry

private:
    Vector2 ToScreen(float cssX, float cssY) const;

    Engine& engine_;
    CanvasOptions options_;
    intptr_t context_ = 0;
    int fbWidth_ = 0, fbHeight_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    bool hidden_ = false;
    long finger_ = -1;  // the finger (or kMouse) that holds the pointer, -1 for none
    double lastMs_ = 0;
    std::function<void()> onGesture_;
    std::function<void()> beforeFrame_;
    std::unique_ptr<gl::FrameDrawer> drawer_;
};

}  // namespace corvane::platform::web
