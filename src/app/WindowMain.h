// The program's window run: the engine with the shipped assets, the SDL2 window, sound through the
// mixer, the first scene, and the frame loop until the window closes. In a browser page: the page's
// canvas, sound through the page, the data folder kept by the browser, the server that served the page,
// and the page's frames (the call returns at once; the page goes on).
#pragma once
#include <cstdint>
#include <string>

namespace corvane {

struct WindowRunOptions {
    uint32_t seed = 20261223;
    std::string screenshot;  // when set: write a PNG of the window after `after` seconds and exit
    float after = 3.0f;
};

// Returns the exit status. Without a display or a GL context it says so in one line (with the hint
// to use --headless) and returns 1.
int RunWindow(const WindowRunOptions& options);

}  // namespace corvane
