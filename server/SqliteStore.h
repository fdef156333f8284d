// GameStore on an SQLite file: one connection guarded by a lock, write-ahead journal, prepared
// statements with bound parameters only.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "server/GameStore.h"

// Names are enough here because db_ is a plain pointer, so code that includes this header does not
// need SQLite's own header.
struct sqlite3;
struct sqlite3_stmt;

namespace corvane::server {

class SqliteStore : public GameStore {
public:
    // Opens (creating) the database file; ":memory:" gives a private in-memory database.
    explicit SqliteStore(const std::string& path);
    // Declared here and defined elsewhere because cache_ points to a type left incomplete in this
    // header, and unique_ptr needs the complete type to delete it.
    ~SqliteStore() override;

    // The fuzz target calls this once, straight after constructing the store and before any query.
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
    // The fuzz target compares this id, and the count below, before and after a refused upload:
    // neither may change.
    std::optional<SaveVersion> LatestSave(const std::string& pid) override;
    int64_t SaveVersionCount(const std::string& pid) override;
    ScoreOutcome UpdateScore(const std::string& pid, const std::string& name, const std::string& head, int count,
                             const std::string& newRowId, int64_t nowUs) override;
    std::vector<BoardRow> Board(int begin, int count) override;
    std::optional<BoardRow> JustAhead(int count, const std::string& exceptPid) override;
    std::optional<int> BestScore(const std::string& pid) override;

private:
    class Statement;
    Statement& Stmt(const char* sql);
    void Exec(const char* sql);
    // Does not return, so a caller needs no value to hand back after it.
    [[noreturn]] void Fail(const std::string& what);

    // A mutex member also rules out copying, so two stores cannot end up holding the same db_.
    std::mutex mu_;
    sqlite3* db_ = nullptr;
    std::string path_;
    struct Cache;
    // Members are destroyed after the destructor's body, so whatever in here depends on db_ has to
    // be released in that body before the connection closes.
    std::unique_ptr<Cache> cache_;
};

}  // namespace corvane::server
