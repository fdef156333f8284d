/*
 * Runs each Exchange as a browser fetch. Start opens a Flight for it, OnFinished writes the
 * outcome into the Exchange when the browser calls back, and Poll hands the Exchange to the caller
 * and frees the Flight. The Exchange is borrowed by pointer, so it must stay alive and in place
 * from Start until Poll reports it or Cancel drops it.
 */
#include "platform/web/FetchTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace corvane::platform::web {

struct FetchTransport::Flight {
    Exchange* x = nullptr;
    emscripten_fetch_t* fetch = nullptr;  // null once finished (or refused at its start)
    bool finished = false;
    double startMs = 0;
    std::string contentType = "application/x-www-form-urlencoded";
};

FetchTransport::~FetchTransport() {
    for (Flight* f : flights_) {
        Close(*f);
        delete f;
    }
}

void FetchTransport::Close(Flight& f) {
    if (!f.fetch) return;
    f.fetch->userData = nullptr;  // closing runs the error callback at once: it must find no flight
    emscripten_fetch_close(f.fetch);
    f.fetch = nullptr;
}

void FetchTransport::OnFinished(void* fetch) {
    auto* e = static_cast<emscripten_fetch_t*>(fetch);
    auto* f = static_cast<Flight*>(e->userData);
    if (!f) return;  // closed by us: the closing frees it
    e->userData = nullptr;
    Exchange& x = *f->x;
    x.status = e->status;
    // The browser says no more than "no reply"; one that came at the deadline is the timeout's.
    const bool late = x.timeoutSeconds > 0 && emscripten_get_now() - f->startMs >= x.timeoutSeconds * 1000 - 50;
    // With a timeout of 10 seconds, a status of 0 after 9960 ms counts as timed out, since the
    // bound is 9950 ms; after 2000 ms it is a plain failure.
    if (e->status == 0 && late) {
        x.end = Exchange::End::TimedOut;
        x.error = "no reply from " + x.url + " in time";
    } else if (e->status == 0) {
        x.end = Exchange::End::Failed;
        x.error = "no reply from " + x.url + " (refused, unreachable, not allowed to this page, or timed out)";
    } else if (x.maxReplyBytes > 0 && size_t(e->numBytes) > x.maxReplyBytes) {
        x.end = Exchange::End::TooLarge;
        x.error = "reply larger than " + std::to_string(x.maxReplyBytes) + " bytes";
    } else {
        x.end = Exchange::End::Replied;
        if (x.body) x.body->assign(e->data ? e->data : "", e->data ? size_t(e->numBytes) : 0);
        // A 404 with text gives "HTTP 404 Not Found"; an empty status text, usual over HTTP/2,
        // gives "HTTP 404" with no trailing space.
        if (x.statusLine) *x.statusLine = "HTTP " + std::to_string(e->status) + (e->statusText[0] ? " " : "") + e->statusText;
    }
    // The flight is not deleted here, because this can run inside emscripten_fetch and Start still
    // reads it afterwards; Poll frees it.
    f->finished = true;
    f->fetch = nullptr;
    emscripten_fetch_close(e);
}

bool FetchTransport::Start(Exchange& x) {
    auto* f = new Flight;
    f->x = &x;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, x.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = x.timeoutSeconds > 0 ? unsigned(x.timeoutSeconds * 1000) : 0;
    attr.userData = f;
    attr.onsuccess = [](emscripten_fetch_t* e) { OnFinished(e); };
    attr.onerror = [](emscripten_fetch_t* e) { OnFinished(e); };
    const char* headers[] = {"Content-Type", f->contentType.c_str(), nullptr};
    if (x.post) {
        attr.requestHeaders = headers;
        // The fetch does not copy the body, so postBody must stay unchanged until the request
        // ends.
        attr.requestData = x.postBody.data();
        attr.requestDataSize = x.postBody.size();
    }
    flights_.push_back(f);
    f->startMs = emscripten_get_now();
    emscripten_fetch_t* e = emscripten_fetch(&attr, x.url.c_str());
    if (!f->finished) f->fetch = e;  // one refused at once has already finished and been freed
    if (!e && !f->finished) {
        // The flight just pushed is the last one. Poll will not report this exchange, so the false
        // result is its only ending.
        flights_.pop_back();
        delete f;
        x.error = "the browser refused to start the request to " + x.url;
        return false;
    }
    return true;
}

void FetchTransport::Poll(std::vector<Exchange*>& finished) {
    for (auto it = flights_.begin(); it != flights_.end();) {
        if ((*it)->finished) {
            finished.push_back((*it)->x);
            delete *it;
            it = flights_.erase(it);
        } else {
            ++it;
        }
    }
}

// Also drops a flight that has finished but was not polled yet, so the exchange is not reported
// after this.
void FetchTransport::Cancel(Exchange& x) {
    auto it = std::find_if(flights_.begin(), flights_.end(), [&](Flight* f) { return f->x == &x; });
    if (it == flights_.end()) return;
    Close(**it);
    delete *it;
    flights_.erase(it);
}

}  // namespace corvane::platform::web
