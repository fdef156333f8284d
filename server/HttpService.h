// The server's HTTP(S) transport: listening ports served asynchronously by a few I/O threads, so an
// open connection costs a socket and a buffer, never a thread. Request handlers (which reach the
// database) run on a separate worker pool; a slow or silent client only ever waits on its own
// deadline. Every port gets a header deadline, a body deadline, a body limit answered with 413 as
// soon as the head declares more, and a cap on open connections per client address.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::server {

struct HttpRequestView {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target before '?', still percent-encoded
    std::string query;   // after '?', without it
    std::string body;
    std::string contentType;
    std::string origin;          // the Origin header, or ""
    std::string ifNoneMatch;     // the If-None-Match header, or ""
    std::string acceptEncoding;  // the Accept-Encoding header, or ""
    std::string remote;          // the client's address
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpLimits {
    size_t body = 1024 * 1024;     // larger declared or sent bodies get 413 (the game server sets its own)
    size_t header = 16 * 1024;     // request line and header fields
    int headerSeconds = 10;        // from the first byte of a request (or an idle keep-alive) to its blank line
    int bodySeconds = 30;          // for the body once the head is in
    int writeSeconds = 30;         // for the reply
    int connectionsPerAddress = 128;  // open connections one client address may hold
};

enum class RequestLogLevel { Off, Errors, Refusals, All };

class HttpService {
public:
    using Handler = std::function<HttpReply(const HttpRequestView&)>;
    // Answers what needs no database (a health check, a page already at hand) on the I/O thread
    // itself; nullopt sends the request on to `handler` on the worker pool.
    using QuickHandler = std::function<std::optional<HttpReply>(const HttpRequestView&)>;
    struct Port {
        std::string name;  // for the log ("account", "leaderboard", "web")
        int port = 0;      // 0 = any free port
        Handler handler;
        QuickHandler quick;  // may be empty
    };

    // `tlsCert` and `tlsKey`: PEM files, both or neither. `workers`: threads that run the handlers.
    HttpService(std::string host, std::vector<Port> ports, HttpLimits limits, std::string tlsCert, std::string tlsKey,
                int ioThreads, int workers, RequestLogLevel log);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Binds every port and starts serving. Throws with the reason (port taken, bad certificate).
    void Start();
    // Stops accepting, lets the requests already being answered finish (at most `graceSeconds`),
    // then closes every connection and joins the threads.
    void Stop(double graceSeconds = 10);
    // The bound port of Port `i`.
    int BoundPort(size_t i) const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane::server
