/*
 * Runs browser fetches and gives each result to a Done function. Start returns an id and keeps the
 * Request in requests_, OnFinished stores the Reply when the browser calls back, and a later Poll
 * calls Done, so Done runs inside Poll and not inside a browser callback. Abort and the destructor
 * drop the requests they find without calling Done.
 */
#include "platform/web/WebFetch.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

namespace corvane::platform::web {

struct WebFetch::Request {
    WebFetch* owner = nullptr;
    uint64_t id = 0;
    std::string method, url, body, contentType;
    size_t maxReplyBytes = 0;
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false;
    Reply reply;
    Done done;
};

namespace {
// Status 0 means no reply came; other statuses, 404 included, are replies with their body. A cap
// of 0 means no limit. A reply over the cap keeps its status but has no body.
WebFetch::Reply ReplyOf(emscripten_fetch_t* f, size_t maxReplyBytes) {
    WebFetch::Reply r;
    r.status = f->status;
    if (f->status == 0) {
        r.error = "no reply from " + std::string(f->url ? f->url : "the server") +
                  " (refused, unreachable, not allowed to this page, or timed out)";
        return r;
    }
    if (maxReplyBytes > 0 && size_t(f->numBytes) > maxReplyBytes) {
        r.tooLarge = true;
        r.error = "reply larger than " + std::to_string(maxReplyBytes) + " bytes";
        return r;
    }
    if (f->data && f->numBytes > 0) r.body.assign(f->data, size_t(f->numBytes));
    return r;
}
}  // namespace

WebFetch::WebFetch() = default;

WebFetch::~WebFetch() {
    for (auto& [id, r] : requests_) Close(*r);
}

void WebFetch::Close(Request& r) {
    if (!r.fetch) return;
    r.fetch->userData = nullptr;  // closing runs the error callback at once: it must find no request
    emscripten_fetch_close(r.fetch);
    r.fetch = nullptr;
}

void WebFetch::OnFinished(void* fetch) {
    auto* f = static_cast<emscripten_fetch_t*>(fetch);
    auto* r = static_cast<Request*>(f->userData);
    if (!r) return;  // closed by us: the closing frees it
    f->userData = nullptr;
    // The reply is copied before the fetch is closed, because closing frees its data.
    r->reply = ReplyOf(f, r->maxReplyBytes);
    r->finished = true;
    r->fetch = nullptr;
    emscripten_fetch_close(f);
}

uint64_t WebFetch::Start(const std::string& method, const std::string& url, const std::string& body,
                         const std::string& contentType, double timeoutSeconds, size_t maxReplyBytes, Done done) {
    auto r = std::make_unique<Request>();
    r->owner = this;
    r->id = next_++;
    r->method = method;
    r->url = url;
    r->body = body;
    r->contentType = contentType;
    r->maxReplyBytes = maxReplyBytes;
    r->done = std::move(done);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, r->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = timeoutSeconds > 0 ? unsigned(timeoutSeconds * 1000) : 0;
    attr.userData = r.get();
    attr.onsuccess = [](emscripten_fetch_t* f) { OnFinished(f); };
    attr.onerror = [](emscripten_fetch_t* f) { OnFinished(f); };
    const char* headers[] = {"Content-Type", r->contentType.c_str(), nullptr};
    if (r->method == "POST") {
        attr.requestHeaders = headers;
        // The fetch does not copy the body, which is why the Request keeps its own until the end.
        attr.requestData = r->body.data();
        attr.requestDataSize = r->body.size();
    }
    const uint64_t id = r->id;
    Request* raw = r.get();
    // Stored before the fetch starts, since the callback can run inside emscripten_fetch and needs
    // a live Request; r is empty after the move, hence raw and id.
    requests_.emplace(id, std::move(r));
    emscripten_fetch_t* f = emscripten_fetch(&attr, raw->url.c_str());
    if (!raw->finished) raw->fetch = f;  // a request refused at once has already finished and been freed
    if (!f && !raw->finished) {
        // Marked finished so that the error reaches Done at the next Poll, like other failures.
        raw->finished = true;
        raw->reply.error = "the browser refused to start the request to " + raw->url;
    }
    return id;
}

void WebFetch::Abort(uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Close(*it->second);
    requests_.erase(it);
}

void WebFetch::Poll() {
    std::vector<std::unique_ptr<Request>> finished;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second->finished) {
            finished.push_back(std::move(it->second));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    // Done runs after the walk, on requests already out of the map, so it may call Start or Abort
    // without upsetting the iteration.
    for (auto& r : finished)
        if (r->done) r->done(r->reply);
}

}  // namespace corvane::platform::web
