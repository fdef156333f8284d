/*
 * Turns each call into an exchange for the transport and turns the way it ended into the result
 * the caller sees. Send fills the exchange, starts it and files it in transfers_. Each frame Poll
 * collects what has ended, lets Complete choose the result, drops the entry through Remove, and
 * only then runs callbacks. Abort takes the same way out through Remove but skips the callback. A
 * request is in flight exactly as long as its entry is in transfers_.
 */
#include "platform/HttpClient.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Texture.h"
#if CORVANE_HAVE_CURL
#include "platform/CurlTransport.h"
#else
#include "platform/NoNetworkTransport.h"
#endif

namespace corvane::platform {

// The exchange points into the request's body and status line, so the handle kept here holds those
// buffers alive even if the caller drops its own. Entries sit behind unique_ptr so that x keeps
// its address while the vector grows or shrinks; Poll finds them by that address.
struct HttpClient::Transfer {
    HttpRequestRef request;
    HttpTransport::Exchange x;
    // True while the transport holds x; it decides whether Remove has to cancel.
    bool started = false;
};

namespace {

std::unique_ptr<HttpTransport> BuildTransport() {
#if CORVANE_HAVE_CURL
    return std::make_unique<CurlTransport>();
#else
    return std::make_unique<NoNetworkTransport>();
#endif
}

}  // namespace

HttpClient::HttpClient() : engine_(Engine::Current()), transport_(BuildTransport()) {}

// Each Abort erases its entry, so the loop ends. It runs in the destructor body because Remove
// still needs transport_ to cancel with.
HttpClient::~HttpClient() {
    // Whoever still holds a request sees it end instead of hanging forever.
    while (!transfers_.empty()) Abort(*transfers_.back()->request, "Request aborted: the engine shut down");
}

// The aborts come before the swap: a running exchange must be cancelled on the transport that
// started it.
void HttpClient::SetTransport(std::unique_ptr<HttpTransport> transport) {
    while (!transfers_.empty()) Abort(*transfers_.back()->request, "Request aborted: the transport changed");
    transport_ = transport ? std::move(transport) : BuildTransport();
}

HttpClient& HttpClient::Instance() { return Engine::Get().System<HttpClient>(); }

double HttpClient::timeoutSeconds() const {
    if (timeoutSeconds_ > 0) return timeoutSeconds_;
    if (Application* app = engine_ ? engine_->GetSystem<Application>() : nullptr) {
        if (auto s = app->FindSetting(kTimeoutSetting)) {
            char* end = nullptr;
            const double v = std::strtod(s->c_str(), &end);
            // The whole text must be a positive number: "45" is taken, while "45s", "0" and an
            // empty text fall through to the default.
            if (end != s->c_str() && *end == '\0' && v > 0) return v;
        }
    }
    return kDefaultTimeoutSeconds;
}

size_t HttpClient::maxReplyBytes() const {
    if (maxReplyBytes_ > 0) return maxReplyBytes_;
    if (Application* app = engine_ ? engine_->GetSystem<Application>() : nullptr) {
        if (auto s = app->FindSetting(kMaxReplyBytesSetting)) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(s->c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps, so "-1" would read as a huge cap without
            // the last test. The first test fails on empty text, so front() is only reached when
            // there is a character.
            if (end != s->c_str() && *end == '\0' && v > 0 && s->front() != '-') return size_t(v);
        }
    }
    return kDefaultMaxReplyBytes;
}

std::string HttpClient::caFile() const {
    Application* app = engine_ ? engine_->GetSystem<Application>() : nullptr;
    return app ? app->Setting(kCaFileSetting) : std::string();
}

HttpRequestRef HttpClient::Get(const std::string& url) { return Send(HttpRequest::Kind::Get, url, nullptr); }
HttpRequestRef HttpClient::Post(const std::string& url, const WWWForm& form) {
    return Send(HttpRequest::Kind::Post, url, &form);
}
HttpRequestRef HttpClient::GetTexture(const std::string& url, int maxSide) {
    HttpRequestRef req = Send(HttpRequest::Kind::Texture, url, nullptr);
    // Setting the limit after Send is early enough, since a request is never completed before a
    // later Poll. A negative limit becomes 0, which means none.
    req->maxTextureSide_ = maxSide > 0 ? maxSide : 0;
    return req;
}

HttpRequestRef HttpClient::Send(HttpRequest::Kind kind, const std::string& url, const WWWForm* form,
                                std::function<void(HttpRequest&)> onComplete) {
    HttpRequestRef req(new HttpRequest(kind, url));
    req->onComplete_ = std::move(onComplete);
    req->client_ = this;

    auto t = std::make_unique<Transfer>();
    t->request = req;
    HttpTransport::Exchange& x = t->x;
    x.url = url;
    x.post = kind == HttpRequest::Kind::Post;
    if (x.post) x.postBody = form ? form->Encode() : std::string();
    // Cut to whole milliseconds and at least one: 2.5 stays 2.5, while 0.0004 becomes 0.001
    // instead of a zero timeout. The limits are copied into the exchange, so later setter calls
    // leave this request alone.
    x.timeoutSeconds = double(std::max(1L, long(timeoutSeconds() * 1000.0))) / 1000.0;
    x.maxReplyBytes = maxReplyBytes();
    x.caFile = caFile();
    x.body = &req->body_;
    x.statusLine = &req->statusLine_;
    // A request that cannot start is still reported in a later frame, like every other outcome.
    t->started = transport_->Start(x);
    if (!t->started && x.error.empty()) x.error = "Request could not be started";
    transfers_.push_back(std::move(t));
    return req;
}

// Cancel comes before the erase, which frees the exchange the transport is still using. The erase
// also drops the entry's hold on the request, so callers that go on using it keep a handle of
// their own.
void HttpClient::Remove(Transfer* t) {
    if (t->started) transport_->Cancel(t->x);
    t->request->client_ = nullptr;
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
    if (it != transfers_.end()) transfers_.erase(it);  // frees t
}

void HttpClient::Complete(Transfer& t) {
    HttpRequest& r = *t.request;
    const HttpTransport::Exchange& x = t.x;
    using End = HttpTransport::Exchange::End;
    r.responseCode_ = x.status;
    // Tested before the general failure branch, which would also match TooLarge and report it as a
    // connection error. The partial body is dropped.
    if (x.end == End::TooLarge) {
        r.body_.clear();
        r.body_.shrink_to_fit();
        r.Finish(HttpResult::DataProcessingError, "Reply larger than " + std::to_string(x.maxReplyBytes) +
                                                      " bytes (the setting " + kMaxReplyBytesSetting + ")");
    } else if (!t.started || x.end != End::Replied) {
        std::string why = x.error;
        if (x.end == End::TimedOut) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", x.timeoutSeconds);
            why = std::string("Request timed out after ") + limit + " s (the whole transfer; the setting " +
                  kTimeoutSetting + "): " + why;
        }
        r.Finish(HttpResult::ConnectionError, std::move(why));
    } else if (x.status >= 400) {
        // The body is kept, so the caller can still read the server's error page through text().
        r.Finish(HttpResult::ProtocolError,
                 r.statusLine_.empty() ? "HTTP " + std::to_string(x.status) : r.statusLine_);
    } else if (r.kind_ == HttpRequest::Kind::Texture) {
        std::string why;
        int w = 0, h = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.body_.data());
        // One side over the limit is enough: with a limit of 512, an image of 600x100 is refused.
        // If no size can be read, the bytes go on to the decoder.
        if (r.maxTextureSide_ > 0 && Texture::ReadSize(bytes, r.body_.size(), w, h) &&
            (w > r.maxTextureSide_ || h > r.maxTextureSide_)) {
            const std::string limit = std::to_string(r.maxTextureSide_);
            r.Finish(HttpResult::DataProcessingError, "Texture refused: the image is " + std::to_string(w) + "x" +
                                                          std::to_string(h) + ", larger than " + limit + "x" + limit);
            return;
        }
        r.texture_ = decoder_ ? decoder_(r.body_, why) : Texture::Decode(r.url_, r.body_, &why);
        // Success below depends on an empty reason, so a null texture without one must be given
        // one.
        if (!r.texture_ && why.empty()) why = "not a readable image";
        if (why.empty()) r.Finish(HttpResult::Success, {});
        else r.Finish(HttpResult::DataProcessingError, "Texture decode failed: " + why);
    } else {
        r.Finish(HttpResult::Success, {});
    }
}

