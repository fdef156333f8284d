// The program build/corvane-server itself: it says where it listens, keeps its accounts in its data
// folder across a restart, logs one line per request without secrets, lists its settings, finishes
// a request in flight on SIGTERM, and loses no acknowledged write when killed outright (SIGKILL), on
// SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <fcntl.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/ServerTestKit.h"

namespace corvane::server {
namespace {

// Runs the built server program as a child process and checks it from outside, through its printed
// lines, log file, HTTP ports and stored data. A test that needs a running server makes a TempDir
// first, then a ServerProcess on that folder, which picks free ports and reads them from the first
// printed line. Requests go to those ports, and Stop, or Signal followed by Wait, ends the child
// and gives its exit code. The restart tests start another process on the same folder and compare
// what it holds with what the earlier one had answered.
std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/corvane-server-XXXXXX";
        path = mkdtemp(tmpl);
    }
    // Locals are destroyed in reverse order, so a ServerProcess declared after its TempDir has
    // ended before the folder is removed.
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string path;
};

// The program with its stdout read line by line (its banner, its stop lines) and its stderr (the
// request log) in a file.
class ServerProcess {
public:
    // Returns once the child has printed its first line or closed its stdout, so a test can
    // connect right after construction. Port 0 lets the system choose a free port, which keeps
    // tests running side by side apart.
    ServerProcess(const std::string& dataDir, std::vector<std::string> extra = {}) : log_(dataDir + "/stderr.log") {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {CORVANE_SERVER_BINARY, "--data", dataDir, "--account-port", "0",
                                         "--rank-port", "0", "--threads", "4"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            // Appending without truncation lets a second server on the same folder add to the log
            // of the first.
            const int err = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(err, 2);
            close(out[0]);
            // execv wants a null-terminated array of mutable pointers. They point into args, which
            // stays alive until the new program replaces this one.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit leaves the stdio buffers and exit handlers
            // copied from the test process alone, and 127 is the shell's code for a command that
            // could not be run.
            _exit(127);
        }
        // While the parent holds its own copy of the write end, the pipe never reports its end,
        // and Line would block after the program is gone.
        close(out[1]);
        out_ = fdopen(out[0], "r");
        banner = Line();
        std::sscanf(banner.c_str(), "corvane-server: %*s on 127.0.0.1, account service port %d, leaderboard port %d",
                    &accountPort, &rankPort);
    }
    // The next line the program printed ("" at its end).
    std::string Line() {
        // A line keeps its newline, so a printed blank line is "\n" and stays distinct from the ""
        // at the end. Text beyond 1023 characters comes back in the next call.
        char line[1024] = {0};
        if (!out_ || !std::fgets(line, sizeof line, out_)) return {};
        return line;
    }
    void Signal(int sig) {
        // kill with process 0 would signal the test's own process group, so nothing is sent before
        // a start or after Wait.
        if (pid_ > 0) kill(pid_, sig);
    }
    // Waits for the program to end: its exit code, or -signal.
    int Wait() {
        // -1000 lies outside both exit codes (0 to 255) and negated signal numbers, so it can only
        // mean there was no child.
        if (pid_ <= 0) return -1000;
        int status = 0;
        waitpid(pid_, &status, 0);
        // The process number is free for reuse once waitpid has returned. Clearing it keeps later
        // signals away from a stranger and leaves the destructor nothing to do.
        pid_ = 0;
        // The read end stays open until the child has ended, so its last lines do not hit a closed
        // pipe.
        if (out_) std::fclose(out_);
        out_ = nullptr;
        // A normal exit with code 0 gives 0, and a death by SIGKILL (9) gives -9.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    int Stop() {
        Signal(SIGTERM);
        return Wait();
    }
    // A failed ASSERT leaves the test early; the child is then killed and reaped here instead of
    // outliving the test.
    ~ServerProcess() {
        if (pid_ > 0) {
            Signal(SIGKILL);
            Wait();
        }
    }
    std::string Log() const { return Slurp(log_); }

    std::string banner;
    // Both ports stay 0 when the banner does not match the expected form, which is why tests check
    // for a value above 0 before connecting.
    int accountPort = 0;
    int rankPort = 0;

private:
    std::string log_;
    pid_t pid_ = 0;
    FILE* out_ = nullptr;
};

