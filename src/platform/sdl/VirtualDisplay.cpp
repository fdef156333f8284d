#include "platform/sdl/VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace corvane::platform::sdl {

VirtualDisplay& VirtualDisplay::Get() {
    static VirtualDisplay d;
    return d;
}

VirtualDisplay::VirtualDisplay() {
    if (StartXvfb()) return;
    const char* d = std::getenv("DISPLAY");
    if (d && *d) {
        available_ = true;
        return;
    }
    why_ = "no Xvfb (install xvfb) and no DISPLAY: nothing to open a window on";
}

bool VirtualDisplay::StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return false;
    }
    // Xvfb writes the display number it took once it listens (or the pipe closes when it fails).
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }
    // On a busy machine the socket may show up a moment after the number: wait for it (bounded).
    const std::string socket = "/tmp/.X11-unix/X" + number;
    for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) usleep(50 * 1000);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    available_ = true;
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace corvane::platform::sdl