void HttpClient::Poll() {
    if (transfers_.empty()) return;
    std::vector<HttpRequestRef> finished;
    auto finish = [&](Transfer* t) {
        // Remove drops the entry's handle, perhaps the last one; this copy keeps the request alive
        // until its callback has run.
        HttpRequestRef keep = t->request;
        Complete(*t);
        t->started = false;  // the transport is done with it
        Remove(t);
        finished.push_back(std::move(keep));
    };
    // Requests that never reached the transport.
    for (size_t i = 0; i < transfers_.size();) {
        // The index stays put after a finish, because the erase moves the next entry into this
        // slot.
        if (!transfers_[i]->started) finish(transfers_[i].get());
        else ++i;
    }
    std::vector<HttpTransport::Exchange*> ended;
    transport_->Poll(ended);
    for (HttpTransport::Exchange* x : ended) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [x](const auto& t) { return &t->x == x; });
        if (it != transfers_.end()) finish(it->get());
    }
    // Callbacks last: they may start new requests.
    for (auto& r : finished)
        if (r->onComplete_) {
            // Moved out first, so the request no longer holds the callback or its captures when it
            // runs.
            auto cb = std::move(r->onComplete_);
            Engine::Guard("web request completion", [&] { cb(*r); });
        }
}

void HttpClient::WaitForActivity(int ms) {
    if (!transfers_.empty()) transport_->WaitForActivity(ms);
}

void HttpClient::Abort(HttpRequest& r, const std::string& why) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->request.get() == &r; });
    // No entry means the request has already ended, so its result stays as it is.
    if (it == transfers_.end()) return;
    // The entry may hold the last handle, and r is used after Remove has freed it.
    HttpRequestRef keep = (*it)->request;
    Remove(it->get());
    r.onComplete_ = nullptr;  // the client may be going away: no callbacks into a dying world
    r.Finish(HttpResult::ConnectionError, why);
}

}  // namespace corvane::platform
