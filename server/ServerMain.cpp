// corvane-server: the reference game server. SQLite in the data folder by default, PostgreSQL when a
// connection string is given.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "server/ConfigFile.h"
#include "server/GameServer.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace {

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: corvane-server [--host 127.0.0.1] [--data DIR] [--postgres CONNINFO]\n"
                 "                      [--tls-cert FILE --tls-key FILE] [--account-port 8777] [--rank-port 8801]\n"
                 "                      [--threads N] [--pg-pool N] [--allow-plain-http] [--config FILE]\n"
                 "  --config FILE       settings from FILE, one \"name = value\" a line for each --name value\n"
                 "                      (a switch: \"name = true\"); the command line wins over the file\n"
                 "  --threads N         request threads per port (default 64; one per connected client)\n"
                 "  --pg-pool N         PostgreSQL connections of this process (default 16)\n"
                 "  --data DIR          folder of the SQLite database (default: $XDG_DATA_HOME/corvane-server)\n"
                 "  --postgres CONNINFO libpq connection string; the environment variable\n"
                 "                      CORVANE_SERVER_POSTGRES is read when the flag is absent\n"
                 "  --allow-plain-http  serve plain HTTP on a public address (TLS ended in front)\n");
}

bool ParsePort(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 65535) return false;
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace corvane::server;
    ServerConfig config;
    // A kept-alive client holds a request thread while it is connected: room for many.
    config.threads = 64;
    std::string dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dataDir = std::string(xdg) + "/corvane-server";
    else if (const char* home = std::getenv("HOME"); home && *home) dataDir = std::string(home) + "/.local/share/corvane-server";
    else dataDir = "corvane-server-data";
    std::string postgres;
    int pgPool = 16;  // database connections per process; requests beyond wait for a free one
    if (const char* env = std::getenv("CORVANE_SERVER_POSTGRES")) postgres = env;
    std::vector<std::string> args;
    if (std::string error; !ConfigFile::Expand(argc, argv, args, error)) {
        std::fprintf(stderr, "corvane-server: %s\n", error.c_str());
        return 2;
    }
    const int count = int(args.size());
    for (int i = 0; i < count; ++i) {
        const std::string a = args[size_t(i)];
        auto value = [&]() -> const char* {
            if (i + 1 >= count) {
                std::fprintf(stderr, "corvane-server: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return args[size_t(++i)].c_str();
        };
        if (a == "--host") config.host = value();
        else if (a == "--data") dataDir = value();
        else if (a == "--postgres") postgres = value();
        else if (a == "--tls-cert") config.tlsCert = value();
        else if (a == "--tls-key") config.tlsKey = value();
        else if (a == "--allow-plain-http") config.allowPlainHttp = true;
        else if (a == "--threads") config.threads = std::atoi(value());
        else if (a == "--pg-pool") pgPool = std::atoi(value());
        else if (a == "--account-port" || a == "--rank-port") {
            int port = 0;
            if (!ParsePort(value(), port)) {
                std::fprintf(stderr, "corvane-server: %s takes a port number from 0 to 65535\n", a.c_str());
                return 2;
            }
            (a == "--account-port" ? config.accountPort : config.rankPort) = port;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "corvane-server: unknown argument '%s'\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (pgPool < 1 || pgPool > 256) {
        std::fprintf(stderr, "corvane-server: --pg-pool takes 1 to 256\n");
        return 2;
    }
    if (config.threads < 1 || config.threads > 512) {
        std::fprintf(stderr, "corvane-server: --threads takes 1 to 512\n");
        return 2;
    }

    // Signals are taken by a waiting thread; the request threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        std::unique_ptr<GameStore> store;
        std::string where;
        if (!postgres.empty()) {
            store = std::make_unique<PostgresStore>(postgres, pgPool);
            where = "PostgreSQL";
        } else {
            std::filesystem::create_directories(dataDir);
            const std::string file = (std::filesystem::path(dataDir) / "corvane-server.sqlite").string();
            store = std::make_unique<SqliteStore>(file);
            where = "SQLite " + file;
        }
        store->Prepare();
        GameServer server(*store, config);
        server.Start();
        std::printf("corvane-server: %s on %s, account service port %d, leaderboard port %d, storage %s\n",
                    server.tls() ? "https" : "http", config.host.c_str(), server.accountPort(), server.rankPort(),
                    where.c_str());
        std::fflush(stdout);
        int sig = 0;
        sigwait(&signals, &sig);
        std::printf("corvane-server: stopping\n");
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
