// Web requests over libcurl's multi interface, driven from the frame loop with no threads of our own.
// Only http and https are spoken (also across redirects); TLS peers are verified.
#pragma once
#include <vector>

#include "platform/HttpTransport.h"

namespace corvane::platform {

class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    bool Start(Exchange& x) override;
    void Poll(std::vector<Exchange*>& finished) override;
    void Cancel(Exchange& x) override;
    void WaitForActivity(int ms) override;

private:
    struct Transfer;
    void* multi_ = nullptr;  // CURLM*
    std::vector<Transfer*> transfers_;
};

}  // namespace corvane::platform
