/*
 * Accepts HTTP/1 connections on several ports, plain or under TLS, and turns requests into handler
 * calls. A connection passes from the accept loop through the per-address cap into a session,
 * which reads head and body, tries the quick handler on the I/O thread, and otherwise sends the
 * request to a worker pool. The worker posts its reply back to the connection's own executor,
 * where it is written before the next request is read. Sessions stay alive through the callbacks
 * they leave pending. Shutdown relies on a shared count of requests in progress and a stop flag
 * that is never cleared.
 */
#include "server/HttpService.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>

namespace corvane::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Open connections per client address. A ticket is held by a connection for its whole life.
class AddressCounter : public std::enable_shared_from_this<AddressCounter> {
public:
    explicit AddressCounter(int cap) : cap_(cap) {}
    // Gives its slot back in the destructor, so a slot is returned exactly once however the
    // connection ends. It holds the counter by shared_ptr, which keeps the counter alive for that
    // last call.
    struct Ticket {
        std::shared_ptr<AddressCounter> owner;
        std::string address;
        ~Ticket() { owner->Release(address); }
    };
    // Null means the address is at its cap. With a cap of 2, the first two calls raise the count
    // to 1 and 2, and a third finds 2 >= 2 and is refused until a ticket is dropped.
    std::shared_ptr<Ticket> Take(const std::string& address) {
        std::lock_guard<std::mutex> lock(mu_);
        int& n = open_[address];
        if (n >= cap_) return nullptr;
        ++n;
        // Built in place on the heap: a temporary Ticket that was copied from would run its
        // destructor and release the slot too early.
        return std::shared_ptr<Ticket>(new Ticket{shared_from_this(), address});
    }

private:
    void Release(const std::string& address) {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = open_.find(address);
        // Dropping the entry at zero keeps the map from growing with each address that ever
        // connected.
        if (it != open_.end() && --it->second <= 0) open_.erase(it);
    }
    std::mutex mu_;
    std::map<std::string, int> open_;
    int cap_;
};

// A path fit for a log line: printable ASCII only, bounded.
std::string LoggablePath(std::string_view path) {
    std::string out;
    // A space becomes '?' too, so a request cannot add fields or lines to the log. Bytes from 0x80
    // up fail one of the two comparisons whether char is signed or not.
    for (char c : path.substr(0, 160)) out.push_back(c > 0x20 && c < 0x7f ? c : '?');
    if (path.size() > 160) out += "...";
    return out;
}

// The message goes in without JSON escaping, so pass only fixed text free of quotes, backslashes
// and control characters. (413, "request too large") gives {"errcode":413,"errmsg":"request too
// large"}.
std::string ErrorJson(int status, const char* message) {
    return std::string("{\"errcode\":") + std::to_string(status) + ",\"errmsg\":\"" + message + "\"}";
}

}  // namespace

class HttpService::Impl {
public:
    Impl(std::string host, std::vector<Port> ports, HttpLimits limits, std::string tlsCert, std::string tlsKey,
         int ioThreads, int workers, RequestLogLevel log)
        : host_(std::move(host)),
          ports_(std::move(ports)),
          limits_(limits),
          tlsCert_(std::move(tlsCert)),
          tlsKey_(std::move(tlsKey)),
          ioThreadCount_(ioThreads > 0 ? ioThreads : 1),
          log_(log),
          counter_(std::make_shared<AddressCounter>(limits.connectionsPerAddress)),
          ioc_(ioThreadCount_),
          workers_(size_t(workers > 0 ? workers : 1)) {}

    void Start();
    void Stop(double graceSeconds);
    // Gives 0 until Start has bound port i, and for an index out of range. When port 0 was
    // configured, this is the way to learn which port the system chose.
    int BoundPort(size_t i) const { return i < bound_.size() ? bound_[i] : 0; }

    // A 404 is printed at the All and Refusals levels but not at Errors, which starts at 500.
    void LogRequest(size_t port, const std::string& method, const std::string& path, int status, Clock::time_point t0) {
        const bool show = log_ == RequestLogLevel::All || (log_ == RequestLogLevel::Refusals && status >= 400) ||
                          (log_ == RequestLogLevel::Errors && status >= 500);
        if (!show) return;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::fprintf(stderr, "corvane-server: %s %s %s %d %.1f ms\n", ports_[port].name.c_str(),
                     LoggablePath(method).c_str(), LoggablePath(path).c_str(), status, ms);
    }

