// A clean world with the shipped tables loaded and the reference game server running on 127.0.0.1
// (its own in-memory SQLite database, any free ports), the client pointed at it, and an image server
// for head pictures. Frames are pumped until a condition holds; between frames the pump waits on the
// client's sockets, never sleeps.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJsonTestKit.h"
#include "online/AppInterface.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"

namespace corvane::testkit {

// A 1x1 PNG.
inline const std::string& TinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
        0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x00, 0x00, 0x00, 0x06, 0x00,
        0x02, 0x30, 0x81, 0xd0, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    static const std::string png(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return png;
}

// A PNG of `side` x `side` grey pixels, a few hundred kilobytes however large it unpacks (an
// 8000 x 8000 one is 256 MB as a decoded picture).
inline std::string BigPng(uint32_t side) {
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift : {24, 16, 8, 0}) out += char((v >> shift) & 0xff);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, uint32_t(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string ihdr;
    be32(ihdr, side);
    be32(ihdr, side);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    const std::string row(size_t(side) + 1, '\0');  // filter byte, then the row
    std::string idat;
    std::vector<unsigned char> buf(1 << 16);
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = buf.data();
            z.avail_out = uInt(buf.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", "");
    return png;
}

// Serves head pictures: /h/<any>.png a picture, /ds3/nt.png the default head, /slow/<any>.png a
// picture after `slowMs`, /big/<any>.png an 8000 x 8000 picture, anything else 404. Counts the
// requests per path and the most served at once.
class HeadServer {
public:
    HeadServer() {
        server.set_keep_alive_max_count(1);  // no kept-alive connection outlives a test
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex);
            ++hits[req.path];
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.Get(R"(/h/.*\.png)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(TinyPng(), "image/png");
        });
        server.Get(R"(/big/.*\.png)", [](const httplib::Request&, httplib::Response& res) {
            static const std::string big = BigPng(8000);
            res.set_content(big, "image/png");
        });
        server.Get("/ds3/nt.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(TinyPng(), "image/png");
        });
        server.Get(R"(/slow/.*\.png)", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++serving;
            for (int seen = mostAtOnce.load(); now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
            --serving;
            res.set_content(TinyPng(), "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~HeadServer() {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return hits[path];
    }

    int slowMs = 300;
    std::mutex mutex;
    std::map<std::string, int> hits;
    std::atomic<int> serving{0}, mostAtOnce{0};
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

class OnlineWorld {
public:
    explicit OnlineWorld(bool startServer = true) {
        store->Prepare();
        server::ServerConfig config;
        config.accountPort = 0;
        config.rankPort = 0;
        config.threads = 4;
        game = std::make_unique<server::GameServer>(*store, config);
        if (startServer) StartServer();
        auto& bus = EventDispatcher::Instance();
        bus.AddEventListener(EventDefine::EVENT_OPENID_GET_SUCCESS,
                             DataEventHandlerFunction(this, std::function<void(Corvane::EventArgs&)>(
                                                                [this](Corvane::EventArgs& e) {
                                                                    ++openIdEvents;
                                                                    if (auto s = e.Data().As<std::string>()) openIdData = *s;
                                                                })));
        bus.AddEventListener(EventDefine::EVENT_RANKSPRITEOVER,
                             EventHandlerFunction(&rankOverEvents, [this] { ++rankOverEvents; }));
        bus.AddEventListener(EventDefine::EVENT_GAME_RANK_DATA,
                             DataEventHandlerFunction(&rankData, std::function<void(Corvane::EventArgs&)>(
                                                                     [this](Corvane::EventArgs& e) {
                                                                         if (auto d = e.Data().As<gameRankData>())
                                                                             rankData.push_back(*d);
                                                                     })));
        bus.AddEventListener(EventDefine::EVENT_GAME_RANK_DATA_SPRITE,
                             EventHandlerFunction(&rankSprites, [this] { ++rankSprites; }));
    }
    // A port nobody listens on: bound, never listening, then closed.
    static int ClosedPort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return ntohs(a.sin_port);
    }
    // The server as the client sees it when it is down.
    void PointClientAtNothing() {
        const int port = ClosedPort();
        PointClientAt(port, port);
    }

    void StartServer() {
        game->Start();
        PointClientAt(game->accountPort(), game->rankPort());
    }
    void PointClientAt(int accountPort, int rankPort) {
        auto& app = platform::Application::Get();
        app.SetSetting(AppInterface::kServerSetting, "http://127.0.0.1");
        app.SetSetting(AppInterface::kAccountPortSetting, std::to_string(accountPort));
        app.SetSetting(AppInterface::kRankPortSetting, std::to_string(rankPort));
    }

    // Loads the tables as the first scene does.
    void LoadTables() {
        data.CreateReadJson();
        ASSERT_TRUE(data.RunUntilReady()) << data.Problems();
    }

    // Frames until `done` holds or `seconds` of real time passed.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            platform::HttpClient::Instance().WaitForActivity(5);
            data.engine().Step(1);
        }
        return true;
    }
    // Frames until no request of the client is in flight.
    bool Settle(double seconds = 10) {
        return Pump([] { return platform::HttpClient::Instance().activeCount() == 0; }, seconds);
    }
    bool AccountStepEnded() const {
        const auto s = AppInterface::Instance()->accountStep();
        return s == AppInterface::AccountStep::Succeeded || s == AppInterface::AccountStep::Failed;
    }

    // The server goes after the world: the client's kept-alive connections close first, so the
    // server's threads are not left waiting on them.
    std::unique_ptr<server::SqliteStore> store = std::make_unique<server::SqliteStore>(":memory:");
    std::unique_ptr<server::GameServer> game;
    ReadJsonWorld data;
    int openIdEvents = 0;
    std::string openIdData;
    int rankOverEvents = 0;
    std::vector<gameRankData> rankData;
    int rankSprites = 0;
};

}  // namespace corvane::testkit
