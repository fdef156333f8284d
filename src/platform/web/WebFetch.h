// Web requests through the browser's own fetch. A request never completes inside the call that starts
// it: the browser finishes it between frames, and its `done` runs from the next Poll() (the frame loop's),
// so completions land in a frame as they do on the desktop. A page may only reach what the browser lets
// it (its own origin, or one that allows it); the browser follows redirects, speaks TLS and takes
// compressed replies itself. The timeout covers the whole transfer; a reply past `maxReplyBytes` is
// refused as too large with an empty body.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvane::platform::web {

class WebFetch {
public:
    struct Reply {
        long status = 0;      // 0 when no reply came
        std::string body;
        std::string error;    // empty when a reply came and fit
        bool tooLarge = false;
    };
    using Done = std::function<void(Reply&)>;

    WebFetch();
    ~WebFetch();  // aborts what is in flight (their `done` never runs)
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    // `method` "GET" or "POST"; `body` goes with a POST as `contentType`. Returns the request's id.
    uint64_t Start(const std::string& method, const std::string& url, const std::string& body,
                   const std::string& contentType, double timeoutSeconds, size_t maxReplyBytes, Done done);
    // Ends a request now; its `done` never runs. Nothing happens for one already finished.
    void Abort(uint64_t id);
    // Runs the `done` of every request the browser has finished.
    void Poll();
    size_t activeCount() const { return requests_.size(); }

private:
    struct Request;
    static void OnFinished(void* fetch);
    static void Close(Request& r);
    std::map<uint64_t, std::unique_ptr<Request>> requests_;
    uint64_t next_ = 1;
};

}  // namespace corvane::platform::web
