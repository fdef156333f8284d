// GameStore on PostgreSQL: a small pool of connections (one per concurrent request), prepared
// statements only, and single-statement upserts so several server processes can share one database
// without losing a score.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

#include "server/GameStore.h"


namespace corvane::server {

class PostgresStore : public GameStore {
public:
    // `conninfo` is a libpq connection string ("host=... dbname=... user=..."); never logged, it may
    // hold a password. Opens `poolSize` connections at once; throws when the server cannot be reached.
    PostgresStore(const std::string& conninfo, int poolSize);
    ~PostgresStore() override;

    void Prepare() override;
    std::optional<std::string> PidByOpenid(const std::string& openid) override;
    std::optional<AccountRecord> Account(const std::string& pid) override;
    std::optional<AccountRecord> AccountByOpenid(const std::string& openid) override;
    std::optional<std::string> ResaltAccount(const std::string& pid, const std::string& newSalt, bool prove) override;
    bool RegisterGuest(const AccountRecord& account) override;
    BindOutcome Bind(const std::string& pid, const std::string& openid) override;
    SaveOutcome StoreSave(const std::string& pid, const std::string& openid, const std::string& uname,
                          const std::string& platform, const std::string& data, int64_t nowMs,
                          int keepVersions) override;
    std::optional<SaveVersion> LatestSave(const std::string& pid) override;
    int64_t SaveVersionCount(const std::string& pid) override;
    ScoreOutcome UpdateScore(const std::string& pid, const std::string& name, const std::string& head, int count,
                             const std::string& newRowId, int64_t nowUs) override;
    std::vector<BoardRow> Board(int begin, int count) override;
    std::optional<BoardRow> JustAhead(int count, const std::string& exceptPid) override;
    std::optional<int> BestScore(const std::string& pid) override;

    // Drops the game's tables (tests start from an empty database with it).
    void DropEverything();

private:
    class Lease;
    void PrepareStatements(pqxx::connection& c);

    std::string conninfo_;
    std::mutex mu_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> all_;
    std::vector<size_t> idle_;  // indices into all_
    bool prepared_ = false;
};

}  // namespace corvane::server
