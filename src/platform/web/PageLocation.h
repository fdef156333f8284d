// Where the running page was loaded from: the scheme, host and port a page uses to reach the server
// that served it (its own origin).
#pragma once
#include <string>

namespace corvane::platform::web {

class PageLocation {
public:
    // The page's address now; an empty scheme when there is none (not a page, or a local file).
    static PageLocation Current();

    const std::string& scheme() const { return scheme_; }  // "http" or "https"
    const std::string& host() const { return host_; }
    int port() const { return port_; }  // the scheme's own when the address names none
    bool served() const { return scheme_ == "http" || scheme_ == "https"; }

private:
    std::string scheme_, host_;
    int port_ = 0;
};

}  // namespace corvane::platform::web
