/*
 * Runs the account, save and leaderboard queries against PostgreSQL through a fixed pool of
 * connections. A query method takes a Lease, which blocks until a connection is idle, opens a
 * transaction on it, executes statements by their prepared names and turns the rows into records
 * or outcome codes. Prepare must come before those methods, because it creates the tables and then
 * registers the statement names on the pooled connections. The mutex covers the idle list and the
 * prepared flag but not the queries, so calls holding different connections run side by side.
 */
#include "server/PostgresStore.h"

#include <pqxx/pqxx>

#include <stdexcept>

namespace corvane::server {

// Borrows a pooled connection for one call; a connection that broke is reopened on the next lease.
class PostgresStore::Lease {
public:
    // Waits without a timeout until a slot is idle. A thread that already holds a Lease must not
    // take another: with a pool of one it would wait for itself.
    explicit Lease(PostgresStore& store) : store_(store) {
        std::unique_lock<std::mutex> lock(store.mu_);
        store.freed_.wait(lock, [&] { return !store.idle_.empty(); });
        slot_ = store.idle_.back();
        store.idle_.pop_back();
        const bool prepared = store.prepared_;
        // Reconnecting can be slow, so it happens outside the lock. The slot has left idle_, so no
        // other Lease can pick it meanwhile.
        lock.unlock();
        auto& c = store.all_[slot_];
        if (!c->is_open()) {
            try {
                // c is a reference into all_, so the new connection replaces the broken one in the
                // pool. If connecting throws, the old closed one stays and the next Lease tries
                // again.
                c = std::make_unique<pqxx::connection>(store.conninfo_);
                // Prepared statements live in one database session, so a reopened connection
                // starts with none.
                if (prepared) store.PrepareStatements(*c);
            } catch (...) {
                // A constructor that throws gets no destructor call, so the slot must be returned
                // here or the pool would shrink for good.
                Release();
                throw;
            }
        }
    }
    ~Lease() { Release(); }
    pqxx::connection& operator*() const { return *store_.all_[slot_]; }

private:
    void Release() {
        if (released_) return;
        released_ = true;
        {
            std::lock_guard<std::mutex> lock(store_.mu_);
            store_.idle_.push_back(slot_);
        }
        store_.freed_.notify_one();
    }
    PostgresStore& store_;
    size_t slot_ = 0;
    bool released_ = false;
};

namespace {

// Can be run at each start: existing objects are left alone, and the ALTER lines add the two
// columns to an accounts table that lacks them. The board_rank index has the same order as the
// "board" query, so a page can be read from it without sorting.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    pid TEXT PRIMARY KEY,
    openid TEXT NOT NULL UNIQUE,
    uname TEXT NOT NULL,
    platform TEXT NOT NULL,
    register_ms BIGINT NOT NULL,
    salt TEXT NOT NULL DEFAULT '',
    proven BOOLEAN NOT NULL DEFAULT FALSE
);
ALTER TABLE accounts ADD COLUMN IF NOT EXISTS salt TEXT NOT NULL DEFAULT '';
ALTER TABLE accounts ADD COLUMN IF NOT EXISTS proven BOOLEAN NOT NULL DEFAULT FALSE;
CREATE TABLE IF NOT EXISTS saves (
    id BIGSERIAL PRIMARY KEY,
    pid TEXT NOT NULL,
    received_ms BIGINT NOT NULL,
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
    reached_us BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS board_rank ON board (score DESC, reached_us ASC, row_id ASC);
)SQL";

// Serialises schema creation between server processes starting together.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(8777801)";

}  // namespace

PostgresStore::PostgresStore(const std::string& conninfo, int poolSize) : conninfo_(conninfo) {
    // With no connections at all, every Lease would wait forever.
    if (poolSize < 1) poolSize = 1;
    for (int i = 0; i < poolSize; ++i) {
        try {
            all_.push_back(std::make_unique<pqxx::connection>(conninfo));
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("postgres: cannot connect: ") + e.what());
        }
        idle_.push_back(all_.size() - 1);
    }
}

PostgresStore::~PostgresStore() = default;

