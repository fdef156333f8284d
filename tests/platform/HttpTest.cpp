// The web client against a real HTTP server on 127.0.0.1: results, status codes, form encoding,
// texture downloads, timeouts, redirects, shutdown, and HTTPS peer verification. Frames are pumped until a request is done;
// between frames the pump waits on curl's sockets rather than sleeping.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "testkit/SelfSignedCert.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/Routine.h"
#include "platform/Texture.h"

using namespace corvane::platform;

namespace {

// A 1x1 PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x00, 0x00, 0x00, 0x06, 0x00,
    0x02, 0x30, 0x81, 0xd0, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A port nobody listens on: bound, never listening, then closed.
int ClosedPort() {
    // The port in the zeroed address is 0, so bind lets the system choose a free one and
    // getsockname reads back which it was. Once the socket is closed, a connection to that port is
    // refused.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

std::string Gzip(const std::string& in) {
    z_stream z{};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer instead of its own,
    // which is what Content-Encoding: gzip calls for.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so a single deflate call with Z_FINISH can write the
    // whole stream. The string is cut to the real size afterwards.
    std::string out(deflateBound(&z, uLong(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Runs an HTTP server on its own thread beside an engine that the test steps by hand. Handlers run
// off the test's thread, so whatever they share with it, the recorded post and the release flag,
// is guarded by mu. Requests advance only while the test steps frames, which Pump does.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->log().SetConsole(false);
        // Echoes the openid parameter after some multi-byte text, so a test can tell replies apart
        // and see that UTF-8 survives the trip.
        server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello 世界 " + req.get_param_value("openid"), "text/plain; charset=utf-8");
        });
        // Records the raw body as well as the decoded fields: the map sorts its keys, so only the
        // body still shows the order in which they were sent.
        server.Post("/save_data", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mu);
            postBody = req.body;
            postType = req.get_header_value("Content-Type");
            postParams.clear();
            for (const auto& [k, v] : req.params) postParams[k] = v;
            res.set_content("saved", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{\"errcode\":1}", "application/json");
        });
        server.Get("/head.png", [](const httplib::Request&, httplib::Response& res) {
            // The length is passed explicitly because the image contains zero bytes, which would
            // end a plain C string early.
            res.set_content(std::string(reinterpret_cast<const char*>(kPng), sizeof kPng), "image/png");
        });
        // The header claims a PNG, so only decoding the body can show that it is not one.
        server.Get("/not-an-image", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>sorry</html>", "image/png");
        });
        server.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Points a web request at a local file, to check that a redirect cannot leave HTTP for
        // another scheme.
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Holds the reply back until TearDown sets release, so a request here stays in flight for
        // as long as a test needs. Waiting gives up mu, so other handlers and the test can still
        // take it.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mu);
            // Bounded, so a broken test can never hang the server's shutdown.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        // Misbehaving servers: a small gzip reply that inflates to 64 MiB, 2 MiB sent in chunks without a
        // length, 2 MiB announced up front, and a reply that trickles in one byte every 50 ms.
        server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            // 64 MiB of zeros deflates to somewhere near 64 KiB, far below the 1 MiB cap used in
            // the test, so only counting the inflated bytes can catch it.
            res.set_content(Gzip(std::string(size_t{64} << 20, '\0')), "application/octet-stream");
        });
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far, so 32 chunks of 64 KiB reach 2
                // MiB and the next call ends the reply.
                if (offset >= (size_t{2} << 20)) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            // set_content knows the size beforehand and sends it as Content-Length, so here a
            // client can learn the size before the body arrives.
            res.set_content(std::string(size_t{2} << 20, 'a'), "application/octet-stream");
        });
        server.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                std::unique_lock<std::mutex> lock(mu);
                // The wait doubles as the 50 ms pause between bytes. It returns true only once
                // release is set, so TearDown cuts the trickle short; otherwise it ends after 200
                // bytes, about 10 s.
                if (offset >= 200 || released.wait_for(lock, std::chrono::milliseconds(50), [this] { return release; })) {
                    sink.done();
                    return true;
                }
                return sink.write("x", 1);
            });
        });
        // Letting the system pick the port keeps test runs side by side from colliding. A failed
        // bind gives a negative number, caught by the assertion.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until stop() is called, hence the separate thread.
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // stop() only works on a running server; the socket already accepts, this is just the loop.
        while (!server.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        // The client goes first: it closes its kept-alive connections, so the server stops at once.
        engine.reset();
        {
            std::lock_guard<std::mutex> lock(mu);
            // Set under mu so that a handler between checking the flag and going to sleep cannot
            // miss the notification.
            release = true;
        }
        released.notify_all();
        server.stop();
        // The thread has to be joined before the fixture is destroyed: destroying a joinable
        // std::thread ends the process, and the handlers use the fixture's members.
        serverThread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Runs frames until the request is done (or a generous cap); between frames waits on the sockets.
    bool Pump(const HttpRequestRef& r, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !r->IsDone(); ++i) {
            // Waiting before the step means that a frame usually finds something to do, and the
            // frame cap is not used up by spinning. Activity on a socket ends the wait early.
            http.WaitForActivity(10);
            engine->Step(1);
        }
        // Running out of frames is reported as false, so callers assert on the result before they
        // look at the reply.
        return r->IsDone();
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(11);
    // Members are initialised in declaration order, so engine has to stay above this line. The
    // reference is dead once TearDown resets the engine.
    HttpClient& http = engine->System<HttpClient>();
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    // Guards release, postBody, postType and postParams.
    std::mutex mu;
    std::condition_variable released;
    bool release = false;
    std::string postBody, postType;
    std::map<std::string, std::string> postParams;
};

