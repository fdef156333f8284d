// The web client: GET, form POST and texture downloads through the build's transport (HttpTransport),
// driven from the frame loop (BeginFrame) with no threads of our own. A request never completes inside the call
// that starts it; its result is set during a later frame's BeginFrame, after which its completion
// callback (if any) runs and routines waiting on it resume in that frame.
//
// Only http and https are spoken (also across redirects); TLS peers are verified. The timeout covers
// the whole transfer (connecting, waiting and a reply that trickles in) and is a setting
// ("http_timeout_seconds", default 30); a request past it ends as ConnectionError. A reply is capped
// in size after decompression (setting "http_max_reply_bytes", default 16 MiB): past the cap the
// transfer stops at once and ends as DataProcessingError with an empty body. Destroying the client
// (with its engine) aborts what is still in flight: those requests end as ConnectionError.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/HttpRequest.h"
#include "platform/HttpTransport.h"

namespace corvane::platform {

class HttpClient : public EngineSystem {
public:
    static constexpr const char* kTimeoutSetting = "http_timeout_seconds";
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    // A PEM file of certificate authorities to trust instead of the system's (a development server
    // with its own certificate); empty or unset = the system's store.
    static constexpr const char* kCaFileSetting = "http_ca_file";
    // The largest reply body taken in, in bytes after decompression. The default leaves ample room for
    // the largest replies the game expects (a login reply carrying the save text of a full bag, a head
    // image, a leaderboard page), which are well under 1 MiB.
    static constexpr const char* kMaxReplyBytesSetting = "http_max_reply_bytes";
    static constexpr size_t kDefaultMaxReplyBytes = size_t{16} << 20;

    // Turns downloaded bytes into a texture; returns null and sets `error` when they are not an image.
    // The default is Texture::Decode (PNG, JPEG and the other formats it reads).
    using TextureDecoder = std::function<std::shared_ptr<Texture>(const std::string& bytes, std::string& error)>;

    HttpClient();
    ~HttpClient() override;

    // The running engine's client (created on first use).
    static HttpClient& Instance();

    HttpRequestRef Get(const std::string& url);
    HttpRequestRef Post(const std::string& url, const WWWForm& form);
    // An image; with `maxSide` > 0 one whose header announces a width or height above it is refused
    // before it is decoded (a DataProcessingError saying its size), so a small file cannot unpack into
    // a huge picture.
    HttpRequestRef GetTexture(const std::string& url, int maxSide = 0);
    // Same, with a callback run (guarded) when the request completes.
    HttpRequestRef Send(HttpRequest::Kind kind, const std::string& url, const WWWForm* form,
                        std::function<void(HttpRequest&)> onComplete = {});

    // Seconds; <= 0 means "use the setting". Applies to requests started afterwards.
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }
    double timeoutSeconds() const;
    // 0 means "use the setting". Applies to requests started afterwards.
    void SetMaxReplyBytes(size_t bytes) { maxReplyBytes_ = bytes; }
    size_t maxReplyBytes() const;
    std::string caFile() const;
    void SetTextureDecoder(TextureDecoder d) { decoder_ = std::move(d); }
    // Replaces how requests leave the program (null: the build's own). Requests in flight are aborted.
    void SetTransport(std::unique_ptr<HttpTransport> transport);

    size_t activeCount() const { return transfers_.size(); }

    // Moves transfers along and completes finished ones. Called every frame from BeginFrame.
    void Poll();
    // Blocks up to `ms` until a transfer in flight has network activity (or one is due), without
    // completing anything: the next frame does. For headless drivers and tests that would otherwise
    // spin between frames; the frame loop itself never waits.
    void WaitForActivity(int ms);

    void BeginFrame() override { Poll(); }

private:
    friend class HttpRequest;
    struct Transfer;
    void Complete(Transfer& t);
    void Abort(HttpRequest& r, const std::string& why);
    void Remove(Transfer* t);

    Engine* engine_;
    std::unique_ptr<HttpTransport> transport_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    double timeoutSeconds_ = 0;
    size_t maxReplyBytes_ = 0;
    TextureDecoder decoder_;
};

}  // namespace corvane::platform