// Registers the statements on one connection. The tables must exist by then, because PostgreSQL
// analyses a statement when it is prepared.
void PostgresStore::PrepareStatements(pqxx::connection& c) {
    c.prepare("pid_by_openid", "SELECT pid FROM accounts WHERE openid = $1");
    c.prepare("account",
              "SELECT pid, openid, uname, platform, register_ms, salt, proven FROM accounts WHERE pid = $1");
    c.prepare("account_by_openid",
              "SELECT pid, openid, uname, platform, register_ms, salt, proven FROM accounts WHERE openid = $1");
    // The NOT proven condition lets only the first proof set the salt; a later one changes no row.
    c.prepare("prove", "UPDATE accounts SET salt = $2, proven = TRUE WHERE pid = $1 AND NOT proven");
    c.prepare("first_salt", "UPDATE accounts SET salt = $2 WHERE pid = $1 AND salt = ''");
    c.prepare("salt_of", "SELECT salt FROM accounts WHERE pid = $1");
    // Without a conflict target, DO NOTHING covers a duplicate pid as well as a duplicate openid.
    c.prepare("register",
              "INSERT INTO accounts (pid, openid, uname, platform, register_ms, salt, proven) "
              "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING");
    // OFFSET $2 finds the newest row that is no longer kept. With ids 3, 5, 8, 9 and $2 = 2 the
    // subquery gives 5, so 5 and 3 go. With too few rows it gives NULL, which matches nothing.
    c.prepare("prune_saves",
              "DELETE FROM saves WHERE pid = $1 AND id <= (SELECT id FROM saves WHERE pid = $1 ORDER BY id DESC "
              "LIMIT 1 OFFSET $2)");
    c.prepare("openid_of", "SELECT openid FROM accounts WHERE pid = $1");
    c.prepare("store_save",
              "INSERT INTO saves (pid, received_ms, uname, platform, data) "
              "SELECT $1, $2, $3, $4, $5 WHERE EXISTS (SELECT 1 FROM accounts WHERE pid = $1 AND openid = $6)");
    c.prepare("latest_save", "SELECT id, received_ms, data FROM saves WHERE pid = $1 ORDER BY id DESC LIMIT 1");
    c.prepare("save_count", "SELECT COUNT(*) FROM saves WHERE pid = $1");
    // The comparison happens inside the upsert, so two processes cannot overwrite a higher score
    // with a lower one. Against a best of 500, another 500 changes nothing and keeps the earlier
    // reached_us, while 501 replaces score, name and head. The existing row_id is kept either way.
    c.prepare("update_score",
              "INSERT INTO board AS b (pid, row_id, name, head, score, reached_us) "
              "SELECT $1, $2, $3, $4, $5, $6 WHERE EXISTS (SELECT 1 FROM accounts WHERE pid = $1) "
              "ON CONFLICT (pid) DO UPDATE SET name = excluded.name, head = excluded.head, "
              "reached_us = excluded.reached_us, score = excluded.score WHERE excluded.score > b.score");
    c.prepare("has_account", "SELECT 1 FROM accounts WHERE pid = $1");
    // Ties go to whoever reached the score first; row_id settles the rest, so the order is total
    // and pages neither overlap nor skip rows on an unchanged board.
    c.prepare("board",
              "SELECT row_id, name, head, score FROM board ORDER BY score DESC, reached_us ASC, row_id ASC "
              "LIMIT $1 OFFSET $2");
    // Sorts exactly opposite to "board", so the first row is the nearest one above. With others at
    // 900, 700 and 700, asking for 700 gives the 700 reached later.
    c.prepare("just_ahead",
              "SELECT row_id, name, head, score FROM board WHERE score >= $1 AND pid <> $2 "
              "ORDER BY score ASC, reached_us DESC, row_id DESC LIMIT 1");
    c.prepare("best", "SELECT score FROM board WHERE pid = $1");
}

void PostgresStore::Prepare() {
    Lease lease(*this);
    {
        pqxx::work w(*lease);
        w.exec(kSchemaLock);
        w.exec(kSchema);
        // Committing releases the advisory lock and makes the tables visible to the other
        // connections, which prepare against them next.
        w.commit();
    }
    std::lock_guard<std::mutex> lock(mu_);
    // Preparing a name twice in one session is an error, so repeated calls skip this. Once the
    // flag is set, Lease prepares reopened connections itself.
    if (!prepared_) {
        for (auto& c : all_) PrepareStatements(*c);
        prepared_ = true;
    }
}

void PostgresStore::DropEverything() {
    Lease lease(*this);
    pqxx::work w(*lease);
    // The same lock as in Prepare, so dropping cannot interleave with another process creating the
    // schema.
    w.exec(kSchemaLock);
    w.exec("DROP TABLE IF EXISTS accounts, saves, board");
    w.commit();
}

std::optional<std::string> PostgresStore::PidByOpenid(const std::string& openid) {
    // The lease is declared before the transaction, here and in the other methods, so that the
    // transaction is destroyed first and the connection goes back with none open.
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    auto r = w.exec_prepared("pid_by_openid", openid);
    if (r.empty()) return std::nullopt;
    return r[0][0].as<std::string>();
}

namespace {

// Reads columns by position, so the SELECT lists of "account" and "account_by_openid" must keep
// the same order as the fields of AccountRecord.
std::optional<AccountRecord> AccountOf(const pqxx::result& r) {
    if (r.empty()) return std::nullopt;
    return AccountRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                         r[0][3].as<std::string>(), r[0][4].as<int64_t>(),    r[0][5].as<std::string>(),
                         r[0][6].as<bool>()};
}

}  // namespace

std::optional<AccountRecord> PostgresStore::Account(const std::string& pid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    return AccountOf(w.exec_prepared("account", pid));
}