    const HttpLimits& limits() const { return limits_; }
    bool stopping() const { return stopping_.load(); }
    net::thread_pool& workers() { return workers_; }
    const Handler& handler(size_t port) const { return ports_[port].handler; }
    const QuickHandler& quick(size_t port) const { return ports_[port].quick; }

    // Requests between a complete head and a written reply.
    std::atomic<int> inFlight{0};

private:
    void Accept(size_t i);
    template <class Stream>
    void Launch(size_t port, tcp::socket socket, std::shared_ptr<AddressCounter::Ticket> ticket, std::string remote);

    std::string host_;
    std::vector<Port> ports_;
    HttpLimits limits_;
    std::string tlsCert_, tlsKey_;
    int ioThreadCount_;
    RequestLogLevel log_;
    std::shared_ptr<AddressCounter> counter_;
    std::optional<ssl::context> tls_;  // outlives every connection (declared before the I/O context)
    net::io_context ioc_;
    net::thread_pool workers_;
    // Entry i of acceptors_, backoff_ and bound_ belongs to ports_[i]. Start fills them before the
    // I/O threads exist and they are not resized afterwards, so those threads index them without a
    // lock.
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors_;
    std::vector<std::unique_ptr<net::steady_timer>> backoff_;
    std::vector<int> bound_;
    std::vector<std::thread> threads_;
    // Keeps the I/O threads running while a handler is out on the worker pool and nothing else waits.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> busy_;
    std::atomic<bool> stopping_{false};
    bool started_ = false;
};

namespace {

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One client connection: reads requests one after another under deadlines, hands each to the worker
// pool and writes its reply back.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(HttpService::Impl& svc, size_t port, Stream stream, std::shared_ptr<void> ticket, std::string remote)
        : svc_(svc), port_(port), stream_(std::move(stream)), ticket_(std::move(ticket)), remote_(std::move(remote)) {}
    // Covers connections that die between the head and the reply, such as a body that never
    // finishes. Without it inFlight would stay raised and Stop would wait out its whole grace
    // period.
    ~Session() { EndRequest(); }

    // The handshake gets the same time allowance as a request head. When it fails no new operation
    // is started, so the last reference to the session goes, which closes the socket and returns
    // the ticket.
    void Run() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            Tcp().expires_after(std::chrono::seconds(svc_.limits().headerSeconds));
            stream_.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (!ec) self->Read();
            });
        } else {
            Read();
        }
    }

