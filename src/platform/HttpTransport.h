// How web requests leave the program. HttpClient keeps the rules every build shares (timeouts as
// settings, the reply cap, results reported in a later frame, what an outcome means); a transport only
// moves the bytes. The desktop build speaks through libcurl; a build without a network stack of its
// own gets one that ends every request with a clear error, so the game takes its offline paths.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace corvane::platform {

class HttpTransport {
public:
    // One request as the transport sees it. The client owns it and keeps it alive from Start until
    // the transport reports it finished or the client cancels it.
    struct Exchange {
        enum class End { Pending, Replied, Failed, TimedOut, TooLarge };

        std::string url;
        bool post = false;
        std::string postBody;  // application/x-www-form-urlencoded
        double timeoutSeconds = 0;  // the whole transfer
        size_t maxReplyBytes = 0;   // after decompression; past it the transfer stops (TooLarge)
        std::string caFile;         // extra certificate authorities (empty: the system's)

        // Set by the transport while the reply comes in (the body of the last reply only, not of a
        // redirect) and when it ends.
        std::string* body = nullptr;
        std::string* statusLine = nullptr;  // "HTTP/1.1 404 Not Found"
        long status = 0;                    // 0 when no reply came
        End end = End::Pending;
        std::string error;  // why, when the end is not Replied
    };

    virtual ~HttpTransport() = default;
    // Begins moving the exchange; false (with `error` set) when it cannot even start.
    virtual bool Start(Exchange& x) = 0;
    // Moves transfers along; appends those that ended (their `end` set) to `finished`.
    virtual void Poll(std::vector<Exchange*>& finished) = 0;
    // Forgets an exchange that has not been reported finished; it is not reported afterwards.
    virtual void Cancel(Exchange& x) = 0;
    // Blocks up to `ms` until a transfer in flight has activity (headless drivers and tests only).
    virtual void WaitForActivity(int ms) = 0;
};

}  // namespace corvane::platform
