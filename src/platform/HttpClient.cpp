#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/Application.h"
#include "platform/Texture.h"

namespace corvane::platform {

namespace {

void GlobalInit() {
    // libcurl's process-wide set-up must happen once, before any handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* M(void* p) { return static_cast<CURLM*>(p); }

}  // namespace

// --- one transfer -------------------------------------------------------------------------------------------

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    HttpRequestRef request;
    std::string postBody;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    size_t maxReplyBytes = 0;
    double timeoutSeconds = 0;
    bool overCap = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t OnBody(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * n;
        std::string& body = t->request->body_;
        if (bytes > t->maxReplyBytes - std::min(body.size(), t->maxReplyBytes)) {
            // Stop before holding more: a small compressed reply may inflate without bound.
            t->overCap = true;
            return 0;  // curl ends the transfer with a write error
        }
        body.append(data, bytes);
        return bytes;
    }
    static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * n);
        if (line.substr(0, 5) == "HTTP/") {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
            t->request->statusLine_.assign(line);
            t->request->body_.clear();  // a redirect's or "100 Continue"'s body is not the reply
        }
        return size * n;
    }
};

// --- client ----------------------------------------------------------------------------------------------------

HttpClient::HttpClient() : engine_(Engine::Current()) {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Whoever still holds a request sees it end instead of hanging forever.
    while (!transfers_.empty()) Abort(*transfers_.back()->request, "Request aborted: the engine shut down");
    if (multi_) curl_multi_cleanup(M(multi_));
}

HttpClient& HttpClient::Instance() { return Engine::Get().System<HttpClient>(); }

double HttpClient::timeoutSeconds() const {
    if (timeoutSeconds_ > 0) return timeoutSeconds_;
    if (Application* app = engine_ ? engine_->GetSystem<Application>() : nullptr) {
        if (auto s = app->FindSetting(kTimeoutSetting)) {
            char* end = nullptr;
            const double v = std::strtod(s->c_str(), &end);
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
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    if (e) {
        const long timeoutMs = std::max(1L, long(timeoutSeconds() * 1000.0));
        t->maxReplyBytes = maxReplyBytes();
        t->timeoutSeconds = double(timeoutMs) / 1000.0;
        // A reply that announces more than the cap is refused before its body comes.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->maxReplyBytes));
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Corvane/1.0");
        if (const std::string ca = caFile(); !ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
        if (kind == HttpRequest::Kind::Post) {
            t->postBody = form ? form->Encode() : std::string();
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->postBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
        }
    }
    const bool added = e && multi_ && curl_multi_add_handle(M(multi_), e) == CURLM_OK;
    if (!added) {
        // Still reported in a later frame, like every other outcome.
        std::snprintf(t->errorBuffer, sizeof t->errorBuffer, "%s", "Request could not be started");
        if (t->easy) curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    transfers_.push_back(std::move(t));
    return req;
}

void HttpClient::Remove(Transfer* t) {
    if (t->easy && multi_) curl_multi_remove_handle(M(multi_), t->easy);
    t->request->client_ = nullptr;
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
    if (it != transfers_.end()) transfers_.erase(it);  // frees t
}

void HttpClient::Complete(Transfer& t, int code) {
    HttpRequest& r = *t.request;
    long status = 0;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.responseCode_ = status;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.body_.clear();
        r.body_.shrink_to_fit();
        r.Finish(HttpResult::DataProcessingError, "Reply larger than " + std::to_string(t.maxReplyBytes) +
                                                      " bytes (the setting " + kMaxReplyBytesSetting + ")");
    } else if (!t.easy || code != CURLE_OK) {
        std::string why = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(CURLcode(code));
        if (code == CURLE_OPERATION_TIMEDOUT) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", t.timeoutSeconds);
            why = std::string("Request timed out after ") + limit + " s (the whole transfer; the setting " +
                  kTimeoutSetting + "): " + why;
        }
        r.Finish(HttpResult::ConnectionError, std::move(why));
    } else if (status >= 400) {
        r.Finish(HttpResult::ProtocolError, r.statusLine_.empty() ? "HTTP " + std::to_string(status) : r.statusLine_);
    } else if (r.kind_ == HttpRequest::Kind::Texture) {
        std::string why;
        int w = 0, h = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.body_.data());
        if (r.maxTextureSide_ > 0 && Texture::ReadSize(bytes, r.body_.size(), w, h) &&
            (w > r.maxTextureSide_ || h > r.maxTextureSide_)) {
            const std::string limit = std::to_string(r.maxTextureSide_);
            r.Finish(HttpResult::DataProcessingError, "Texture refused: the image is " + std::to_string(w) + "x" +
                                                          std::to_string(h) + ", larger than " + limit + "x" + limit);
            return;
        }
        r.texture_ = decoder_ ? decoder_(r.body_, why) : Texture::Decode(r.url_, r.body_, &why);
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
    // Requests that never reached curl.
    for (size_t i = 0; i < transfers_.size();) {
        Transfer* t = transfers_[i].get();
        if (!t->easy) {
            HttpRequestRef keep = t->request;
            Complete(*t, CURLE_FAILED_INIT);
            Remove(t);
            finished.push_back(std::move(keep));
        } else {
            ++i;
        }
    }
    int running = 0;
    curl_multi_perform(M(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(M(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        HttpRequestRef keep = t->request;
        Complete(*t, int(msg->data.result));
        Remove(t);
        finished.push_back(std::move(keep));
    }
    // Callbacks last: they may start new requests.
    for (auto& r : finished)
        if (r->onComplete_) {
            auto cb = std::move(r->onComplete_);
            Engine::Guard("web request completion", [&] { cb(*r); });
        }
}

void HttpClient::WaitForActivity(int ms) {
    if (!transfers_.empty() && multi_) curl_multi_poll(M(multi_), nullptr, 0, std::max(0, ms), nullptr);
}

void HttpClient::Abort(HttpRequest& r, const std::string& why) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->request.get() == &r; });
    if (it == transfers_.end()) return;
    HttpRequestRef keep = (*it)->request;
    Remove(it->get());
    r.onComplete_ = nullptr;  // the client may be going away: no callbacks into a dying world
    r.Finish(HttpResult::ConnectionError, why);
}

}  // namespace corvane::platform