private:
    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(stream_); }

    void Read() {
        if (svc_.stopping()) return Close();
        // A parser handles a single message, so each request gets a new one, and the limits have
        // to be set again with it.
        parser_.emplace();
        parser_->header_limit(std::uint32_t(svc_.limits().header));
        parser_->body_limit(svc_.limits().body);
        // One deadline spans the whole head: bytes trickling in do not extend it. It also bounds
        // how long a kept-alive connection may sit idle between requests.
        Tcp().expires_after(std::chrono::seconds(svc_.limits().headerSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
    }

    // May run twice for one request, once from OnHeader and again from Refuse. counted_ makes sure
    // inFlight rises only once, matching the single decrement in EndRequest.
    void BeginRequest() {
        if (!counted_) {
            counted_ = true;
            ++svc_.inFlight;
        }
        t0_ = Clock::now();
    }
    void EndRequest() {
        if (counted_) {
            counted_ = false;
            --svc_.inFlight;
        }
    }

    void OnHeader(beast::error_code ec) {
        // Errors that still leave a client to talk to get a reply. method_ and path_ are empty at
        // this point, so the log line shows "-" for the method.
        if (ec == http::error::body_limit) return Refuse(413, "request too large");
        if (ec == http::error::header_limit) return Refuse(431, "request head too large");
        if (ec == http::error::bad_method || ec == http::error::bad_target || ec == http::error::bad_version ||
            ec == http::error::bad_field || ec == http::error::bad_value || ec == http::error::bad_content_length ||
            ec == http::error::bad_transfer_encoding || ec == http::error::bad_line_ending)
            return Refuse(400, "malformed request");
        if (ec) return;  // closed, timed out or broken: the connection ends here
        BeginRequest();
        auto& req = parser_->get();
        // Method and path are copied because the log line is written after the reply, when the
        // parser they came from is gone.
        method_ = std::string(req.method_string());
        const std::string_view target = req.target();
        path_ = std::string(target.substr(0, target.find('?')));
        // Checked before any "100 Continue", so a waiting client is refused without sending its
        // body. A chunked body declares no length; it passes here and meets the parser's body
        // limit in OnBody instead.
        if (const auto declared = parser_->content_length(); declared && *declared > svc_.limits().body)
            return Refuse(413, "request too large");
        if (beast::iequals(req[http::field::expect], "100-continue")) {
            // The write refers to the response without copying it, so the callback holds cont
            // until the write is done. The body is read only after that, as the client may be
            // holding it back until this line arrives.
            auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, req.version());
            Tcp().expires_after(std::chrono::seconds(svc_.limits().writeSeconds));
            http::async_write(stream_, *cont, [self = this->shared_from_this(), cont](beast::error_code e, size_t) {
                if (!e) self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        Tcp().expires_after(std::chrono::seconds(svc_.limits().bodySeconds));
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
    }

    void OnBody(beast::error_code ec) {
        if (ec == http::error::body_limit) return Refuse(413, "request too large");
        if (ec) return;
        auto& req = parser_->get();
        // Everything needed later is taken out of the request before parser_.reset(), since the
        // target and header fields are views into the parser's memory. For "/a?b=1" the path is
        // "/a" and the query "b=1"; without a '?' the query stays empty.
        keepAlive_ = req.keep_alive();
        auto view = std::make_shared<HttpRequestView>();
        view->method = method_;
        const std::string_view target = req.target();
        const size_t q = target.find('?');
        view->path = path_;
        if (q != std::string_view::npos) view->query = std::string(target.substr(q + 1));
        view->body = std::move(req.body());
        view->contentType = std::string(req[http::field::content_type]);
        view->origin = std::string(req[http::field::origin]);
        view->ifNoneMatch = std::string(req[http::field::if_none_match]);
        view->acceptEncoding = std::string(req[http::field::accept_encoding]);
        view->remote = remote_;
        version_ = req.version();
        parser_.reset();
        // Runs on an I/O thread that other connections share, so a quick handler must not block.
        // Returning nullopt or throwing a std::exception passes the request on to the full
        // handler.
        if (const auto& quick = svc_.quick(port_)) {
            std::optional<HttpReply> now;
            try {
                now = quick(*view);
            } catch (const std::exception&) {
                // The full handler says what is wrong.
            }
            if (now) return Write(std::move(*now));
        }
        Tcp().expires_never();  // the handler's time is the server's, not the client's
        // No socket operation is pending while the handler works, so the captured self is what
        // keeps the session alive.
        net::post(svc_.workers(), [self = this->shared_from_this(), view] {
            HttpReply reply;
            try {
                reply = self->svc_.handler(self->port_)(*view);
            } catch (const std::exception& e) {
                // The exception text goes to stderr only; the client gets a fixed message.
                std::fprintf(stderr, "corvane-server: %s %s failed: %s\n", LoggablePath(view->method).c_str(),
                             LoggablePath(view->path).c_str(), e.what());
                reply = HttpReply{500, ErrorJson(500, "internal error")};
            }
            // The stream may be used only from its own executor, so the worker hands the reply
            // back instead of writing it.
            net::post(self->stream_.get_executor(),
                      [self, r = std::make_shared<HttpReply>(std::move(reply))]() mutable { self->Write(std::move(*r)); });
        });
    }

    // Ends the connection after the reply: part of the refused body may still be on its way and
    // would otherwise be parsed as the next request. If the head failed before its version was
    // read, the version is 0 and 11 (HTTP/1.1) is used.
    void Refuse(int status, const char* message) {
        BeginRequest();
        keepAlive_ = false;
        if (parser_) version_ = parser_->get().version() ? parser_->get().version() : 11;
        parser_.reset();
        Write(HttpReply{status, ErrorJson(status, message)});
    }

    void Write(HttpReply reply) {
        auto res = std::make_shared<http::response<http::string_body>>(http::status(unsigned(reply.status)),
                                                                        version_ ? version_ : 11);
        res->set(http::field::content_type, reply.contentType);
        // insert keeps repeated names as separate header lines, where set would leave just the
        // last one.
        for (auto& [name, value] : reply.headers) res->insert(name, value);
        res->body() = std::move(reply.body);
        // Once Stop has begun, replies announce that the connection will close, so clients do not
        // reuse it.
        res->keep_alive(keepAlive_ && !svc_.stopping());
        // Derives Content-Length from the body, so it must come after the body is in place.
        res->prepare_payload();
        status_ = reply.status;
        Tcp().expires_after(std::chrono::seconds(svc_.limits().writeSeconds));
        http::async_write(stream_, *res, [self = this->shared_from_this(), res](beast::error_code ec, size_t) {
            self->svc_.LogRequest(self->port_, self->method_.empty() ? "-" : self->method_, self->path_, self->status_,
                                  self->t0_);
            self->EndRequest();
            if (ec) return;
            // Asks the response that was sent rather than keepAlive_, because the stop flag may
            // have turned keep-alive off for this reply.
            if (!res->keep_alive()) return self->Close();
            self->method_.clear();
            self->path_.clear();
            self->Read();
        });
    }

    void Close() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            Tcp().expires_after(std::chrono::seconds(2));
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            beast::error_code ignored;
            // Closes only the sending side: the client sees the end of the reply while its
            // remaining bytes can still be received.
            Tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
            // Read what the client still sends (the rest of a refused body) for a moment, so that it
            // sees our reply instead of a reset connection.
            Tcp().expires_after(std::chrono::seconds(2));
            Drain();
        }
    }

    void Drain() {
        drained_ = 0;
        DrainMore();
    }
    void DrainMore() {
        Tcp().async_read_some(net::buffer(discard_), [self = this->shared_from_this()](beast::error_code ec, size_t n) {
            self->drained_ += n;
            // Ends at 8 MiB (8388608 bytes, at least 512 full reads of 16384) or at the two-second
            // deadline set in Close, whichever comes first. The deadline is not renewed per read.
            // When no further read is started the session is released and the socket closes.
            if (!ec && self->drained_ < (8u << 20)) self->DrainMore();
        });
    }

    HttpService::Impl& svc_;
    size_t port_;
    Stream stream_;
    // Never read, only held: its release with the session frees the address's slot.
    // shared_ptr<void> still runs the Ticket destructor.
    std::shared_ptr<void> ticket_;
    std::string remote_;
    // Kept across requests, because a read may already have picked up the start of the next one.
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string method_, path_;
    unsigned version_ = 11;
    bool keepAlive_ = false;
    bool counted_ = false;
    int status_ = 0;
    Clock::time_point t0_ = Clock::now();
    std::array<char, 16384> discard_{};
    size_t drained_ = 0;
};

}  // namespace

