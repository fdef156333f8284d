/*
 * Runs HTTP exchanges side by side on one libcurl multi handle, without blocking the caller. Start
 * sets up a transfer that points at the caller's Exchange, and Poll drives the transfers, during
 * which the callbacks fill in the status line and body. When a transfer ends, Poll records the
 * outcome in its Exchange, hands that back and frees the transfer. The Exchange must therefore
 * stay in place until it is returned by Poll or given to Cancel.
 */
#include "platform/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

namespace corvane::platform {

namespace {

void GlobalInit() {
    // libcurl's process-wide set-up must happen once, before any handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* M(void* p) { return static_cast<CURLM*>(p); }

}  // namespace

struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    Exchange* x = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool overCap = false;

    // The easy handle must already be off the multi handle here, so every path that deletes a
    // started transfer removes it first.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t OnBody(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * n;
        std::string& body = *t->x->body;
        const size_t cap = t->x->maxReplyBytes;
        // The room left is computed without wrapping below zero: with a cap of 100 and 90 bytes
        // held, 10 more fit and 11 end the transfer.
        if (bytes > cap - std::min(body.size(), cap)) {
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
        // A status line opens each response, so after redirects the last response's line and body
        // are the ones kept.
        if (line.substr(0, 5) == "HTTP/") {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
            t->x->statusLine->assign(line);
            t->x->body->clear();  // a redirect's or "100 Continue"'s body is not the reply
        }
        return size * n;
    }

    void End(int code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        x->status = status;
        // Stopping in OnBody reaches here as a plain write error, so the flag is tested before the
        // code to report it as TooLarge.
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            x->end = Exchange::End::TooLarge;
        } else if (code != CURLE_OK) {
            x->end = code == CURLE_OPERATION_TIMEDOUT ? Exchange::End::TimedOut : Exchange::End::Failed;
            // The buffer holds curl's detailed message for this transfer; when it is empty, the
            // generic text for the code is used.
            x->error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(CURLcode(code));
        } else {
            x->end = Exchange::End::Replied;
        }
    }
};

CurlTransport::CurlTransport() {
    GlobalInit();
    multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    for (Transfer* t : transfers_) {
        if (multi_) curl_multi_remove_handle(M(multi_), t->easy);
        delete t;
    }
    if (multi_) curl_multi_cleanup(M(multi_));
}

bool CurlTransport::Start(Exchange& x) {
    auto t = std::make_unique<Transfer>();
    t->x = &x;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    if (!e || !multi_) {
        x.error = "Request could not be started";
        return false;
    }
    // At least 1 ms, because curl reads a timeout of 0 as no limit of ours: 0.0004 s would round
    // to 0.
    const long timeoutMs = std::max(1L, std::lround(x.timeoutSeconds * 1000.0));
    // A reply that announces more than the cap is refused before its body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(x.maxReplyBytes));
    curl_easy_setopt(e, CURLOPT_URL, x.url.c_str());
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
    if (!x.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, x.caFile.c_str());
    if (x.post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(x.postBody.size()));
        // curl keeps this pointer and does not copy the data, so postBody must not change or go
        // away while the transfer runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, x.postBody.c_str());
    }
    if (curl_multi_add_handle(M(multi_), e) != CURLM_OK) {
        x.error = "Request could not be started";
        return false;
    }
    // Ownership passes to the list only once curl has accepted the handle; on the earlier returns
    // the unique_ptr frees it.
    transfers_.push_back(t.release());
    return true;
}

void CurlTransport::Poll(std::vector<Exchange*>& finished) {
    // A non-empty list also means multi_ is set, since Start refuses to add a transfer without it.
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(M(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(M(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        auto it = std::find(transfers_.begin(), transfers_.end(), t);
        if (!t || it == transfers_.end()) continue;
        // The result is read before the handle is removed below, because removal invalidates msg.
        t->End(int(msg->data.result));
        finished.push_back(t->x);
        transfers_.erase(it);
        curl_multi_remove_handle(M(multi_), t->easy);
        delete t;
    }
}

void CurlTransport::Cancel(Exchange& x) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](Transfer* t) { return t->x == &x; });
    // An exchange that has already finished or never started is left alone. A cancelled one gets
    // no outcome and is not reported by Poll.
    if (it == transfers_.end()) return;
    Transfer* t = *it;
    transfers_.erase(it);
    curl_multi_remove_handle(M(multi_), t->easy);
    delete t;
}

void CurlTransport::WaitForActivity(int ms) {
    // With no transfers this returns at once instead of sleeping for ms; a negative ms counts as
    // 0.
    if (!transfers_.empty() && multi_) curl_multi_poll(M(multi_), nullptr, 0, std::max(0, ms), nullptr);
}

}  // namespace corvane::platform
