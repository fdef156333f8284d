// corvane-server: the reference game server. SQLite in the data folder by default, PostgreSQL when a
// connection string is given.
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/ConfigFile.h"
#include "server/GameServer.h"
#include "server/PostgresStore.h"
#include "server/ScoreCeiling.h"
#include "server/SqliteStore.h"
#include "server/Token.h"

namespace {

using namespace corvane::server;

// The defaults in this text are written by hand and must follow the values main sets, such as 16
// request threads and 4 I/O threads. It goes to stdout for --help and to stderr after an unknown
// argument.
void Usage(FILE* to) {
    std::fprintf(to,
        "usage: corvane-server [options]\n"
        "Where it listens:\n"
        "  --host ADDRESS            address to listen on (default 127.0.0.1; plain HTTP on loopback only)\n"
        "  --account-port N          accounts and saves (default 8777; 0 = any free port)\n"
        "  --rank-port N             leaderboard (default 8801)\n"
        "  --tls-cert FILE --tls-key FILE   serve HTTPS with this PEM certificate chain and key\n"
        "  --allow-plain-http        plain HTTP on a public address (TLS ended by a proxy in front)\n"
        "  --web DIR                 also serve the built web game in DIR (its .html, .js, .wasm and data)\n"
        "  --web-port N              port of --web (default 8080); it also answers the game's requests, so its\n"
        "                            pages call their own origin (they may call the game ports too)\n"
        "  --allow-origin ORIGIN     another page origin (scheme://host:port) that may call the game ports;\n"
        "                            may be given several times\n"
        "Storage:\n"
        "  --data DIR                folder of the SQLite database and the account key\n"
        "                            (default $XDG_DATA_HOME/corvane-server)\n"
        "  --postgres CONNINFO       PostgreSQL instead (libpq connection string); CORVANE_SERVER_POSTGRES is\n"
        "                            read when the flag is absent\n"
        "  --pg-pool N               PostgreSQL connections of this process (default 16)\n"
        "  --keep-versions N         save versions kept per player (default 20)\n"
        "Players:\n"
        "  --account-key-file FILE   key that makes the player secrets (default DIR/account.key, made on first\n"
        "                            start); every process on one database needs the same\n"
        "  --signin-key-file FILE    key shared with the sign-in service to check its proofs;\n"
        "                            CORVANE_SERVER_SIGNIN_KEY is read when absent; without one, proofs are off\n"
        "  --writes-per-minute N     save uploads and score updates per player (default 30; 0 = no limit)\n"
        "  --max-score N             highest score taken (default: from the tables, see --tables)\n"
        "  --tables DIR              the game's tables, for the default --max-score (default: the source tree's)\n"
        "  --test-heads              take plain-http and loopback head addresses (tests only)\n"
        "Connections:\n"
        "  --threads N               request handlers at once (default 16)\n"
        "  --io-threads N            threads moving bytes for all connections (default 4)\n"
        "  --per-address N           open connections per client address (default 128)\n"
        "  --header-timeout S        seconds for a request head, and for an idle kept-alive connection (default 10)\n"
        "  --body-timeout S          seconds for a request body (default 30)\n"
        "Operating:\n"
        "  --log-level LEVEL         one line per request (method, path, status, time): all (default),\n"
        "                            refusals (4xx and 5xx), errors (5xx) or off\n"
        "  --config FILE             settings from FILE, one \"name = value\" a line for each --name value\n"
        "                            (a switch: \"name = true\"); the command line wins over the file\n"
        "  --help                    this text\n"
        "GET /healthz on each port (the web port's too) answers {\"status\":\"ok\"}. SIGTERM or SIGINT stop the\n"
        "server after the requests in flight.\n");
}

// Exit code 2 marks a bad command line, as in main; failures after parsing give 1. std::exit does
// not destroy main's locals, so this suits argument parsing, where no store or server exists yet.
[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "corvane-server: %s\n", why.c_str());
    std::exit(2);
}

int Number(const std::string& flag, const char* text, int lo, int hi) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // An empty text leaves end at its start and "80x" leaves it at the x, so both are refused. A
    // number too large for long comes back as the largest long, which the range test refuses where
    // long is wider than int.
    if (!end || *end || end == text || v < lo || v > hi)
        Die(flag + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(v);
}