TEST_F(HttpTest, GetReturnsTheBodyAndCompletesInALaterFrame) {
    auto r = http.Get(Url("/hello?openid=AB12CD34EF"));
    EXPECT_FALSE(r->IsDone()) << "a request never completes in the call that starts it";
    EXPECT_EQ(r->result(), HttpResult::InProgress);
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->result(), HttpResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "hello 世界 AB12CD34EF");
    // Both sides count bytes, not characters: each of the two Chinese characters in the body takes
    // three.
    EXPECT_EQ(r->downloadedBytes(), r->text().size());
    EXPECT_STREQ(r->method(), "GET");
    // A finished request leaves the client's active list even though the test still holds a
    // reference to it.
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpTest, PostedFormFieldsArriveDecodedAndInOrder) {
    const std::string save = R"({"PlayerName":"\u73A9\u5BB6","CoinNum":10,"note":"a&b=c+d e%"})";
    WWWForm form;
    form.AddField("pid", "p-1");
    form.AddField("uname", "wx");
    // An empty value must still be sent as "openid=", not left out; the count check below tells
    // the two apart.
    form.AddField("openid", "");
    form.AddField("platform", "");
    form.AddField("data", save);
    form.AddField("name", "剑客 小明\n");
    auto r = http.Post(Url("/save_data"), form);
    ASSERT_TRUE(Pump(r));
    ASSERT_EQ(r->result(), HttpResult::Success) << r->error();
    EXPECT_EQ(r->text(), "saved");

    // The handler wrote these fields on a server thread.
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(postType, "application/x-www-form-urlencoded");
    EXPECT_EQ(postParams["pid"], "p-1");
    EXPECT_EQ(postParams["uname"], "wx");
    EXPECT_EQ(postParams.count("openid"), 1u);
    EXPECT_EQ(postParams["openid"], "");
    EXPECT_EQ(postParams["data"], save);
    EXPECT_EQ(postParams["name"], "剑客 小明\n");
    // rfind with position 0 can match only at the start, so this is a prefix test. The order is
    // checked here because postParams has lost it.
    EXPECT_EQ(postBody.rfind("pid=p-1&uname=wx&openid=&platform=&data=", 0), 0u) << postBody;
}

TEST_F(HttpTest, ErrorStatusesAreProtocolErrorsWithTheirCode) {
    struct Case {
        const char* path;
        long code;
        const char* error;
        const char* body;
    };
    // For an error status, error() is the reply's status line. /no-route has no handler, so the
    // server answers with its own 404 and an empty body.
    const Case cases[] = {{"/missing", 404, "HTTP/1.1 404 Not Found", "no such page"},
                          {"/boom", 500, "HTTP/1.1 500 Internal Server Error", "{\"errcode\":1}"},
                          {"/no-route", 404, "HTTP/1.1 404 Not Found", ""}};
    for (const auto& c : cases) {
        auto r = http.Get(Url(c.path));
        ASSERT_TRUE(Pump(r)) << c.path;
        EXPECT_EQ(r->result(), HttpResult::ProtocolError) << c.path;
        EXPECT_EQ(r->responseCode(), c.code) << c.path;
        EXPECT_EQ(r->error(), c.error) << c.path;
        EXPECT_EQ(r->text(), c.body) << c.path << ": the reply stays readable";
    }
}

