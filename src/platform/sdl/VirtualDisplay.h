// A private X display for window tests and the window benchmark: an Xvfb of the process's own
// (Mesa's software GL draws there), so windows never appear on a desktop and programs running side
// by side never take each other's focus. Falls back to DISPLAY when Xvfb is not installed.
#pragma once
#include <string>
#include <sys/types.h>

namespace corvane::platform::sdl {

class VirtualDisplay {
public:
    // The process's display, started on first use and stopped at exit.
    static VirtualDisplay& Get();
    bool available() const { return available_; }
    bool isPrivate() const { return pid_ > 0; }
    const std::string& why() const { return why_; }  // when not available

private:
    VirtualDisplay();
    ~VirtualDisplay();
    bool StartXvfb();
    pid_t pid_ = -1;
    bool available_ = false;
    std::string why_;
};

}  // namespace corvane::platform::sdl