TEST(ServerProgram, ServesFromItsDataFolderKeepsAccountsAcrossARestartAndLogsNoSecret) {
    TempDir dir;
    std::string pid, secret;
    {
        ServerProcess server(dir.path);
        ASSERT_GT(server.rankPort, 0) << server.banner;
        EXPECT_NE(server.banner.find("SQLite " + dir.path), std::string::npos) << server.banner;
        // The constructor has already consumed the banner, so this is the second printed line.
        EXPECT_NE(server.Line().find("sign-in proofs are off"), std::string::npos);
        httplib::Client c("127.0.0.1", server.accountPort);
        auto r = c.Get("/guest_register?uname=wx&openid=keeper-openid-1234");
        ASSERT_TRUE(r);
        // A missing field reads as "" and is caught by the ASSERT below.
        pid = nlohmann::json::parse(r->body).value("pid", "");
        secret = nlohmann::json::parse(r->body).value("secret", "");
        ASSERT_FALSE(pid.empty());
        auto up = c.Post("/save_data", "pid=" + pid + "&openid=keeper-openid-1234&data=%7B%7D&secret=" + secret,
                         "application/x-www-form-urlencoded");
        ASSERT_TRUE(up);
        EXPECT_EQ(up->status, 200);
        httplib::Client rank("127.0.0.1", server.rankPort);
        auto health = rank.Get("/healthz");
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 200);
        // The log is read after the program has ended, so lines written during its stop are in the
        // file too.
        EXPECT_EQ(server.Stop(), 0);
        const std::string log = server.Log();
        // The status follows the path directly, which shows that the query string, with the openid
        // in it, was left out.
        EXPECT_NE(log.find("account GET /guest_register 200"), std::string::npos) << log;
        EXPECT_NE(log.find("account POST /save_data 200"), std::string::npos) << log;
        EXPECT_NE(log.find("leaderboard GET /healthz 200"), std::string::npos) << log;
        // Searching for the front part of the openid also catches a shortened form of it. It was
        // sent in a query and in a form body.
        EXPECT_EQ(log.find("keeper-openid"), std::string::npos) << log;
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/corvane-server.sqlite"));
    EXPECT_EQ(std::filesystem::status(dir.path + "/account.key").permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    {
        // The same account key: the same secret after the restart.
        ServerProcess again(dir.path);
        ASSERT_GT(again.accountPort, 0) << again.banner;
        httplib::Client c("127.0.0.1", again.accountPort);
        // Nothing registers in this second run, so the pid has to come from what the first process
        // stored.
        auto r = c.Get("/get_pid_by_openid?openid=keeper-openid-1234");
        ASSERT_TRUE(r);
        EXPECT_EQ(nlohmann::json::parse(r->body).value("pid", ""), pid);
        EXPECT_EQ(nlohmann::json::parse(r->body).value("secret", ""), secret);
    }
}

TEST(ServerProgram, HelpSaysEverySetting) {
    TempDir dir;
    const std::string out = dir.path + "/help.txt";
    const std::string cmd = std::string(CORVANE_SERVER_BINARY) + " --help > " + out;
    // std::system gives the wait status, where 0 means the program ran and exited with code 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string help = Slurp(out);
    for (const char* flag : {"--host", "--account-port", "--rank-port", "--tls-cert", "--tls-key", "--allow-plain-http",
                             "--web", "--web-port", "--allow-origin", "--data", "--postgres", "--pg-pool",
                             "--keep-versions", "--account-key-file", "--signin-key-file", "--writes-per-minute",
                             "--max-score", "--tables", "--test-heads", "--threads", "--io-threads", "--per-address",
                             "--header-timeout", "--body-timeout", "--log-level", "/healthz", "SIGTERM"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    // An unknown flag must end the program with a failure code instead of being ignored.
    EXPECT_NE(std::system((std::string(CORVANE_SERVER_BINARY) + " --no-such-flag 2>/dev/null").c_str()), 0);
}

// A plain socket lets the test send one request in two pieces. Gives -1 on failure; otherwise the
// caller owns the socket and closes it.
int Connect(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

TEST(ServerProgram, SigtermFinishesTheRequestInFlightThenStops) {
    TempDir dir;
    ServerProcess server(dir.path);
    ASSERT_GT(server.rankPort, 0) << server.banner;
    const int s = Connect(server.rankPort);
    ASSERT_GE(s, 0);
    const std::string body = "pid=nobody&count=3&name=n&secret=x";
    // Content-Length announces the full 34 bytes, while the first send carries just the 10 of
    // "pid=nobody", so the server has to wait for 24 more.
    const std::string head = "POST /updateLeardBoard HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    const std::string first = head + body.substr(0, 10);
    // MSG_NOSIGNAL turns a closed connection into an error result; otherwise SIGPIPE would end the
    // test process.
    ASSERT_EQ(send(s, first.data(), first.size(), MSG_NOSIGNAL), ssize_t(first.size()));
    // The request is in flight once a healthz on another connection has been answered after it.
    httplib::Client probe("127.0.0.1", server.rankPort);
    ASSERT_TRUE(probe.Get("/healthz"));
    server.Signal(SIGTERM);
    // Reads on until the stop is announced. An empty line means the output ended without it, and
    // the ASSERT then prevents an endless loop.
    std::string line;
    while ((line = server.Line()).find("stopping") == std::string::npos) ASSERT_FALSE(line.empty());
    // The remainder goes out after the stop was announced, so the request is completed during the
    // shutdown itself.
    const std::string rest = body.substr(10);
    ASSERT_EQ(send(s, rest.data(), rest.size(), MSG_NOSIGNAL), ssize_t(rest.size()));
    std::string reply;
    char buf[4096];
    // Runs until the server closes the connection, so the whole reply is collected.
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) reply.append(buf, size_t(n));
    close(s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << reply;  // answered (no such pid), not cut off
    EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
    EXPECT_EQ(server.Wait(), 0);
}

// Clients upload saves and post scores while the server is killed outright, again and again; after
// each restart every write it acknowledged is there.
class ServerDurability : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerDurability, AKilledServerLosesNoAcknowledgedWrite) {
    // Skipping returns from the test here, before any process or schema is made.
    CORVANE_SKIP_WITHOUT_POSTGRES(GetParam());
    TempDir dir;
    // The highest score sent is 5399 (round 5, k 399), far below the 1000000 given as the maximum.
    std::vector<std::string> extra = {"--writes-per-minute", "0", "--log-level", "off", "--max-score", "1000000"};
    if (GetParam() == "postgres") {
        // The returned store is dropped at once; what counts is that the schema is emptied and
        // prepared. This happens once, before the rounds, because they must share their data.
        testkit::MakeStore("postgres");  // an empty schema of this test's own
        extra.push_back("--postgres");
        extra.push_back(testkit::PostgresConninfo());
    }
    constexpr int kPlayers = 6, kKills = 6, kAcksPerRound = 40;
    std::vector<std::string> pids(kPlayers), secrets(kPlayers);
    // Writers change both maps under mu. The main thread reads them without the lock, but only
    // when no writer is running.
    std::map<int, int> ackedSave, ackedScore;  // per player: the newest acknowledged save and best score
    // Six kills need seven starts: rounds 0 to 5 write and are killed, and round 6 checks what
    // round 5 left.
    for (int round = 0; round <= kKills; ++round) {
        ServerProcess server(dir.path, extra);
        ASSERT_GT(server.accountPort, 0) << server.banner << server.Log();
        httplib::Client account("127.0.0.1", server.accountPort), rank("127.0.0.1", server.rankPort);
        if (round == 0)
            for (int p = 0; p < kPlayers; ++p) {
                auto r = account.Get(("/guest_register?uname=wx&openid=durable-" + std::to_string(p)).c_str());
                ASSERT_TRUE(r);
                pids[size_t(p)] = nlohmann::json::parse(r->body).value("pid", "");
                secrets[size_t(p)] = nlohmann::json::parse(r->body).value("secret", "");
            }
        // What the last server acknowledged is all there.
        for (const auto& [p, v] : ackedSave) {
            auto r = account.Get(("/get_pid_by_openid?openid=durable-" + std::to_string(p)).c_str());
            ASSERT_TRUE(r);
            EXPECT_EQ(nlohmann::json::parse(r->body).value("pid", ""), pids[size_t(p)]);
        }
        if (round > 0) {
            // The data is read through a store of its own, as the restarted server keeps it.
            std::unique_ptr<GameStore> check;
            if (GetParam() == "postgres")
                check = std::make_unique<PostgresStore>(testkit::PostgresConninfo(), 1);
            else
                check = std::make_unique<SqliteStore>(dir.path + "/corvane-server.sqlite");
            check->Prepare();
            for (const auto& [p, v] : ackedSave) {
                const auto latest = check->LatestSave(pids[size_t(p)]);
                ASSERT_TRUE(latest) << p;
                // The stored value may be ahead, because a write can be kept while its answer is
                // lost in the kill. With 36 acknowledged, a stored 40 passes and a stored 32
                // fails.
                EXPECT_GE(nlohmann::json::parse(latest->data).value("v", -1), v) << "player " << p << " round " << round;
            }
            // A missing score counts as -1, below any acknowledged one, and so fails.
            for (const auto& [p, s] : ackedScore) EXPECT_GE(check->BestScore(pids[size_t(p)]).value_or(-1), s);
        }
        if (round == kKills) break;  // the last restart only checks
        // Writers until enough acknowledgements, then the kill while they still write.
        std::atomic<int> acks{0};
        std::atomic<bool> stop{false};
        std::mutex mu;
        std::vector<std::thread> writers;
        // Writer t serves players t and t + 3, changing after every two requests: for t = 1, k 0
        // and 1 go to player 1, k 2 and 3 to player 4. Even k saves, odd k posts a score.
        for (int t = 0; t < 3; ++t)
            writers.emplace_back([&, t] {
                httplib::Client a("127.0.0.1", server.accountPort), r("127.0.0.1", server.rankPort);
                // The time limits keep a writer from hanging on a server that has just been
                // killed.
                a.set_read_timeout(5);
                r.set_read_timeout(5);
                for (int k = 0; k < 400 && !stop; ++k) {
                    // Each player has one writer, so its newest acknowledged save is its highest.
                    const int p = t + 3 * ((k / 2) % 2);
                    // k stays below 1000, so values rise across rounds as well: round 2 with k 7
                    // gives 2007, above anything from round 1.
                    const int v = round * 1000 + k;
                    const std::string who = "pid=" + pids[size_t(p)] + "&secret=" + secrets[size_t(p)];
                    if (k % 2 == 0) {
                        // The encoded data reads {"v":7} for v = 7, the field the check after the
                        // restart looks at.
                        auto res = a.Post("/save_data",
                                          who + "&openid=durable-" + std::to_string(p) + "&data=%7B%22v%22%3A" +
                                              std::to_string(v) + "%7D",
                                          "application/x-www-form-urlencoded");
                        // No answer, or one other than 200, is not an acknowledgement: nothing is
                        // recorded, and the writer ends.
                        if (!res || res->status != 200) break;
                        std::lock_guard<std::mutex> lock(mu);
                        ackedSave[p] = std::max(ackedSave[p], v);
                    } else {
                        auto res = r.Post("/updateLeardBoard", who + "&count=" + std::to_string(v) + "&name=d",
                                          "application/x-www-form-urlencoded");
                        if (!res || res->status != 200) break;
                        std::lock_guard<std::mutex> lock(mu);
                        ackedScore[p] = std::max(ackedScore[p], v);
                    }
                    // The atomic increment hands the value 40 to exactly one writer, so one kill
                    // is sent while the other two may be in the middle of a request.
                    if (++acks == kAcksPerRound) server.Signal(SIGKILL);
                }
            });
        // The joins come before Wait, which clears the process number that a writer may still be
        // using in Signal.
        for (auto& w : writers) w.join();
        stop = true;
        // Covers a round whose writers ended before the fortieth acknowledgement. A child already
        // killed but not yet reaped keeps its number, so a second signal does no harm.
        server.Signal(SIGKILL);
        EXPECT_EQ(server.Wait(), -SIGKILL);
        EXPECT_GE(acks.load(), kAcksPerRound);
    }
    // Shows that each of the six players had at least one acknowledged save, so none was left out
    // of the checks.
    EXPECT_EQ(ackedSave.size(), size_t(kPlayers));
}

// The parameter becomes the end of the test name, so a failure shows which storage it was.
INSTANTIATE_TEST_SUITE_P(Storage, ServerDurability, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace corvane::server