TEST_F(HttpTest, UnreachableAndRefusedAddressesAreConnectionErrors) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello";
    // Four ways to fail without a usable reply: nobody listening, a scheme other than HTTP, text
    // that is no URL, and an HTTP redirect to a local file. The last one does reach the server,
    // yet must still end as a connection error.
    for (const std::string& url : {refused, std::string("file:///etc/passwd"), std::string("not a url"),
                                   Url("/to-file")}) {
        auto r = http.Get(url);
        ASSERT_TRUE(Pump(r)) << url;
        EXPECT_EQ(r->result(), HttpResult::ConnectionError) << url;
        EXPECT_NE(r->error(), "") << url;
        // A Unix password file has a line starting with "root:", so finding that text would mean
        // the file had been read.
        EXPECT_EQ(r->text().find("root:"), std::string::npos) << url << ": no local file is ever read";
    }
}

TEST_F(HttpTest, RedirectsAreFollowed) {
    auto r = http.Get(Url("/to-hello"));
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->result(), HttpResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    // The redirect target carries no openid, so the greeting ends in the bare space.
    EXPECT_EQ(r->text(), "hello 世界 ");
}

TEST_F(HttpTest, TextureDownloadsCheckTheImage) {
    // All three are started before the first frame, so they overlap, and pumping one moves the
    // others along too.
    auto good = http.GetTexture(Url("/head.png"));
    auto bad = http.GetTexture(Url("/not-an-image"));
    auto missing = http.GetTexture(Url("/missing"));
    ASSERT_TRUE(Pump(good));
    ASSERT_TRUE(Pump(bad));
    ASSERT_TRUE(Pump(missing));
    EXPECT_EQ(good->result(), HttpResult::Success) << good->error();
    EXPECT_EQ(good->downloadedBytes(), sizeof kPng);
    ASSERT_NE(good->texture(), nullptr);
    EXPECT_EQ(good->texture()->width(), 1);
    EXPECT_EQ(good->texture()->height(), 1);
    // The transfer itself worked, so the code stays 200 and the failure is put down to the data.
    EXPECT_EQ(bad->result(), HttpResult::DataProcessingError);
    EXPECT_NE(bad->error(), "");
    EXPECT_EQ(bad->responseCode(), 200);
    EXPECT_EQ(bad->texture(), nullptr);
    // The 404 body is no image either, but the status takes precedence over the decoding.
    EXPECT_EQ(missing->result(), HttpResult::ProtocolError);
}

TEST_F(HttpTest, TimeoutComesFromTheSettingAndEndsAsConnectionError) {
    // The setting is text in seconds, and it takes effect on a client that already exists. /slow
    // holds its reply for up to 10 s, so 0.2 s always runs out first.
    engine->System<Application>().SetSetting(HttpClient::kTimeoutSetting, "0.2");
    EXPECT_DOUBLE_EQ(http.timeoutSeconds(), 0.2);
    auto r = http.Get(Url("/slow"));
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->result(), HttpResult::ConnectionError);
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

// Past the size cap a transfer stops at once and fails clearly, whatever way the bytes come.
TEST_F(HttpTest, ARepliesPastTheSizeCapFailWithoutHoldingThem) {
    EXPECT_EQ(http.maxReplyBytes(), HttpClient::kDefaultMaxReplyBytes);
    // 1048576 bytes is 1 MiB. The chunked and announced replies are twice that, and the gzip one
    // passes it only when inflated.
    engine->System<Application>().SetSetting(HttpClient::kMaxReplyBytesSetting, "1048576");
    EXPECT_EQ(http.maxReplyBytes(), size_t{1} << 20);
    for (const char* path : {"/bomb", "/chunked", "/announced"}) {
        SCOPED_TRACE(path);
        auto r = http.Get(Url(path));
        ASSERT_TRUE(Pump(r));
        EXPECT_EQ(r->result(), HttpResult::DataProcessingError);
        EXPECT_EQ(r->error(), "Reply larger than 1048576 bytes (the setting http_max_reply_bytes)");
        // What had arrived before the cap was hit is dropped, not handed over as a partial reply.
        EXPECT_EQ(r->downloadedBytes(), 0u);
    }
    // Under the cap the same kinds of reply arrive whole.
    http.SetMaxReplyBytes(size_t{3} << 20);
    // /bomb is left out because its 64 MiB would still be over a cap of 3 MiB.
    for (const char* path : {"/chunked", "/announced"}) {
        SCOPED_TRACE(path);
        auto r = http.Get(Url(path));
        ASSERT_TRUE(Pump(r));
        EXPECT_EQ(r->result(), HttpResult::Success) << r->error();
        EXPECT_EQ(r->downloadedBytes(), size_t{2} << 20);
    }
}