// Line breaks at the end are not part of the key; blanks and other bytes are. The length is tested
// after that cut, so 16 characters and a newline pass while 15 and a newline do not.
std::string ReadKey(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the key file " + file);
    std::ostringstream s;
    s << in.rdbuf();
    std::string key = s.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.size() < 16) throw std::runtime_error("the key in " + file + " is shorter than 16 bytes");
    return key;
}

// The account key in the data folder, made (readable by this user only) when it is not there yet.
std::string DataFolderKey(const std::string& file) {
    // O_EXCL creates the file only when none exists, so a restart never overwrites the key. When
    // the open fails, as it does for an existing file, control falls through to ReadKey, which
    // throws if the file cannot be read.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        const std::string key = RandomToken("", 64) + "\n";
        // A short write counts as failure, and fsync puts the key on disk before any player secret
        // is made from it.
        const bool ok = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) throw std::runtime_error("cannot write the key file " + file);
    }
    return ReadKey(file);
}

// Room for many connections: the soft limit of open files up to the hard one.
void RaiseFileLimit() {
    rlimit r{};
    // A process may raise its soft limit to the hard one without privileges. A failure is ignored:
    // the server then runs with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

}  // namespace

// Starts from defaults, lets the arguments overwrite them, then sets up the keys, the store and
// the server in that order and waits for a signal. Returns 0 after a stop or --help, 1 when setup
// throws and 2 for bad arguments.
int main(int argc, char** argv) {
    ServerConfig config;
    config.threads = 16;
    config.ioThreads = 4;
    config.boardCacheMs = 1000;  // a page read again within a second costs no database call
    config.requestLog = RequestLogLevel::All;
    std::string dataDir;
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative to the working directory, so a start from elsewhere uses another database and key.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dataDir = std::string(xdg) + "/corvane-server";
    else if (const char* home = std::getenv("HOME"); home && *home) dataDir = std::string(home) + "/.local/share/corvane-server";
    else dataDir = "corvane-server-data";
    std::string postgres, accountKeyFile, signinKeyFile, tablesDir = ScoreCeiling::DefaultTablesDir();
    int pgPool = 16;  // database connections per process; requests beyond wait for a free one
    // -1 means the option was not given; 0 cannot serve, because --max-score 0 is allowed.
    int maxScore = -1;
    // Read before the arguments, so --postgres replaces it.
    if (const char* env = std::getenv("CORVANE_SERVER_POSTGRES")) postgres = env;
    std::vector<std::string> args;
    if (std::string error; !ConfigFile::Expand(argc, argv, args, error)) {
        std::fprintf(stderr, "corvane-server: %s\n", error.c_str());
        return 2;
    }
    const int count = int(args.size());
    // For an option given twice the later value wins, except --allow-origin, which collects each
    // one. Switches can only be turned on.
    for (int i = 0; i < count; ++i) {
        const std::string a = args[size_t(i)];
        // Moves i on to the option's value, so a branch must call it once only. The pointer stays
        // valid because args does not change during the loop.
        auto value = [&]() -> const char* {
            if (i + 1 >= count) Die(a + " needs a value");
            return args[size_t(++i)].c_str();
        };
        if (a == "--host") config.host = value();
        else if (a == "--data") dataDir = value();
        else if (a == "--postgres") postgres = value();
        else if (a == "--tls-cert") config.tlsCert = value();
        else if (a == "--tls-key") config.tlsKey = value();
        else if (a == "--allow-plain-http") config.allowPlainHttp = true;
        else if (a == "--threads") config.threads = Number(a, value(), 1, 512);
        else if (a == "--io-threads") config.ioThreads = Number(a, value(), 1, 64);
        else if (a == "--pg-pool") pgPool = Number(a, value(), 1, 256);
        else if (a == "--account-port") config.accountPort = Number(a, value(), 0, 65535);
        else if (a == "--rank-port") config.rankPort = Number(a, value(), 0, 65535);
        else if (a == "--web") config.webDir = value();
        else if (a == "--web-port") config.webPort = Number(a, value(), 0, 65535);
        else if (a == "--allow-origin") config.allowOrigins.push_back(value());
        else if (a == "--keep-versions") config.keepVersions = Number(a, value(), 1, 10000);
        else if (a == "--account-key-file") accountKeyFile = value();
        else if (a == "--signin-key-file") signinKeyFile = value();
        else if (a == "--writes-per-minute") config.writesPerMinute = Number(a, value(), 0, 1000000);
        else if (a == "--max-score") maxScore = Number(a, value(), 0, 2147483647);
        else if (a == "--tables") tablesDir = value();
        else if (a == "--test-heads") config.testHeads = true;
        else if (a == "--per-address") config.limits.connectionsPerAddress = Number(a, value(), 1, 1000000);
        else if (a == "--header-timeout") config.limits.headerSeconds = Number(a, value(), 1, 3600);
        else if (a == "--body-timeout") config.limits.bodySeconds = Number(a, value(), 1, 3600);
        else if (a == "--log-level") {
            const std::string v = value();
            if (v == "all") config.requestLog = RequestLogLevel::All;
            else if (v == "refusals") config.requestLog = RequestLogLevel::Refusals;
            else if (v == "errors") config.requestLog = RequestLogLevel::Errors;
            else if (v == "off") config.requestLog = RequestLogLevel::Off;
            else Die("--log-level takes all, refusals, errors or off");
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "corvane-server: unknown argument '%s'\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }

    // Signals are taken by a waiting thread; the request threads never see them.
    sigset_t signals;
    // The mask must be set before the server makes its threads, since new threads inherit it.
    // sigwait needs these signals blocked too, and a SIGTERM during startup stays pending until
    // that wait.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed raises SIGPIPE, which would end the process;
    // when it is ignored, the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    RaiseFileLimit();

    try {
        // The tables are read only without --max-score, so a server given that option runs without
        // them.
        config.maxScore = maxScore >= 0 ? maxScore : ScoreCeiling::FromTables(tablesDir);

        // Needed with PostgreSQL too, as the account key lives here unless --account-key-file is
        // given. It comes first because creating the key or the database file does not create its
        // folder.
        std::filesystem::create_directories(dataDir);
        config.accountKey = accountKeyFile.empty()
                                ? DataFolderKey((std::filesystem::path(dataDir) / "account.key").string())
                                : ReadKey(accountKeyFile);
        // The file wins over the environment variable; with neither, signinKey keeps its default.
        if (!signinKeyFile.empty()) config.signinKey = ReadKey(signinKeyFile);
        else if (const char* env = std::getenv("CORVANE_SERVER_SIGNIN_KEY"); env && *env) config.signinKey = env;

        std::unique_ptr<GameStore> store;
        std::string where;
        if (!postgres.empty()) {
            store = std::make_unique<PostgresStore>(postgres, pgPool);
            where = "PostgreSQL";
        } else {
            const std::string file = (std::filesystem::path(dataDir) / "corvane-server.sqlite").string();
            store = std::make_unique<SqliteStore>(file);
            where = "SQLite " + file;
        }
        store->Prepare();
        {
            // The server is given the store itself, not a copy, so the store must outlive it. This
            // block destroys the server before store.reset() closes the database.
            GameServer server(*store, config);
            server.Start();
            // The ports are asked of the server, not the config, because port 0 means any free
            // port and only the started server knows which.
            std::printf("corvane-server: %s on %s, account service port %d, leaderboard port %d, storage %s\n",
                        server.tls() ? "https" : "http", config.host.c_str(), server.accountPort(), server.rankPort(),
                        where.c_str());
            if (server.webPort())
                std::printf("corvane-server: web pages from %s on port %d\n", config.webDir.c_str(), server.webPort());
            std::printf("corvane-server: sign-in proofs are %s; scores up to %d; %d writes per player a minute\n",
                        server.proofsOn() ? "checked" : "off (no --signin-key-file)", server.maxScore(),
                        config.writesPerMinute);
            // On a pipe or file stdout is buffered, so without the flush a script waiting for the
            // port numbers would see nothing yet.
            std::fflush(stdout);
            int sig = 0;
            // Main sleeps here until either signal comes. The shutdown then runs as ordinary code
            // and not in a signal handler, where printf and locks are not allowed.
            sigwait(&signals, &sig);
            std::printf("corvane-server: stopping\n");
            std::fflush(stdout);
            server.Stop();
        }
        store.reset();  // closes the database
        std::printf("corvane-server: stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