// The session must be owned by a shared_ptr before Run, which calls shared_from_this. Once Run
// returns, only the pending callbacks own it.
template <class Stream>
void HttpService::Impl::Launch(size_t port, tcp::socket socket, std::shared_ptr<AddressCounter::Ticket> ticket,
                               std::string remote) {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        std::make_shared<Session<TlsStream>>(*this, port, TlsStream(std::move(socket), *tls_), std::move(ticket),
                                             std::move(remote))
            ->Run();
    } else {
        std::make_shared<Session<beast::tcp_stream>>(*this, port, beast::tcp_stream(std::move(socket)),
                                                     std::move(ticket), std::move(remote))
            ->Run();
    }
}

// Keeps one accept pending per port and re-arms itself after each connection, refused or not. Once
// stopping_ is set it returns without re-arming, which ends the loop.
void HttpService::Impl::Accept(size_t i) {
    // Each socket gets its own strand, so the callbacks of one connection never overlap even with
    // several I/O threads, and Session needs no mutex.
    acceptors_[i]->async_accept(net::make_strand(ioc_), [this, i](beast::error_code ec, tcp::socket socket) {
        if (stopping_) return;
        if (ec) {
            // Out of descriptors and the like: wait a moment instead of spinning.
            backoff_[i]->expires_after(std::chrono::milliseconds(50));
            backoff_[i]->async_wait([this, i](beast::error_code e) {
                if (!e && !stopping_) Accept(i);
            });
            return;
        }
        beast::error_code e;
        // Fails when the client has already gone; that socket is dropped and accepting goes on.
        // The address is taken without the port, so all connections from one host count together.
        const auto peer = socket.remote_endpoint(e);
        if (!e) {
            std::string remote = peer.address().to_string();
            if (auto ticket = counter_->Take(remote)) {
                socket.set_option(tcp::no_delay(true), e);
                if (tls_)
                    Launch<TlsStream>(i, std::move(socket), std::move(ticket), std::move(remote));
                else
                    Launch<beast::tcp_stream>(i, std::move(socket), std::move(ticket), std::move(remote));
            }
            // Over the cap: the socket closes as it goes out of scope.
        }
        Accept(i);
    });
}