// The timeout covers the whole transfer: a reply that keeps trickling in does not keep it alive.
TEST_F(HttpTest, ATricklingReplyEndsAtTheTimeout) {
    // Bytes arrive every 50 ms, well within 0.3 s, so a timeout that measured only the silence
    // between bytes would never fire.
    http.SetTimeout(0.3);
    const auto start = std::chrono::steady_clock::now();
    auto r = http.Get(Url("/trickle"));
    ASSERT_TRUE(Pump(r));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r->result(), HttpResult::ConnectionError);
    // Only the start of the message is compared, as further detail follows the colon.
    EXPECT_EQ(r->error().rfind("Request timed out after 0.3 s (the whole transfer; the setting http_timeout_seconds): ", 0),
              0u) << r->error();
    EXPECT_GT(r->downloadedBytes(), 0u);  // bytes were coming in all along
    EXPECT_LT(took, 2.0);                 // the trickle alone would take 10 s
}

TEST_F(HttpTest, RoutinesAwaitRequestsAndCallbacksMayChainRequests) {
    // A component that waits for its request inside a routine: Fetch is suspended at co_await and
    // goes on once the request is done, when the text can be read.
    struct Caller : Component {
        HttpClient* http = nullptr;
        std::string url;
        std::vector<std::string> seen;
        Routine Fetch() {
            auto r = http->Get(url);
            co_await r;
            seen.push_back("routine:" + r->text());
        }
    };
    auto* c = GameObject::Create("caller")->AddComponent<Caller>();
    // Both fields are filled in before StartRoutine, since Fetch uses them for its request.
    c->http = &http;
    c->url = Url("/hello?openid=R");
    c->StartRoutine(c->Fetch());

    std::vector<std::string> chain;
    HttpRequestRef second;
    // The callbacks hold chain and second by reference, so both are declared outside and stay
    // alive until the two requests have been pumped to their end.
    auto first = http.Send(HttpRequest::Kind::Get, Url("/hello?openid=1"), nullptr, [&](HttpRequest& r) {
        chain.push_back(r.text());
        // Starts a request from inside another's completion, while the client is still busy
        // finishing the first. The client has to allow its list of requests to grow at that
        // moment.
        second = http.Send(HttpRequest::Kind::Get, Url("/hello?openid=2"), nullptr,
                           [&](HttpRequest& r2) { chain.push_back(r2.text()); });
    });
    ASSERT_TRUE(Pump(first));
    // Once the first request is seen as done, its callback has already run, so second must be set
    // by now.
    ASSERT_TRUE(second);
    ASSERT_TRUE(Pump(second));
    // The routine may resume in a later frame than the one that finished its request, so a few
    // more frames are allowed.
    for (int i = 0; i < 2000 && c->seen.empty(); ++i) engine->Step(1);
    EXPECT_EQ(c->seen, (std::vector<std::string>{"routine:hello 世界 R"}));
    EXPECT_EQ(chain, (std::vector<std::string>{"hello 世界 1", "hello 世界 2"}));
}

