// The game server's connections on 127.0.0.x: slow and silent clients starve no one, a client address
// holds a bounded number of connections, a declared body over the limit is refused at once, replies
// ignore Range, health checks, 100-continue; and the web folder of --web (types, gzip, ETags, no way
// out of the folder) with the cross-origin headers that let its pages call the game ports.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/ServerTestKit.h"
#include "server/GameServer.h"
#include "server/StaticSite.h"

namespace corvane::server {
namespace {

// A TCP connection from a chosen loopback address, with a bound on every wait.
class RawClient {
public:
    // The local port stays 0 from the zeroed struct, so the system picks one and only the source
    // address is fixed. The bind has to come before connect, since connect would otherwise settle
    // the source address itself and the tests that count connections per address could not tell
    // clients apart.
    RawClient(const std::string& from, int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The bound applies to each recv, not to the whole reply: a peer that sends a byte every
        // four seconds keeps Receive going.
        timeval tv{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        // True means the TCP handshake finished, which the system can do before the server accepts
        // the connection. Only an answered request shows that the server has taken it.
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) close(fd_);
    }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a closed peer into a false result instead of a SIGPIPE that
    // would end the test run. True means the system took all the bytes, not that the server has
    // read them.
    bool Send(const std::string& s) { return send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); }
    // What arrives until the peer closes, `until` is seen, or 5 s pass without a byte.
    std::string Receive(const std::string& until = "") {
        std::string got;
        char buf[8192];
        // A closed peer gives 0, and a timeout or a reset gives -1. All of them end the loop, and
        // whatever arrived before is still returned.
        for (ssize_t n; (n = recv(fd_, buf, sizeof buf, 0)) > 0;) {
            got.append(buf, size_t(n));
            // The search covers everything received so far, so a marker split across two reads is
            // still found. Bytes that came after the marker in the same read stay in the result.
            if (!until.empty() && got.find(until) != std::string::npos) break;
        }
        return got;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// Fixture that runs a real GameServer over an in-memory store. Each test calls Start itself, so it
// can set limits in the config first. The store is declared before the server and is therefore
// destroyed after it.
class TransportTest : public ::testing::Test {
protected:
    // The config is taken by value; a test's own limits survive, while the two ports and the
    // thread count are overwritten here. Port 0 asks for any free port, so tests must read the
    // real numbers from the server after Start.
    void Start(ServerConfig config = {}) {
        signal(SIGPIPE, SIG_IGN);
        store.Prepare();
        config.accountPort = 0;
        config.rankPort = 0;
        config.threads = 4;
        server = std::make_unique<GameServer>(store, config);
        server->Start();
    }
    void TearDown() override {
        // The pointer is null when a test ended before it called Start.
        if (server) server->Stop();
    }
    SqliteStore store{":memory:"};
    std::unique_ptr<GameServer> server;
};

TEST_F(TransportTest, HalfSentRequestsAndSilentSocketsStarveNoOne) {
    Start();
    // 200 half-sent requests on the leaderboard port and 200 silent sockets on the account port,
    // from eight addresses (50 each, under the per-address cap).
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 400; ++i) {
        const std::string from = "127.0.0." + std::to_string(2 + i % 8);
        const bool halfSent = i < 200;
        auto c = std::make_unique<RawClient>(from, halfSent ? server->rankPort() : server->accountPort());
        ASSERT_TRUE(c->connected()) << i;
        if (halfSent) {
            // The text stops after the Host line without the blank line that ends the headers, so
            // the server has to keep waiting for the rest.
            ASSERT_TRUE(c->Send("GET /getLeardBoard?begin=0&count=50 HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        }
        slow.push_back(std::move(c));
    }
    // The account goes straight into the store, so the HTTP requests below have something real to
    // find without depending on registration.
    ASSERT_EQ(store.RegisterGuest(AccountRecord{"p-real", "real-player", "wx", "", 1, "salt"}), true);
    httplib::Client rank("127.0.0.1", server->rankPort()), account("127.0.0.1", server->accountPort());
    // A starved request fails after three seconds with a readable error instead of hanging the
    // test.
    for (httplib::Client* c : {&rank, &account}) {
        c->set_connection_timeout(3);
        c->set_read_timeout(3);
    }
    auto read = rank.Get("/getLeardBoard?begin=0&count=50");
    ASSERT_TRUE(read) << httplib::to_string(read.error());
    EXPECT_EQ(read->status, 200);
    auto lookup = account.Get("/get_pid_by_openid?openid=real-player");
    ASSERT_TRUE(lookup) << httplib::to_string(lookup.error());
    EXPECT_EQ(nlohmann::json::parse(lookup->body).value("pid", ""), "p-real");
    auto login = account.Get("/guest_login?pid=p-real");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    // The slow ones are still held open, each waiting on its own deadline.
    EXPECT_TRUE(slow.front()->Send("\r\n"));
    EXPECT_NE(slow.front()->Receive("[]").find("HTTP/1.1 200"), std::string::npos);
}

TEST_F(TransportTest, AClientAddressHoldsABoundedNumberOfConnections) {
    ServerConfig config;
    // The limit has to be set before Start, which hands the config to the server.
    config.limits.connectionsPerAddress = 8;
    Start(config);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<RawClient>("127.0.0.20", server->rankPort()));
    // Each of the eight is served (a request answered proves the server took it)...
    for (auto& c : held) {
        // There is no Connection: close here, so each connection stays open after its answer and
        // goes on occupying one of the eight places.
        ASSERT_TRUE(c->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_NE(c->Receive("}").find("200 OK"), std::string::npos);
    }
    // ...the ninth from that address is closed unanswered, while another address is served.
    RawClient ninth("127.0.0.20", server->rankPort());
    // The result is ignored on purpose: the server may already have closed the connection, and
    // then the send can fail.
    ninth.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(ninth.Receive(), "");
    RawClient neighbour("127.0.0.21", server->rankPort());
    ASSERT_TRUE(neighbour.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(neighbour.Receive("}").find("200 OK"), std::string::npos);
    // A closed connection frees its place.
    held.pop_back();
    bool served = false;
    // The server learns of the close a little later, so early attempts may still be turned away
    // with an empty reply. Each attempt asks for Connection: close, which lets Receive end without
    // a marker.
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        RawClient c("127.0.0.20", server->rankPort());
        c.Send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        served = c.Receive().find("200 OK") != std::string::npos;
    }
    EXPECT_TRUE(served);
}

TEST_F(TransportTest, ASilentConnectionIsClosedAtItsHeaderDeadline) {
    ServerConfig config;
    config.limits.headerSeconds = 1;
    Start(config);
    RawClient silent("127.0.0.1", server->accountPort());
    EXPECT_EQ(silent.Receive(), "");  // closed by the server well within the 5 s bound
    RawClient partial("127.0.0.1", server->accountPort());
    // Having sent something does not exempt a client: a request line without the end of the
    // headers runs into the same deadline, and no error reply is expected either.
    partial.Send("GET /guest_login?pid=x HTTP/1.1\r\n");
    EXPECT_EQ(partial.Receive(), "");
}

TEST_F(TransportTest, ADeclaredBodyOverTheLimitIsRefusedBeforeItIsRead) {
    Start();
    RawClient c("127.0.0.1", server->accountPort());
    // Only 11 bytes of the announced 3000000000 are sent, so the refusal has to come from the
    // header alone. The number is also above 2147483647, the largest signed 32-bit value, so a
    // length kept in such a type would not hold it.
    ASSERT_TRUE(c.Send("POST /save_data HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: 3000000000\r\n\r\npid=p&data="));
    const std::string reply = c.Receive();
    // rfind with position 0 can match only at the very start, so a result of 0 means the reply
    // begins with this status line.
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply;
    // The connection cannot be reused, because the unread rest of the body would be taken for the
    // next request.
    EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
    // A chunked body that grows past the limit is cut off too.
    RawClient chunked("127.0.0.1", server->accountPort());
    chunked.Send("POST /save_data HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk(64 * 1024, 'a');
    char size[16];
    // Chunk sizes are written in hexadecimal: 64 * 1024 is 65536, which gives "10000" and a line
    // end.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    // At most 40 chunks go out, 2621440 bytes in all, and the loop stops early once the server has
    // closed its side. The final zero-length chunk is never sent, so a reply cannot come from a
    // body that was complete.
    for (int i = 0; i < 40 && chunked.Send(size + chunk + "\r\n"); ++i) {
    }
    EXPECT_EQ(chunked.Receive().rfind("HTTP/1.1 413", 0), 0u);
}

TEST_F(TransportTest, RepliesIgnoreRangeAndHealthIsAnsweredOnBothPorts) {
    Start();
    httplib::Client rank("127.0.0.1", server->rankPort()), account("127.0.0.1", server->accountPort());
    // A server that honoured Range would cut a reply to its first four bytes and leave broken
    // JSON. Parsing with exceptions off turns such a body into a value that is not an object, so
    // the check fails cleanly with the body printed.
    auto r = rank.Get("/GetUserInfoByCount?pid=p&count=1", {{"Range", "bytes=0-3"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    EXPECT_TRUE(nlohmann::json::parse(r->body, nullptr, false).is_object()) << r->body;
    // Here the range would leave just "[" and status 206, so both the status and the body show
    // that it was ignored.
    auto board = rank.Get("/getLeardBoard?begin=0&count=5", {{"Range", "bytes=0-0"}});
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    EXPECT_EQ(board->body, "[]");
    for (httplib::Client* c : {&rank, &account}) {
        auto h = c->Get("/healthz");
        ASSERT_TRUE(h);
        EXPECT_EQ(h->status, 200);
        EXPECT_EQ(nlohmann::json::parse(h->body).value("status", ""), "ok");
    }
}

TEST_F(TransportTest, ABodyAnnouncedWithExpectContinueIsAskedForAndRead) {
    Start();
    RawClient c("127.0.0.1", server->rankPort());
    const std::string body = "pid=nobody&count=1";
    // Only the headers go out here. The body is held back until the interim reply has arrived, as
    // a client using Expect does.
    ASSERT_TRUE(c.Send("POST /updateLeardBoard HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Type: "
                       "application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n"));
    // An interim reply has no body, so the blank line marks its end and the final reply is left
    // for the second Receive.
    EXPECT_EQ(c.Receive("\r\n\r\n").rfind("HTTP/1.1 100 Continue", 0), 0u);
    ASSERT_TRUE(c.Send(body));
    EXPECT_EQ(c.Receive("}").rfind("HTTP/1.1 404", 0), 0u);  // answered: there is no such player
}

// --- the web folder ------------------------------------------------------------------------------------

std::string Gunzip(const std::string& in) {
    z_stream zs{};
    // Window bits of 15 plus 16 make zlib accept the gzip wrapper only, so a raw or zlib-wrapped
    // stream is an error here.
    inflateInit2(&zs, 15 + 16);
    std::string out;
    char buf[16384];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    int rc = Z_OK;
    // inflate returns Z_OK while there is more to do, and each round adds only the bytes it wrote.
    // Truncated input ends in Z_BUF_ERROR and damaged input in another error, so the loop stops
    // for both.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
    }
    inflateEnd(&zs);
    // The marker text differs from the contents of the test files, so a body that is not valid
    // gzip shows up as a failed comparison.
    return rc == Z_STREAM_END ? out : "(not gzip)";
}

std::string GzipOf(const std::string& in) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream and gives the largest size the result can take.
    // That is why one deflate call with Z_FINISH is enough and no loop is needed; the string is
    // cut to the real length afterwards.
    std::string out(deflateBound(&zs, uLong(in.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Adds a web folder and a client for the web port to the running server. SetUp calls Start itself,
// so tests built on this fixture must not call it again.
class WebFolderTest : public TransportTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // The process id keeps test processes running side by side out of each other's folder, and
        // remove_all clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("corvane-web-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "site" / "sub");
        Write("site/index.html", "<!doctype html><title>Corvane</title>");
        Write("site/sub/index.html", "<p>sub</p>");
        std::string js = "// the game's script\n";
        while (js.size() < 4000) js += "Module.print('hello');\n";
        Write("site/game.js", js);
        // The length is given because the text begins with a zero byte; without it the string
        // would end up empty. With the 3000 patterned bytes added below, the file has 3008 bytes.
        std::string wasm("\0asm\1\0\0\0", 8);
        for (int i = 0; i < 3000; ++i) wasm.push_back(char(i % 7));
        Write("site/game.wasm", wasm);
        Write("site/game.data", std::string(2000, 'd'));
        Write("site/pre.js", "plain copy");
        // The compressed copy deliberately holds other text than pre.js, so a test can tell which
        // of the two files was sent.
        Write("site/pre.js.gz", GzipOf("precompressed copy"));
        Write("site/.hidden", "not for the web");
        Write("secret.txt", "outside the folder");
        // The link's name lies inside the site while its target lies outside, which a check of the
        // request path alone would not notice.
        fs::create_symlink(dir / "secret.txt", dir / "site" / "link-out");
        ServerConfig config;
        config.webDir = (dir / "site").string();
        config.webPort = 0;
        Start(config);
        web = std::make_unique<httplib::Client>("127.0.0.1", server->webPort());
        // The client must hand over bodies as they came over the wire, or the tests could not
        // compare the compressed bytes with the Content-Encoding header.
        web->set_decompress(false);
    }
    void TearDown() override {
        // The client goes first, then the server stops, and only then is the folder it serves from
        // deleted.
        web.reset();
        TransportTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Keeps the text under its relative path as the expected body for later comparisons. The
    // parent folder must already exist, since ofstream does not create one.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel, std::ios::binary) << text;
        files[rel] = text;
    }
    std::filesystem::path dir;
    std::map<std::string, std::string> files;
    std::unique_ptr<httplib::Client> web;
};

TEST_F(WebFolderTest, FilesGoOutWithTheirTypesCompressedAndRevalidated) {
    const struct {
        const char* path;
        const char* file;
        const char* type;
        bool gzipped;
    } cases[] = {
        {"/", "site/index.html", "text/html; charset=utf-8", false},  // small: as it is
        {"/sub/", "site/sub/index.html", "text/html; charset=utf-8", false},
        {"/game.js", "site/game.js", "text/javascript; charset=utf-8", true},
        {"/game.wasm", "site/game.wasm", "application/wasm", true},
        {"/game.data", "site/game.data", "application/octet-stream", true},
    };
    for (const auto& c : cases) {
        auto r = web->Get(c.path, {{"Accept-Encoding", "gzip, deflate, br"}});
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, 200) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
        // A missing header reads as an empty string, so for the small files this checks that no
        // encoding is declared.
        EXPECT_EQ(r->get_header_value("Content-Encoding"), c.gzipped ? "gzip" : "") << c.path;
        EXPECT_EQ(c.gzipped ? Gunzip(r->body) : r->body, files[c.file]) << c.path;
        EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache") << c.path;
        const std::string etag = r->get_header_value("ETag");
        ASSERT_FALSE(etag.empty()) << c.path;
        // The tag came from a request that also offered deflate and br. It must still match here,
        // where only gzip is offered, because the same gzip form is meant.
        auto again = web->Get(c.path, {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << c.path;
        EXPECT_TRUE(again->body.empty());
        // Without gzip: the file as it is, under another tag.
        auto plain = web->Get(c.path);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->body, files[c.file]);
        EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
        if (c.gzipped) {
            // With one tag for both forms, a cache holding the gzip bytes could be told 304 for a
            // request that wants the plain ones.
            EXPECT_NE(plain->get_header_value("ETag"), etag);
        }
    }
    // A precompressed copy beside the file is what goes out to a client that takes gzip.
    auto pre = web->Get("/pre.js", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(Gunzip(pre->body), "precompressed copy");
    // A quality of 0 means the coding is refused, so the copy beside the file must not be used
    // even though gzip is named.
    auto preRefused = web->Get("/pre.js", {{"Accept-Encoding", "gzip;q=0"}});
    ASSERT_TRUE(preRefused);
    EXPECT_EQ(preRefused->body, "plain copy");
}

TEST_F(WebFolderTest, NothingOutsideTheFolderNorHiddenIsServed) {
    // The paths cover plain and percent-encoded parent steps, a link leading out, a dot file, an
    // encoded zero byte, a malformed escape, an empty segment and a backslash. An ordinary missing
    // file gets the same 404, so the status does not reveal which rule applied.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/sub/..%2f..%2fsecret.txt", "/sub/../../secret.txt",
                             "/link-out", "/.hidden", "/a%00b", "/%zz", "/sub//index.html", "/missing.js",
                             "/..\\secret.txt"}) {
        // Raw sockets send each path byte for byte, whereas an HTTP library might encode or tidy
        // it before it reaches the server.
        RawClient c("127.0.0.1", server->webPort());
        ASSERT_TRUE(c.Send(std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
        const std::string reply = c.Receive();
        EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << path << ": " << reply.substr(0, 60);
        EXPECT_EQ(reply.find("outside the folder"), std::string::npos) << path;
    }
    auto post = web->Post("/index.html", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
}

TEST_F(WebFolderTest, PagesOfTheWebPortMayCallTheGamePortsAndNoOtherOrigin) {
    const std::string ours = "http://127.0.0.1:" + std::to_string(server->webPort());
    httplib::Client rank("127.0.0.1", server->rankPort()), account("127.0.0.1", server->accountPort());
    for (const std::string& origin : {ours, "http://localhost:" + std::to_string(server->webPort())}) {
        auto r = rank.Get("/getLeardBoard?begin=0&count=5", {{"Origin", origin}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), origin);
        auto post = account.Post("/save_data", {{"Origin", origin}}, "pid=x", "application/x-www-form-urlencoded");
        ASSERT_TRUE(post);
        EXPECT_EQ(post->get_header_value("Access-Control-Allow-Origin"), origin);  // refusals are readable too
    }
    // The second origin has the right host but another port, which makes it a different origin.
    // Browsers send "null" for pages without a usable origin, such as sandboxed ones.
    for (const char* other : {"http://evil.example.com", "http://127.0.0.1:1", "null"}) {
        auto r = rank.Get("/getLeardBoard?begin=0&count=5", {{"Origin", other}});
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin")) << other;
    }
    // Browsers send this OPTIONS request on their own before certain cross-origin calls and go
    // ahead only if the reply allows the origin and the method.
    auto preflight = account.Options("/save_data", {{"Origin", ours}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), ours);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
}

TEST_F(WebFolderTest, TheWebPortAnswersTheGamesOwnPathsSoThePageCallsItsOwnOrigin) {
    // What the page does: register, upload, read the board, all on the origin it came from.
    auto reg = web->Get("/guest_register?openid=web-player&uname=Web&platform=web");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->status, 200) << reg->body;
    EXPECT_NE(reg->body.find("\"pid\""), std::string::npos) << reg->body;
    auto board = web->Get("/getLeardBoard?begin=0&count=5");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    // Only the start is compared, so a charset after the media type is allowed.
    EXPECT_EQ(board->get_header_value("Content-Type").rfind("application/json", 0), 0u);
    // The same refusals as on the game ports: a write without the account's secret.
    httplib::Client account("127.0.0.1", server->accountPort());
    auto post = web->Post("/save_data", "pid=x&data=%7B%7D", "application/x-www-form-urlencoded");
    // The same request goes to the account port, and status and body must match, so the web port
    // cannot drift into rules of its own. The data field decodes to an empty JSON object.
    auto same = account.Post("/save_data", "pid=x&data=%7B%7D", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post && same);
    EXPECT_GE(post->status, 400);
    EXPECT_EQ(post->status, same->status);
    EXPECT_EQ(post->body, same->body);
    // A file that shares no name with a game path is still a file.
    auto page = web->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, files["site/index.html"]);
}

TEST_F(WebFolderTest, TheWebPortHasItsOwnHealthCheckThatFailsWhenThePageIsGone) {
    auto ok = web->Get("/healthz");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_NE(ok->body.find("\"status\":\"ok\""), std::string::npos) << ok->body;
    EXPECT_NE(ok->body.find("\"service\":\"web\""), std::string::npos) << ok->body;
    // A deploy that emptied the folder under the running server is what the check is for.
    std::filesystem::remove(dir / "site" / "index.html");
    auto gone = web->Get("/healthz");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 503) << gone->body;
    auto post = web->Post("/healthz", "x", "text/plain");  // only GET asks after health
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
}

TEST(StaticSiteRules, AcceptEncodingAndMediaTypes) {
    EXPECT_TRUE(StaticSite::AcceptsGzip("gzip"));
    EXPECT_TRUE(StaticSite::AcceptsGzip("deflate, gzip;q=0.8"));
    // The wildcard stands for any coding, gzip included, while an empty header accepts none. A
    // zero quality refuses gzip however it is written, with a space or as 0.0.
    EXPECT_TRUE(StaticSite::AcceptsGzip("*"));
    EXPECT_FALSE(StaticSite::AcceptsGzip(""));
    EXPECT_FALSE(StaticSite::AcceptsGzip("br, deflate"));
    EXPECT_FALSE(StaticSite::AcceptsGzip("gzip;q=0"));
    EXPECT_FALSE(StaticSite::AcceptsGzip("gzip; q=0.0"));
    // Extensions are matched without regard to case, and an unknown one falls back to plain binary
    // data.
    EXPECT_EQ(StaticSite::MediaType(".WASM"), "application/wasm");
    EXPECT_EQ(StaticSite::MediaType(".unknown"), "application/octet-stream");
    // A folder that does not exist is reported when the site is constructed, not at the first
    // request.
    EXPECT_THROW(StaticSite("/nonexistent-folder"), std::runtime_error);
}

}  // namespace
}  // namespace corvane::server
