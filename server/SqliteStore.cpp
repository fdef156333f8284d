/*
 * Keeps accounts, save versions and the score board behind one SQLite connection. The connection
 * is opened without SQLite's own locking and its cached statements are shared, so each query
 * method holds mu_ until its rows are copied out; Stmt and Exec take no lock themselves. Stmt
 * prepares a query on first use and hands it back reset, ready to bind and step. Prepare must run
 * first, as it makes the tables. Database errors throw, while expected misses come back as
 * nullopt, false or an outcome.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <map>
#include <stdexcept>

namespace corvane::server {

// A prepared statement, reset and cleared on every use.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement& Begin() {
        // Reset keeps the old bound values, so they are cleared as well; a parameter left unbound
        // is then NULL, not a leftover.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        next_ = 1;
        return *this;
    }
    // The first call after Begin fills ?1, the next ?2. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, so v may be gone before Step.
    Statement& Bind(const std::string& v) {
        Check(sqlite3_bind_text(s_, next_++, v.data(), int(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int64_t v) {
        Check(sqlite3_bind_int64(s_, next_++, v));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    // Steps a statement that may break a uniqueness rule: false when it did.
    bool StepUnique() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        // The extended code tells a duplicate key, answered with false, from other broken
        // constraints such as NOT NULL, which throw.
        if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
            sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY)
            return false;
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int col) const {
        // The text is fetched before its length, so the count is that of the UTF-8 form. NULL
        // gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(s_, col))) : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: cannot bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int next_ = 1;
};

struct SqliteStore::Cache {
    // The key is the address of the SQL text, not its content, so callers must pass string
    // literals and never a reused buffer.
    std::map<const char*, std::unique_ptr<Statement>> statements;
};

namespace {

// Keeps a transaction open for a block; rolls back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so no other connection can change what the
    // block has read before it writes.
    explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Run("COMMIT");
        done_ = true;
    }

private:
    void Run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    bool done_ = false;
};

// AUTOINCREMENT never hands out an id again, so a higher id in saves is a newer version.
// board_rank has the order Board asks for.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    pid TEXT PRIMARY KEY,
    openid TEXT NOT NULL UNIQUE,
    uname TEXT NOT NULL,
    platform TEXT NOT NULL,
    register_ms INTEGER NOT NULL,
    salt TEXT NOT NULL DEFAULT '',
    proven INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS saves (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    pid TEXT NOT NULL,
    received_ms INTEGER NOT NULL,
    uname TEXT NOT NULL,
    platform TEXT NOT NULL,
    data TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS saves_by_pid ON saves (pid, id);
CREATE TABLE IF NOT EXISTS board (
    pid TEXT PRIMARY KEY,
    row_id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    head TEXT NOT NULL,
    score INTEGER NOT NULL,
    reached_us INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS board_rank ON board (score DESC, reached_us ASC, row_id ASC);
)SQL";

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : path_(path), cache_(std::make_unique<Cache>()) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite may give a handle even when opening fails. Its message is copied first, then it
        // is closed here, because no destructor runs after a throwing constructor.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("sqlite: cannot open " + path + ": " + why);
    }
    // Waits up to 5 seconds for a lock held by another connection before failing as busy.
    sqlite3_busy_timeout(db_, 5000);
}

SqliteStore::~SqliteStore() {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    cache_.reset();
    sqlite3_close(db_);
}

void SqliteStore::Fail(const std::string& what) { throw std::runtime_error("sqlite: " + what); }

void SqliteStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        Fail(why);
    }
}

SqliteStore::Statement& SqliteStore::Stmt(const char* sql) {
    // If preparing throws, the slot stays empty and the next call tries again.
    auto& slot = cache_->statements[sql];
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return slot->Begin();
}

void SqliteStore::Prepare() {
    std::lock_guard<std::mutex> lock(mu_);
    if (path_ != ":memory:") Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec(kSchema);
    // A database made before player secrets: its accounts get the columns, empty.
    bool haveSalt = false;
    {
        // IF NOT EXISTS leaves an older accounts table as it is, so its columns are looked up.
        // Reading to the last row ends this query before ALTER TABLE.
        auto& cols = Stmt("SELECT name FROM pragma_table_info('accounts')");
        while (cols.Step()) haveSalt = haveSalt || cols.Text(0) == "salt";
    }
    if (!haveSalt) {
        Exec("ALTER TABLE accounts ADD COLUMN salt TEXT NOT NULL DEFAULT ''");
        Exec("ALTER TABLE accounts ADD COLUMN proven INTEGER NOT NULL DEFAULT 0");
    }
}

std::optional<std::string> SqliteStore::PidByOpenid(const std::string& openid) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& s = Stmt("SELECT pid FROM accounts WHERE openid = ?1").Bind(openid);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

std::optional<AccountRecord> SqliteStore::Account(const std::string& pid) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& s =
        Stmt("SELECT pid, openid, uname, platform, register_ms, salt, proven FROM accounts WHERE pid = ?1").Bind(pid);
    if (!s.Step()) return std::nullopt;
    return AccountRecord{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4), s.Text(5), s.Int(6) != 0};
}

std::optional<AccountRecord> SqliteStore::AccountByOpenid(const std::string& openid) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& s = Stmt("SELECT pid, openid, uname, platform, register_ms, salt, proven FROM accounts WHERE openid = ?1")
                  .Bind(openid);
    if (!s.Step()) return std::nullopt;
    return AccountRecord{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4), s.Text(5), s.Int(6) != 0};
}

std::optional<std::string> SqliteStore::ResaltAccount(const std::string& pid, const std::string& newSalt, bool prove) {
    std::lock_guard<std::mutex> lock(mu_);
    // With prove, only an account not yet proven changes; without it, only one whose salt is still
    // empty. The pid is ?1, so it is bound first although ?2 comes earlier in the text.
    if (prove)
        Stmt("UPDATE accounts SET salt = ?2, proven = 1 WHERE pid = ?1 AND proven = 0").Bind(pid).Bind(newSalt).Step();
    else
        Stmt("UPDATE accounts SET salt = ?2 WHERE pid = ?1 AND salt = ''").Bind(pid).Bind(newSalt).Step();
    // Reads back the salt in force, which may not be newSalt: a second proof gets the salt stored
    // by the first.
    auto& s = Stmt("SELECT salt FROM accounts WHERE pid = ?1").Bind(pid);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

bool SqliteStore::RegisterGuest(const AccountRecord& a) {
    std::lock_guard<std::mutex> lock(mu_);
    return Stmt("INSERT INTO accounts (pid, openid, uname, platform, register_ms, salt, proven) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Bind(a.pid)
        .Bind(a.openid)
        .Bind(a.uname)
        .Bind(a.platform)
        .Bind(a.registerMs)
        .Bind(a.salt)
        .Bind(int64_t(a.proven))
        .StepUnique();
}

// Only compares and writes nothing: the openid is set at registration, so asking again with the
// same one is still Bound.
BindOutcome SqliteStore::Bind(const std::string& pid, const std::string& openid) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& s = Stmt("SELECT openid FROM accounts WHERE pid = ?1").Bind(pid);
    if (!s.Step()) return BindOutcome::NoSuchPid;
    if (s.Text(0) == openid) return BindOutcome::Bound;
    return BindOutcome::PidBoundElsewhere;
}

SaveOutcome SqliteStore::StoreSave(const std::string& pid, const std::string& openid, const std::string& uname,
                                   const std::string& platform, const std::string& data, int64_t nowMs,
                                   int keepVersions) {
    std::lock_guard<std::mutex> lock(mu_);
    // Declared after the lock and so destroyed before it: the early returns below roll back while
    // mu_ is held.
    Transaction tx(db_);
    auto& s = Stmt("SELECT openid FROM accounts WHERE pid = ?1").Bind(pid);
    if (!s.Step()) return SaveOutcome::NoSuchPid;
    if (s.Text(0) != openid) return SaveOutcome::OpenidMismatch;
    Stmt("INSERT INTO saves (pid, received_ms, uname, platform, data) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(pid)
        .Bind(nowMs)
        .Bind(uname)
        .Bind(platform)
        .Bind(data)
        .Step();
    // The new row already counts. With keepVersions 20 the subquery gives the 21st newest id, and
    // that save and older ones go; with 20 saves or fewer it is NULL and nothing is deleted. The
    // floor of 1 keeps the row just stored, which OFFSET 0 would pick.
    Stmt("DELETE FROM saves WHERE pid = ?1 AND id <= (SELECT id FROM saves WHERE pid = ?1 ORDER BY id DESC "
         "LIMIT 1 OFFSET ?2)")
        .Bind(pid)
        .Bind(int64_t(keepVersions > 0 ? keepVersions : 1))
        .Step();
    tx.Commit();
    return SaveOutcome::Stored;
}

std::optional<SaveVersion> SqliteStore::LatestSave(const std::string& pid) {
    std::lock_guard<std::mutex> lock(mu_);
    // Ordered by id, not received_ms, so a clock set back cannot make an older save the latest.
    auto& s = Stmt("SELECT id, received_ms, data FROM saves WHERE pid = ?1 ORDER BY id DESC LIMIT 1").Bind(pid);
    if (!s.Step()) return std::nullopt;
    return SaveVersion{s.Int(0), s.Int(1), s.Text(2)};
}

int64_t SqliteStore::SaveVersionCount(const std::string& pid) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& s = Stmt("SELECT COUNT(*) FROM saves WHERE pid = ?1").Bind(pid);
    return s.Step() ? s.Int(0) : 0;
}

ScoreOutcome SqliteStore::UpdateScore(const std::string& pid, const std::string& name, const std::string& head,
                                      int count, const std::string& newRowId, int64_t nowUs) {
    std::lock_guard<std::mutex> lock(mu_);
    Transaction tx(db_);
    if (!Stmt("SELECT 1 FROM accounts WHERE pid = ?1").Bind(pid).Step()) return ScoreOutcome::NoSuchPid;
    // A score of 50 over a stored 40 replaces name, head, time and score but keeps row_id. 40 over
    // 40 leaves the whole row, so the player keeps the earlier time, which decides ties.
    Stmt("INSERT INTO board (pid, row_id, name, head, score, reached_us) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
         "ON CONFLICT (pid) DO UPDATE SET name = excluded.name, head = excluded.head, "
         "reached_us = excluded.reached_us, score = excluded.score WHERE excluded.score > board.score")
        .Bind(pid)
        .Bind(newRowId)
        .Bind(name)
        .Bind(head)
        .Bind(int64_t(count))
        .Bind(nowUs)
        .Step();
    // 1 after an insert or update, 0 when the upsert's WHERE refused; read before another
    // statement can change it.
    const bool changed = sqlite3_changes(db_) > 0;
    tx.Commit();
    return changed ? ScoreOutcome::Stored : ScoreOutcome::Unchanged;
}

std::vector<BoardRow> SqliteStore::Board(int begin, int count) {
    std::lock_guard<std::mutex> lock(mu_);
    // Equal scores rank by who got there first, and the unique row_id settles the rest, so the
    // order is fixed.
    auto& s = Stmt("SELECT row_id, name, head, score FROM board ORDER BY score DESC, reached_us ASC, row_id ASC "
                   "LIMIT ?1 OFFSET ?2")
                  .Bind(int64_t(count))
                  .Bind(int64_t(begin));
    std::vector<BoardRow> rows;
    while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Text(2), int(s.Int(3))});
    return rows;
}

std::optional<BoardRow> SqliteStore::JustAhead(int count, const std::string& exceptPid) {
    std::lock_guard<std::mutex> lock(mu_);
    // Board's order reversed, to find the nearest row at or above count. With others at 50, 40 and
    // 40 and count 40, it is the 40 reached last. The player's own row is left out, or it could be
    // the answer.
    auto& s = Stmt("SELECT row_id, name, head, score FROM board WHERE score >= ?1 AND pid <> ?2 "
                   "ORDER BY score ASC, reached_us DESC, row_id DESC LIMIT 1")
                  .Bind(int64_t(count))
                  .Bind(exceptPid);
    if (!s.Step()) return std::nullopt;
    return BoardRow{s.Text(0), s.Text(1), s.Text(2), int(s.Int(3))};
}

std::optional<int> SqliteStore::BestScore(const std::string& pid) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& s = Stmt("SELECT score FROM board WHERE pid = ?1").Bind(pid);
    // No row means no score yet, which differs from a stored 0.
    if (!s.Step()) return std::nullopt;
    return int(s.Int(0));
}

}  // namespace corvane::server
