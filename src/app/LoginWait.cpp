/*
 * Limits a frame loop by two clocks: while a request is in flight, frames are held to a real-time
 * deadline fixed at construction; otherwise they use up a simulated budget.
 */
#include "app/LoginWait.h"

#include "platform/HttpClient.h"

namespace corvane {

namespace {
constexpr int kSocketWaitMs = 5;  // one wait on the sockets per frame while a request is in flight
}

LoginWait::LoginWait(double maxSeconds)
    : maxSeconds_(maxSeconds),
      simLeft_(maxSeconds),
      realEnd_(std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                   maxSeconds + platform::HttpClient::Instance().timeoutSeconds()))) {}

bool LoginWait::BeforeFrame(double frameSeconds) {
    platform::HttpClient& http = platform::HttpClient::Instance();
    if (http.activeCount() > 0) {
        if (std::chrono::steady_clock::now() >= realEnd_) return false;
        http.WaitForActivity(kSocketWaitMs);
        return true;
    }
    // With 1 second allowed and frames of 0.25, four calls pass and the fifth returns false.
    if (simLeft_ <= 0) return false;
    simLeft_ -= frameSeconds;
    return true;
}

}  // namespace corvane