// Works once per object: started_ stays set after a failure or a Stop, and a further call throws.
// All ports are bound before the first Accept, so a port that is taken stops the start before any
// request is served.
void HttpService::Impl::Start() {
    if (started_) throw std::runtime_error("the HTTP service is already started");
    started_ = true;
    if (!tlsCert_.empty()) {
        tls_.emplace(ssl::context::tls_server);
        tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                          ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        beast::error_code ec;
        tls_->use_certificate_chain_file(tlsCert_, ec);
        // Loaded after the certificate, so that OpenSSL can reject a key that does not belong to
        // it.
        if (!ec) tls_->use_private_key_file(tlsKey_, ssl::context::pem, ec);
        if (ec) throw std::runtime_error("cannot load the TLS certificate or key: " + ec.message());
    }
    beast::error_code ec;
    // make_address parses numeric addresses and looks up no names, which is why "localhost" is
    // translated by hand.
    const auto address = net::ip::make_address(host_ == "localhost" ? "127.0.0.1" : host_, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host_ + ": not an IP address");
    for (size_t i = 0; i < ports_.size(); ++i) {
        auto acceptor = std::make_unique<tcp::acceptor>(ioc_);
        const tcp::endpoint ep(address, net::ip::port_type(ports_[i].port));
        acceptor->open(ep.protocol(), ec);
        // Has to precede bind. It allows a restart while connections of the previous run still
        // linger in the system. Each later step is skipped after a failure, so ec keeps the first
        // error for the message.
        if (!ec) acceptor->set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) acceptor->bind(ep, ec);
        if (!ec) acceptor->listen(net::socket_base::max_listen_connections, ec);
        if (ec)
            throw std::runtime_error("cannot listen on " + host_ + ":" + std::to_string(ports_[i].port) + " for the " +
                                     ports_[i].name + " service: " + ec.message());
        bound_.push_back(acceptor->local_endpoint().port());
        acceptors_.push_back(std::move(acceptor));
        backoff_.push_back(std::make_unique<net::steady_timer>(ioc_));
    }
    busy_.emplace(ioc_.get_executor());
    for (size_t i = 0; i < acceptors_.size(); ++i) Accept(i);
    for (int t = 0; t < ioThreadCount_; ++t) threads_.emplace_back([this] { ioc_.run(); });
}

// Waits up to graceSeconds for counted requests; idle connections are not waited for. Call it from
// neither an I/O thread nor a handler, since it joins both kinds of thread. A second call returns
// at once, even if the first is still working.
void HttpService::Impl::Stop(double graceSeconds) {
    if (!started_ || stopping_.exchange(true)) return;
    net::post(ioc_, [this] {
        for (auto& a : acceptors_) {
            beast::error_code ignored;
            a->close(ignored);
        }
        for (auto& t : backoff_) t->cancel();
    });
    const auto until = Clock::now() + std::chrono::duration<double>(graceSeconds);
    while (inFlight.load() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    busy_.reset();
    // Abandons whatever I/O is still pending. Handlers still on the pool are waited for below
    // without a time limit, but their replies are no longer written.
    ioc_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    workers_.join();
}

HttpService::HttpService(std::string host, std::vector<Port> ports, HttpLimits limits, std::string tlsCert,
                         std::string tlsKey, int ioThreads, int workers, RequestLogLevel log)
    : impl_(std::make_unique<Impl>(std::move(host), std::move(ports), limits, std::move(tlsCert), std::move(tlsKey),
                                   ioThreads, workers, log)) {}

// Allows no grace period, so call Stop with one first if requests should finish; this call then
// does nothing.
HttpService::~HttpService() { Stop(0); }

void HttpService::Start() { impl_->Start(); }
void HttpService::Stop(double graceSeconds) { impl_->Stop(graceSeconds); }
int HttpService::BoundPort(size_t i) const { return impl_->BoundPort(i); }

}  // namespace corvane::server