TEST_F(HttpTest, AbortAndEngineShutdownEndRequestsCleanly) {
    bool calledBack = false;
    auto aborted = http.Send(HttpRequest::Kind::Get, Url("/slow"), nullptr, [&](HttpRequest&) { calledBack = true; });
    // Two frames get the request under way, so the abort hits a live transfer and not one still
    // waiting to start.
    engine->Step(2);
    aborted->Abort();
    // Abort settles the request within the call; no further frame is needed.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->result(), HttpResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");

    // Declared outside the block so that the request outlives the engine and its client, and its
    // final state can be read afterwards.
    HttpRequestRef inFlight;
    {
        // Leaving the block destroys this engine with a request still open, which must finish that
        // request as aborted instead of leaving it in progress forever.
        Engine other{2};
        other.log().SetConsole(false);
        inFlight = other.System<HttpClient>().Send(HttpRequest::Kind::Get, Url("/slow"), nullptr,
                                                   [&](HttpRequest&) { calledBack = true; });
        other.Step(2);
        EXPECT_FALSE(inFlight->IsDone());
    }
    EXPECT_TRUE(inFlight->IsDone());
    EXPECT_EQ(inFlight->result(), HttpResult::ConnectionError);
    EXPECT_NE(inFlight->error().find("aborted"), std::string::npos);
    inFlight->Abort();  // harmless once the client is gone
    // Gives a wrongly queued callback the chance to run before the flag is checked.
    engine->Step(2);
    EXPECT_FALSE(calledBack) << "no completion runs for an aborted request";
}

TEST(HttpFormTest, UrlEncodingTable) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Letters, digits and -_.~ pass unchanged, a space becomes +, and each other byte becomes %
    // with two uppercase hex digits. Encoding works on bytes, so 剑, three bytes in UTF-8, gives
    // three escapes.
    const Case cases[] = {{"abcXYZ019-_.~", "abcXYZ019-_.~"},
                          {"a b", "a+b"},
                          {"a+b&c=d", "a%2Bb%26c%3Dd"},
                          {"\"{}\"", "%22%7B%7D%22"},
                          {"剑", "%E5%89%91"},
                          {"line\nnext", "line%0Anext"},
                          {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(UrlEncode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(UrlDecode(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(UrlDecode("100%"), "100%");
    // Broken escapes are kept as they are: zz is not hex, and %4 ends one digit short.
    EXPECT_EQ(UrlDecode("%zz%4"), "%zz%4");
    WWWForm f;
    f.AddField("count", 42);
    f.AddField("name", "A B");
    EXPECT_EQ(f.Encode(), "count=42&name=A+B");
}

// --- HTTPS -------------------------------------------------------------------------------------------------

using corvane::testkit::SelfSignedCert;  // a server certificate made on the spot, self-signed for 127.0.0.1

// The same arrangement as HttpTest over TLS: a server thread, an engine stepped by hand, and a
// client that is torn down before the server stops. The certificate is self-signed, so no ordinary
// CA list vouches for it.
class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->log().SetConsole(false);
        // False when the server could not load its certificate or key; listening would then be
        // pointless.
        ASSERT_TRUE(server.is_valid());
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        engine.reset();
        server.stop();
        serverThread.join();
    }
    bool Pump(const HttpRequestRef& r) {
        for (int i = 0; i < 3000 && !r->IsDone(); ++i) {
            engine->System<HttpClient>().WaitForActivity(10);
            engine->Step(1);
        }
        return r->IsDone();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/hello"; }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(12);
    SelfSignedCert tls;
    // Built from tls, so tls has to be declared first.
    httplib::SSLServer server{tls.cert, tls.key};
    std::thread serverThread;
    int port = 0;
};

TEST_F(HttpsTest, AnUnknownCertificateIsRefused) {
    auto r = engine->System<HttpClient>().Get(Url());
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->result(), HttpResult::ConnectionError);
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    // The check fails during the handshake, before a request is sent, so nothing of the reply may
    // show up.
    EXPECT_EQ(r->text(), "");
}

TEST_F(HttpsTest, ATrustedCertificateWorks) {
    // A writable array and not a literal pointer, because mkdtemp replaces the X's in place with
    // the name it picked.
    char tmpl[] = "/tmp/corvane-ca-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string ca = std::string(tmpl) + "/ca.pem";
    tls.WriteCertPem(ca);
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough for the
    // peer check to succeed. The address in the URL must match too, and the certificate is made
    // for 127.0.0.1.
    engine->System<Application>().SetSetting(HttpClient::kCaFileSetting, ca);
    auto r = engine->System<HttpClient>().Get(Url());
    ASSERT_TRUE(Pump(r));
    // Removed only after the request is done, as the client needs the file while connecting.
    std::filesystem::remove_all(tmpl);
    EXPECT_EQ(r->result(), HttpResult::Success) << r->error();
    EXPECT_EQ(r->text(), "secret");
}

}  // namespace
