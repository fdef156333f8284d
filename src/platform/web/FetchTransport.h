// Web requests of a browser page, through the browser's own fetch: the browser finishes them between
// frames and the next Poll reports them, so completions land in a frame as on the desktop. A page
// reaches what the browser lets it (its own origin, or one that allows it); the browser follows
// redirects, speaks TLS with its own certificate authorities (an extra CA file is the desktop's only)
// and takes compressed replies itself. The timeout covers the whole transfer. A reply past the cap is
// refused as too large once it has arrived (the browser hands over a body whole).
#pragma once
#include <vector>

#include "platform/HttpTransport.h"

namespace corvane::platform::web {

class FetchTransport : public HttpTransport {
public:
    FetchTransport() = default;
    ~FetchTransport() override;  // closes what is in flight
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    bool Start(Exchange& x) override;
    void Poll(std::vector<Exchange*>& finished) override;
    void Cancel(Exchange& x) override;
    // A page never blocks: the browser moves the transfers while the frame is not running.
    void WaitForActivity(int) override {}

    size_t inFlight() const { return flights_.size(); }

private:
    struct Flight;
    static void OnFinished(void* fetch);
    static void Close(Flight& f);
    std::vector<Flight*> flights_;  // owned
};

}  // namespace corvane::platform::web
