/*
 * Hosts the engine in an SDL window with an OpenGL context. Open sets up video, window, context
 * and drawer in that order, and RunFrame then handles the waiting events, steps the engine, draws
 * and swaps. HandleEvent feeds Input with positions in framebuffer pixels counted from the bottom
 * left, whatever the window's own scale is. Losing focus or being minimised goes through
 * SetPaused, which also keeps the pause out of the next frame's time. The Push functions queue
 * made-up SDL events, which take effect in the next RunFrame by the same path as real ones.
 */
#include "platform/sdl/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "platform/Application.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"

namespace corvane::platform::sdl {

namespace {

// Letters, digits and F1 to F12 are mapped by offset, so those runs must stay unbroken in KeyCode:
// SDLK_c is two past SDLK_a and gives KeyCode::A + 2. A key not listed gives None, which
// HandleEvent does not pass to Input.
KeyCode ToKeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Goes the other way for PushKey, with the same offsets for letters, function keys and digits.
// Other codes pass through as the same number, which suits keys numbered alike in both sets.
SDL_Keycode ToSdlKey(int code) {
    const KeyCode k = KeyCode(code);
    if (k >= KeyCode::A && k <= KeyCode::Z) return SDLK_a + (code - int(KeyCode::A));
    if (k >= KeyCode::F1 && k <= KeyCode::F12) return SDLK_F1 + (code - int(KeyCode::F1));
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return SDLK_0 + (code - int(KeyCode::Alpha0));
    return SDL_Keycode(code);
}

// Asks for ES 3.0 or core 3.3. The attributes are global SDL state read when the context is
// created, so they are set first; null means the driver refused.
SDL_GLContext TryContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

GameWindow::GameWindow(Engine& engine) : engine_(engine) {}

GameWindow::~GameWindow() {
    if (context_) {
        // GL objects go while their context is still current.
        drawer_.reset();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    // The window goes after the context that draws into it, and video last, because both depend on
    // it.
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(const WindowOptions& options, std::string* error) {
    options_ = options;
    // Undoes a half-built window and leaves both pointers null, so RunFrame returns false after a
    // failed Open. Video that was already started stays up until the destructor.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    };
#if defined(__linux__) && !defined(__ANDROID__)
    // A desktop without a display server: say so plainly before SDL probes (and complains about) them.
    const char* x11 = SDL_getenv("DISPLAY");
    // An empty variable counts as unset. Naming a driver in SDL_VIDEODRIVER skips this check,
    // since that driver may need no display server.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!SDL_getenv("SDL_VIDEODRIVER") && !(x11 && *x11) && !(wayland && *wayland))
        return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as themselves
    // Nor does a mouse press make finger events, so one press reaches Input only once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL falls back to drivers that draw nowhere a player could see; those count as no display
    // unless asked for by name (SDL_VIDEODRIVER). A display server that is busy or still starting
    // (a loaded machine, a fresh session) gets a few more chances before we give up.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string drv, why;
    bool video = false;
    // Four tries with 250 ms between them, so at most 750 ms of waiting; why keeps the reason of
    // the last failure.
    for (int attempt = 0; attempt < 4 && !video; ++attempt) {
        if (attempt) SDL_Delay(250);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = std::string("no display to open a window on (") + SDL_GetError() + ")";
            continue;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        drv = driver ? driver : "";
        if ((drv == "offscreen" || drv == "dummy" || drv == "evdev") && !(asked && drv == asked)) {
            why = "no display to open a window on (only SDL's '" + drv + "' video driver is available)";
            // Undoes this try's start-up, so the next one probes the drivers afresh.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            continue;
        }
        video = true;
    }
    if (!video) return fail(why);
    ownsVideo_ = true;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // ES 3.0 first (what phones have); desktop 3.3 core where ES is not offered.
    for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
        // The comparison flips the order: normally try 0 is ES and try 1 desktop. With
        // preferDesktopGl, try 0 gives true != true, so desktop comes first and ES second.
        const bool es = (attempt == 0) != options.preferDesktopGl;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!window_) return fail(std::string("the window cannot be created (") + SDL_GetError() + ")");
        context_ = TryContext(window_, es);
        if (!context_) {
            // Each try gets a window of its own; one left without a context is not reused.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        } else {
            gles_ = es;
        }
    }
    if (!context_) return fail(std::string("no OpenGL ES 3.0 or OpenGL 3.3 context (") + SDL_GetError() + ")");
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // True only if the driver accepted the swap interval; otherwise RunFrame does the pacing
    // itself.
    vsyncOn_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    // A 60 Hz display gives about 16.7 ms per frame. A rate reported as 0 means unknown and leaves
    // the budget as it was.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) frameBudget_ = 1.0 / mode.refresh_rate;

    drawer_ = std::make_unique<gl::FrameDrawer>();
    std::string shaders;
    if (!drawer_->Open(options.glyphAtlasSize, &shaders)) {
        // The drawer must go before fail deletes the context its GL objects live in.
        drawer_.reset();
        return fail(shaders);
    }
    Debug::Log("window: " + drv + ", " + glDescription());
    ApplySize();
    // Taken last, so the time spent opening does not count towards the first frame.
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

std::string GameWindow::glDescription() const {
    if (!context_ || !drawer_) return "no GL";
    return drawer_->glDescription();
}

// The two sizes differ on high-DPI displays, and ToScreen needs both. An empty framebuffer size is
// not passed on to the event system.
void GameWindow::ApplySize() {
    SDL_GL_GetDrawableSize(window_, &fbWidth_, &fbHeight_);
    SDL_GetWindowSize(window_, &winWidth_, &winHeight_);
    if (fbWidth_ > 0 && fbHeight_ > 0) EventSystem::current().SetScreenSize({float(fbWidth_), float(fbHeight_)});
}

// Scales window units to framebuffer pixels and flips y. With an 800x600 window and a 1600x1200
// framebuffer, (100, 50) becomes (200, 1200 - 100) = (200, 1100). A size of 0 falls back to a
// scale of 1.
Vector2 GameWindow::ToScreen(float x, float y) const {
    const float sx = winWidth_ > 0 ? float(fbWidth_) / float(winWidth_) : 1;
    const float sy = winHeight_ > 0 ? float(fbHeight_) / float(winHeight_) : 1;
    return {x * sx, float(fbHeight_) - y * sy};
}

// Takes the state from before the event, not the wanted one, and does nothing when the two agree.
// The sound is touched only while engine_ is the current engine, because AudioSystem::Get is not
// tied to this window's engine.
void GameWindow::SetPaused(bool before) {
    const bool now = paused();
    if (now == before) return;
    Debug::Log(now ? "window: game time stopped (focus lost or minimised)" : "window: game time goes on");
    if (Engine::Current() == &engine_) AudioSystem::Get().backend().SetPaused(now);
    lastTicks_ = SDL_GetPerformanceCounter();  // the pause is not a long frame
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    Input& input = Input::Get();
    switch (e.type) {
        case SDL_QUIT:
            Application::Get().Quit();
            break;
        case SDL_WINDOWEVENT: {
            // Read before the flags below change, so that SetPaused can tell whether this event
            // made a difference.
            const bool before = paused();
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Application::Get().Quit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: ApplySize(); break;
                default: break;
            }
            SetPaused(before);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL derives from touches carry SDL_TOUCH_MOUSEID and are dropped,
            // as the finger cases already handle them.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PointerDown(ToScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PointerUp(ToScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(ToScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // The first finger down becomes the pointer, and others are ignored until it lifts; -1
            // means no finger is held. SDL gives finger positions as fractions of the window, so
            // 0.5 in an 800 wide window is 400 before ToScreen.
            if (touchFinger_ < 0) {
                touchFinger_ = e.tfinger.fingerId;
                input.PointerDown(ToScreen(e.tfinger.x * float(winWidth_), e.tfinger.y * float(winHeight_)));
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == touchFinger_)
                input.PointerMove(ToScreen(e.tfinger.x * float(winWidth_), e.tfinger.y * float(winHeight_)));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == touchFinger_) {
                touchFinger_ = -1;
                input.PointerUp(ToScreen(e.tfinger.x * float(winWidth_), e.tfinger.y * float(winHeight_)));
            }
            break;
        case SDL_KEYDOWN: {
            // A held key sends repeats; dropping them gives Input one KeyDown per press.
            if (e.key.repeat) break;
            const KeyCode k = ToKeyCode(e.key.keysym.sym);
            // F3 switches the drawer's overlay and is still passed on to the game below.
            if (k == KeyCode::F3) drawer_->SetOverlayShown(!drawer_->overlayShown());
            if (k != KeyCode::None) input.KeyDown(k);
            break;
        }
        case SDL_KEYUP: {
            const KeyCode k = ToKeyCode(e.key.keysym.sym);
            if (k != KeyCode::None) input.KeyUp(k);
            break;
        }
        default: break;
    }
}

// Returns false when the loop should end: no window, or a quit request. The request is checked
// again after the events and after the engine's step, since either may raise it.
bool GameWindow::RunFrame() {
    if (!window_ || engine_.quitRequested()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (engine_.quitRequested()) return false;
    if (paused()) {
        // No frames and no fixed steps: the game's state stays as it is until focus returns.
        if (options_.pace) SDL_Delay(10);
        return true;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    double dt = double(now - lastTicks_) / freq;
    lastTicks_ = now;
    if (options_.fixedFrameTime > 0) dt = options_.fixedFrameTime;
    // A long stall is cut to 0.1 s, so 2 s spent in a debugger moves the game on by 0.1 s only.
    // The limit applies to fixedFrameTime as well.
    engine_.Frame(float(std::clamp(dt, 0.0, 0.1)));
    if (engine_.quitRequested()) return false;
    Draw();
    SDL_GL_SwapWindow(window_);
    drawer_->FrameShown(double(SDL_GetPerformanceCounter()) / freq);
    if (options_.pace && !vsyncOn_) {
        // Includes the swap. With a budget of 16.7 ms and 10 ms spent, the rest is 6.7 ms, cut to
        // a sleep of 6 ms.
        const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < frameBudget_) SDL_Delay(Uint32((frameBudget_ - spent) * 1000));
    }
    return true;
}

// Measures the engine's time, not the clock on the wall, so paused stretches do not count. A
// negative value runs until quit, and 0 still runs one frame. The tolerance keeps rounding in the
// summed time from costing an extra frame.
void GameWindow::Run(float seconds) {
    const double start = engine_.time();
    while (RunFrame())
        if (seconds >= 0 && engine_.time() - start >= double(seconds) - Engine::kTimeTolerance) break;
}

void GameWindow::Draw() {
    drawer_->Draw(engine_, fbWidth_, fbHeight_);
    // Drawn second, so that it lies over the game's picture.
    drawer_->DrawOverlay(fbWidth_, fbHeight_);
}

std::vector<uint8_t> GameWindow::ReadPixels() {
    if (!window_) return {};
    // Draws again instead of reading what was last shown, because the back buffer's content is
    // undefined after a swap. The engine is not stepped.
    Draw();
    return drawer_->ReadPixels(fbWidth_, fbHeight_);
}

// Each pixel takes 4 bytes: at width 100, (3, 2) starts at (2 * 100 + 3) * 4 = 812. A negative
// coordinate makes a meaningless index, but the check returns an empty Pixel before it is used.
GameWindow::Pixel GameWindow::At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    if (x < 0 || y < 0 || i + 3 >= rgba.size()) return {};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool GameWindow::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba = ReadPixels();
    if (rgba.empty()) return false;
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture, not the framebuffer's alpha
    // The surface borrows rgba's memory instead of copying it, so rgba must outlive it; freeing
    // the surface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), fbWidth_, fbHeight_, 32, fbWidth_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Debug::LogError("screenshot '" + path + "' cannot be written: " + IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

// Reverses ToScreen, so callers give framebuffer pixels from the bottom left: with an 800x600
// window and a 1600x1200 framebuffer, (200, 1100) becomes (100, 50). The motion event comes first,
// so the pointer is in place before the press.
void GameWindow::PushClick(Vector2 screen) {
    const float sx = fbWidth_ > 0 ? float(winWidth_) / float(fbWidth_) : 1;
    const float sy = fbHeight_ > 0 ? float(winHeight_) / float(fbHeight_) : 1;
    const int x = int(screen.x * sx), y = int((float(fbHeight_) - screen.y) * sy);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x, e.motion.y = y;
    SDL_PushEvent(&e);
    // Cleared because SDL_Event is a union, and the motion's fields would show through in the
    // button's.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x, e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Finger positions are sent as fractions from the top left: (200, 1100) in a 1600x1200 framebuffer
// gives x = 0.125 and y = 100 / 1200, about 0.083. Down and up share one id, as HandleEvent
// ignores the lift of a finger it does not follow.
void GameWindow::PushTouch(Vector2 screen) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = SDL_GetWindowID(window_);
    e.tfinger.fingerId = 7;
    e.tfinger.x = fbWidth_ > 0 ? screen.x / float(fbWidth_) : 0;
    e.tfinger.y = fbHeight_ > 0 ? (float(fbHeight_) - screen.y) / float(fbHeight_) : 0;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
}

namespace {
// HandleEvent reads only the kind of event; a and b fill SDL's own fields for it.
void PushWindowEvent(SDL_Window* w, Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    SDL_PushEvent(&e);
}
}  // namespace

void GameWindow::PushFocus(bool gained) {
    PushWindowEvent(window_, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

// Changes what HandleEvent believes, not the real window, which stays as it is on screen.
void GameWindow::PushMinimised(bool minimised) {
    PushWindowEvent(window_, minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

// The window is really resized first, because ApplySize asks SDL for the sizes and does not read
// the event.
void GameWindow::PushResize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    PushWindowEvent(window_, SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
}

void GameWindow::PushClose() { PushWindowEvent(window_, SDL_WINDOWEVENT_CLOSE); }

// Takes a KeyCode number. Press and release are queued together, so one RunFrame handles both
// before it steps the engine.
void GameWindow::PushKey(int keyCode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = ToSdlKey(keyCode);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace corvane::platform::sdl