std::optional<AccountRecord> PostgresStore::AccountByOpenid(const std::string& openid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    return AccountOf(w.exec_prepared("account_by_openid", openid));
}

// Returns the salt in force afterwards, which is the earlier one if the update's condition did not
// hold. A caller must use the result and not assume newSalt was taken; nullopt means there is no
// such pid.
std::optional<std::string> PostgresStore::ResaltAccount(const std::string& pid, const std::string& newSalt,
                                                        bool prove) {
    Lease lease(*this);
    pqxx::work w(*lease);
    w.exec_prepared(prove ? "prove" : "first_salt", pid, newSalt);
    auto r = w.exec_prepared("salt_of", pid);
    w.commit();
    if (r.empty()) return std::nullopt;
    return r[0][0].as<std::string>();
}

// False means that the pid or the openid was already taken and nothing was written.
bool PostgresStore::RegisterGuest(const AccountRecord& a) {
    Lease lease(*this);
    pqxx::work w(*lease);
    auto r = w.exec_prepared("register", a.pid, a.openid, a.uname, a.platform, a.registerMs, a.salt, a.proven);
    w.commit();
    return r.affected_rows() == 1;
}

// Writes nothing: it only compares the openid stored for pid with the given one.
BindOutcome PostgresStore::Bind(const std::string& pid, const std::string& openid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    auto r = w.exec_prepared("openid_of", pid);
    if (r.empty()) return BindOutcome::NoSuchPid;
    return r[0][0].as<std::string>() == openid ? BindOutcome::Bound : BindOutcome::PidBoundElsewhere;
}

SaveOutcome PostgresStore::StoreSave(const std::string& pid, const std::string& openid, const std::string& uname,
                                     const std::string& platform, const std::string& data, int64_t nowMs,
                                     int keepVersions) {
    Lease lease(*this);
    pqxx::work w(*lease);
    auto r = w.exec_prepared("store_save", pid, nowMs, uname, platform, data, openid);
    if (r.affected_rows() == 1) {
        // Insert and prune commit together. A keepVersions below 1 counts as 1, since OFFSET 0
        // would delete the save just stored.
        w.exec_prepared("prune_saves", pid, keepVersions > 0 ? keepVersions : 1);
        w.commit();
        return SaveOutcome::Stored;
    }
    // Nothing was inserted, so this lookup only tells an unknown pid from a wrong openid.
    auto who = w.exec_prepared("openid_of", pid);
    w.commit();
    return who.empty() ? SaveOutcome::NoSuchPid : SaveOutcome::OpenidMismatch;
}

// Latest means the highest id, not the largest received_ms, so clock changes do not matter.
std::optional<SaveVersion> PostgresStore::LatestSave(const std::string& pid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    auto r = w.exec_prepared("latest_save", pid);
    if (r.empty()) return std::nullopt;
    return SaveVersion{r[0][0].as<int64_t>(), r[0][1].as<int64_t>(), r[0][2].as<std::string>()};
}

int64_t PostgresStore::SaveVersionCount(const std::string& pid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    // COUNT yields one row even for an unknown pid, so the result can be indexed unchecked and
    // gives 0.
    return w.exec_prepared("save_count", pid)[0][0].as<int64_t>();
}

ScoreOutcome PostgresStore::UpdateScore(const std::string& pid, const std::string& name, const std::string& head,
                                        int count, const std::string& newRowId, int64_t nowUs) {
    Lease lease(*this);
    pqxx::work w(*lease);
    auto r = w.exec_prepared("update_score", pid, newRowId, name, head, count, nowUs);
    if (r.affected_rows() == 1) {
        w.commit();
        return ScoreOutcome::Stored;
    }
    // No affected row means either no account or a score that is not higher; this tells them
    // apart.
    const bool known = !w.exec_prepared("has_account", pid).empty();
    w.commit();
    return known ? ScoreOutcome::Unchanged : ScoreOutcome::NoSuchPid;
}

std::vector<BoardRow> PostgresStore::Board(int begin, int count) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    // The statement takes LIMIT first, so the arguments are swapped. begin is zero-based: begin 10
    // and count 5 give ranks 11 to 15.
    auto r = w.exec_prepared("board", count, begin);
    std::vector<BoardRow> rows;
    rows.reserve(r.size());
    for (const auto& row : r)
        rows.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(), row[3].as<int>()});
    return rows;
}

// Here count is a score. Leaving out exceptPid keeps a player's own row from being reported as the
// one ahead.
std::optional<BoardRow> PostgresStore::JustAhead(int count, const std::string& exceptPid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    auto r = w.exec_prepared("just_ahead", count, exceptPid);
    if (r.empty()) return std::nullopt;
    return BoardRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                    r[0][3].as<int>()};
}

std::optional<int> PostgresStore::BestScore(const std::string& pid) {
    Lease lease(*this);
    pqxx::nontransaction w(*lease);
    auto r = w.exec_prepared("best", pid);
    if (r.empty()) return std::nullopt;
    return r[0][0].as<int>();
}

}  // namespace corvane::server
