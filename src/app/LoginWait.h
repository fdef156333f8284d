// The allowance of a headless driver for getting through the login: simulated time is charged only for
// frames with no request to the game server in flight; while one is, the frame waits on the sockets
// first (the network takes real time, frames do not), bounded in real time by the allowance plus the
// HTTP timeout. So a slow or silent server delays the run but never spends its simulated allowance.
#pragma once
#include <chrono>

namespace corvane {

class LoginWait {
public:
    explicit LoginWait(double maxSeconds);

    // Before each frame of `frameSeconds`: false once the allowance is spent (then do not step).
    bool BeforeFrame(double frameSeconds);
    // Simulated seconds charged so far.
    double simulatedSeconds() const { return maxSeconds_ - simLeft_; }

private:
    double maxSeconds_;
    double simLeft_;
    std::chrono::steady_clock::time_point realEnd_;
};

}  // namespace corvane
