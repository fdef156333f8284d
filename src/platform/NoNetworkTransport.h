// The transport of a build that has no way to make web requests (the browser build running under
// Node, before a page gives it the browser's own): every request ends, in a later frame, as a
// connection error saying so, and the game goes on along its offline paths.
#pragma once
#include <vector>

#include "platform/HttpTransport.h"

namespace corvane::platform {

class NoNetworkTransport : public HttpTransport {
public:
    static constexpr const char* kError = "No web requests in this build: it runs without a network";

    bool Start(Exchange& x) override {
        x.error = kError;
        return false;
    }
    void Poll(std::vector<Exchange*>&) override {}
    void Cancel(Exchange&) override {}
    void WaitForActivity(int) override {}
};

}  // namespace corvane::platform
