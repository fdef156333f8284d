/*
 * Runs the engine inside a browser page: page events become pointer, key and visibility calls on
 * the window, and each animation frame drives one engine step followed by its drawing. Open has to
 * succeed first, since it makes the context, the drawer and the event listeners; RunForever then
 * gives the browser Turn, which calls RunFrame. ApplySize keeps the canvas's CSS size and its
 * drawing-buffer size, which drawing and pointer conversion share. RunFrame and OnHidden share the
 * last frame's time, so time spent hidden does not reach the game.
 */
#include "platform/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Application.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/gl/GlApi.h"
#include "platform/web/PageQueries.h"
#include "platform/ui/EventSystem.h"

namespace corvane::platform::web {

namespace {

// A key by its place on the keyboard (KeyboardEvent.code), so a layout or a held Shift changes nothing.
KeyCode KeyCodeOf(const std::string& code) {
    // The length check makes code[3] the whole rest of the name: "KeyC" gives A + 2. This relies
    // on the letters standing in order in KeyCode, as the digits and F keys below do.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return KeyCode(int(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (code[5] - '0'));
    // "F5" gives F1 + 4; "F13" is out of range, matches nothing in the table below and ends as
    // None.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        const int n = std::atoi(code.c_str() + 1);
        if (n >= 1 && n <= 12) return KeyCode(int(KeyCode::F1) + n - 1);
    }
    static const std::pair<const char*, KeyCode> named[] = {
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},           {"Enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},       {"Delete", KeyCode::Delete},
        {"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow}, {"ArrowRight", KeyCode::RightArrow},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ShiftLeft", KeyCode::LeftShift}, {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},     {"AltRight", KeyCode::RightAlt}};
    for (const auto& [name, key] : named)
        if (code == name) return key;
    return KeyCode::None;
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    // A cancelled touch shares phase 2 with a lifted one, so the pointer is released even when the
    // browser takes the touch away.
    const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1 : 2;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also carries fingers that did not cause this event; only the changed ones are
        // passed on.
        if (t.isChanged) w->OnPointer(phase, t.identifier, float(t.targetX), float(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or the mouse events a browser makes up from touches
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    // Presses and releases count for the left button only; moves pass whatever their button field
    // says.
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1 : 2;
    w->OnPointer(phase, WebWindow::kMouse, float(e->targetX), float(e->targetY));
    return EM_TRUE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // Auto-repeat is swallowed, otherwise holding F3 would keep flipping the overlay.
    if (e->repeat) return EM_TRUE;
    static_cast<WebWindow*>(user)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code);
    return EM_TRUE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebWindow*>(user)->OnHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnResizeEvent(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebWindow*>(user)->ApplySize();
    return EM_FALSE;
}

// The result can be dropped because RunFrame cancels the loop itself when the engine quits.
void Turn(void* user) { static_cast<WebWindow*>(user)->RunFrame(); }

// The page learns when the program's first picture is up (its own loading note goes; tests time it).
EM_JS(void, corvane_first_frame, (), {
    Module.firstFrameMs = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// Starts the page's events for `window`, or stops them all when it is null (the same list both ways).
void Listen(const char* c, WebWindow* window) {
    const bool on = window != nullptr;
    emscripten_set_touchstart_callback(c, window, EM_TRUE, on ? OnTouchEvent : nullptr);
    emscripten_set_touchmove_callback(c, window, EM_TRUE, on ? OnTouchEvent : nullptr);
    emscripten_set_touchend_callback(c, window, EM_TRUE, on ? OnTouchEvent : nullptr);
    emscripten_set_touchcancel_callback(c, window, EM_TRUE, on ? OnTouchEvent : nullptr);
    emscripten_set_mousedown_callback(c, window, EM_TRUE, on ? OnMouseEvent : nullptr);
    emscripten_set_mousemove_callback(c, window, EM_TRUE, on ? OnMouseEvent : nullptr);
    emscripten_set_mouseup_callback(c, window, EM_TRUE, on ? OnMouseEvent : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, window, EM_TRUE, on ? OnKeyEvent : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, window, EM_TRUE, on ? OnKeyEvent : nullptr);
    emscripten_set_visibilitychange_callback(window, EM_FALSE, on ? OnVisibilityEvent : nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, window, EM_FALSE, on ? OnResizeEvent : nullptr);
}

}  // namespace

WebWindow::WebWindow(Engine& engine) : engine_(engine) {}

WebWindow::~WebWindow() {
    // No context means Open never succeeded, so no listener was registered and there is nothing to
    // undo.
    if (!context_) return;
    // The listeners hold a raw pointer to this window, so they go before anything they use.
    Listen(options_.canvas.c_str(), nullptr);
    drawer_.reset();  // its GL objects go while the context is current
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

bool WebWindow::Open(const CanvasOptions& options, std::string* error) {
    options_ = options;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = EM_TRUE;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // a picture read back (tests, screenshots) is the one shown
    const char* c = options_.canvas.c_str();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(c, &attrs);
    // Zero or a negative value is a failure; the number goes into the message as the error code.
    if (ctx <= 0) {
        if (error) *error = "the page offers no WebGL 2 context on " + options_.canvas + " (" + std::to_string(ctx) + ")";
        return false;
    }
    context_ = intptr_t(ctx);
    emscripten_webgl_make_context_current(ctx);
    drawer_ = std::make_unique<gl::FrameDrawer>();
    // A drawer that fails to open is undone in reverse order, and context_ returns to 0 so that
    // isOpen() is false and the destructor does nothing.
    if (!drawer_->Open(options.glyphAtlasSize, error)) {
        drawer_.reset();
        emscripten_webgl_destroy_context(ctx);
        context_ = 0;
        return false;
    }
    // Events start only once the drawer exists, because OnKey uses it for F3.
    Listen(c, this);
    PageQueries::Get().Set("fixed_step", [this](const std::string& seconds) {
        const float s = std::strtof(seconds.c_str(), nullptr);
        // Accepts steps above 0 and up to 0.1 s: "0.02" makes every frame 20 ms, while "0.5" or
        // text that is no number gives 0, the real time. The answer reports the value now in
        // force.
        SetFixedFrameTime(s > 0 && s <= 0.1f ? s : 0);
        return "{\"fixed_step\":" + std::to_string(options_.fixedFrameTime) + "}";
    });
    EmscriptenVisibilityChangeEvent v;
    // A page can open in a background tab, where no change event would announce that it is already
    // hidden.
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = v.hidden;
    Debug::Log("window: page canvas " + options_.canvas + ", " + glDescription());
    ApplySize();
    lastMs_ = emscripten_get_now();
    return true;
}

std::string WebWindow::glDescription() const { return drawer_ ? drawer_->glDescription() : "no GL"; }

void WebWindow::ApplySize() {
    const char* c = options_.canvas.c_str();
    emscripten_get_element_css_size(c, &cssWidth_, &cssHeight_);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounds to the nearest pixel: 401 CSS pixels at ratio 1.5 are 601.5, giving 602. A collapsed
    // canvas still gets a 1 x 1 buffer.
    const int w = std::max(1, int(cssWidth_ * ratio + 0.5)), h = std::max(1, int(cssHeight_ * ratio + 0.5));
    // Setting a canvas's size clears its picture even when the size is the same, so it is touched
    // only on a real change.
    if (w != fbWidth_ || h != fbHeight_) {
        emscripten_set_canvas_element_size(c, w, h);
        fbWidth_ = w;
        fbHeight_ = h;
        EventSystem::current().SetScreenSize({float(fbWidth_), float(fbHeight_)});
    }
}

// Scales CSS pixels to buffer pixels and flips y. On a 400 x 300 canvas with an 800 x 600 buffer,
// (100, 50) becomes (200, 500). A CSS size of 0 falls back to scale 1 instead of dividing by zero.
Vector2 WebWindow::ToScreen(float x, float y) const {
    const float sx = cssWidth_ > 0 ? float(fbWidth_ / cssWidth_) : 1;
    const float sy = cssHeight_ > 0 ? float(fbHeight_ / cssHeight_) : 1;
    return {x * sx, float(fbHeight_) - y * sy};
}

void WebWindow::OnPointer(int phase, long finger, float x, float y) {
    Input& input = Input::Get();
    switch (phase) {
        case 0:
            if (finger_ != -1) return;  // a second finger while the first steers
            finger_ = finger;
            input.PointerDown(ToScreen(x, y));
            break;
        case 1:
            // Also drops mouse moves with no button held, since finger_ is then -1 and not kMouse.
            if (finger == finger_) input.PointerMove(ToScreen(x, y));
            break;
        default:
            if (finger != finger_) return;
            // The pointer is freed before the callbacks run, so the next press is accepted from
            // any finger or the mouse.
            finger_ = -1;
            input.PointerUp(ToScreen(x, y));
            if (onGesture_) onGesture_();
            break;
    }
}

void WebWindow::OnKey(bool down, const std::string& code) {
    const KeyCode k = KeyCodeOf(code);
    if (k == KeyCode::None) return;
    if (down) {
        if (k == KeyCode::F3) drawer_->SetOverlayShown(!drawer_->overlayShown());
        Input::Get().KeyDown(k);
    } else {
        Input::Get().KeyUp(k);
        // A key release counts as a gesture too, so sound can start for a player who uses only the
        // keyboard.
        if (onGesture_) onGesture_();
    }
}

void WebWindow::OnHidden(bool hidden) {
    // A repeated state would log and set the audio pause again for nothing.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    Debug::Log(hidden ? "window: game time stopped (page hidden)" : "window: game time goes on");
    // The audio system is reached through the current engine, so a window of another engine leaves
    // it alone.
    if (Engine::Current() == &engine_) AudioSystem::Get().backend().SetPaused(hidden);
    lastMs_ = emscripten_get_now();  // the time away is not a long frame
}

bool WebWindow::RunFrame() {
    if (!context_ || engine_.quitRequested()) {
        emscripten_cancel_main_loop();
        return false;
    }
    // Runs before the hidden check, so what the program waits on goes forward even while the page
    // is hidden.
    if (beforeFrame_) beforeFrame_();
    if (hidden_) return true;  // no frames and no fixed steps while nobody sees the page
    // Checked every frame as well as on resize events, because page layout can change the canvas
    // without resizing the browser window.
    ApplySize();
    const double now = emscripten_get_now();
    double dt = (now - lastMs_) / 1000.0;
    lastMs_ = now;
    if (options_.fixedFrameTime > 0) dt = options_.fixedFrameTime;
    // A 3 s stall advances the game by 0.1 s only, and a clock that steps back gives 0. The fixed
    // step passes the same limits.
    engine_.Frame(float(std::clamp(dt, 0.0, 0.1)));
    // The frame itself may ask to quit; the loop then ends without drawing that state.
    if (engine_.quitRequested()) {
        emscripten_cancel_main_loop();
        return false;
    }
    drawer_->Draw(engine_, fbWidth_, fbHeight_);
    drawer_->DrawOverlay(fbWidth_, fbHeight_);
    drawer_->FrameShown(emscripten_get_now() / 1000.0);
    if (drawer_->framesDrawn() == 1) corvane_first_frame();
    return true;
}

// Turn receives this window as a raw pointer, so the window has to outlive the loop.
void WebWindow::RunForever(std::function<void()> beforeFrame) {
    beforeFrame_ = std::move(beforeFrame);
    // 0 frames per second: the page's own animation frames. No simulated endless loop: main returns
    // and the page keeps the program alive.
    emscripten_set_main_loop_arg(Turn, this, 0, EM_FALSE);
}

// Draws again without stepping the engine, so game time does not move. Empty when there is no
// drawer.
std::vector<uint8_t> WebWindow::ReadPixels() {
    if (!drawer_) return {};
    drawer_->Draw(engine_, fbWidth_, fbHeight_);
    drawer_->DrawOverlay(fbWidth_, fbHeight_);
    return drawer_->ReadPixels(fbWidth_, fbHeight_);
}

}  // namespace corvane::platform::web
