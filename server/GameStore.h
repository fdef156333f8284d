// The game server's storage, behind one interface: accounts bound to an openid, save versions per
// player, and the leaderboard. Implemented on SQLite (embedded, the default) and PostgreSQL (shared by
// several server processes). Every method is safe to call from several request threads at once.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::server {

struct AccountRecord {
    std::string pid;
    std::string openid;
    std::string uname;
    std::string platform;
    int64_t registerMs = 0;  // milliseconds since the epoch
    std::string salt;        // makes the player's secret (Credentials); "" for an account stored before secrets
    bool proven = false;     // a sign-in proof has named this account's openid
};

struct SaveVersion {
    int64_t id = 0;          // grows with every upload, across server processes
    int64_t receivedMs = 0;  // arrival time, milliseconds since the epoch
    std::string data;
};

// One leaderboard row as it leaves the server: `rowId` is an opaque key of the row, never the pid.
struct BoardRow {
    std::string rowId;
    std::string name;
    std::string head;
    int count = 0;
};

enum class BindOutcome { Bound, NoSuchPid, PidBoundElsewhere, OpenidBoundElsewhere };
enum class SaveOutcome { Stored, NoSuchPid, OpenidMismatch };
enum class ScoreOutcome { Stored, Unchanged, NoSuchPid };

class GameStore {
public:
    virtual ~GameStore() = default;

    // Creates the tables when they are missing. Throws when the database cannot be used.
    virtual void Prepare() = 0;

    virtual std::optional<std::string> PidByOpenid(const std::string& openid) = 0;
    virtual std::optional<AccountRecord> Account(const std::string& pid) = 0;
    virtual std::optional<AccountRecord> AccountByOpenid(const std::string& openid) = 0;
    // Gives the account a new salt, once: with `prove`, when it is not proven yet (and marks it
    // proven); without, when it has none. Returns the salt stored afterwards (the one already there
    // when another caller came first), or nullopt when there is no such account.
    virtual std::optional<std::string> ResaltAccount(const std::string& pid, const std::string& newSalt, bool prove) = 0;
    // Creates a guest account with the server-made `pid`, bound to `openid` at once. False when the
    // openid already has an account (nothing is changed).
    virtual bool RegisterGuest(const AccountRecord& account) = 0;
    // Confirms the pair: Bound when `pid` is bound to exactly `openid`; a pid bound to another openid
    // is never moved.
    virtual BindOutcome Bind(const std::string& pid, const std::string& openid) = 0;

    // Keeps a new version of the player's save when `openid` is the one bound to `pid`, and only the
    // newest `keepVersions` of them.
    virtual SaveOutcome StoreSave(const std::string& pid, const std::string& openid, const std::string& uname,
                                  const std::string& platform, const std::string& data, int64_t nowMs,
                                  int keepVersions) = 0;
    virtual std::optional<SaveVersion> LatestSave(const std::string& pid) = 0;
    virtual int64_t SaveVersionCount(const std::string& pid) = 0;

    // Records a score that raises the player's best (with its name, head and the time it was reached);
    // one that does not changes nothing (Unchanged). `newRowId` is used when the player has no row yet.
    virtual ScoreOutcome UpdateScore(const std::string& pid, const std::string& name, const std::string& head,
                                     int count, const std::string& newRowId, int64_t nowUs) = 0;
    // Rows by score, highest first; equal scores in the order they were reached.
    virtual std::vector<BoardRow> Board(int begin, int count) = 0;
    // The player just ahead of `count`: the lowest score at or above it (of the equal ones, the one
    // ranked last), never `exceptPid` itself.
    virtual std::optional<BoardRow> JustAhead(int count, const std::string& exceptPid) = 0;
    // The stored best of a player, for checks and tools.
    virtual std::optional<int> BestScore(const std::string& pid) = 0;
};

}  // namespace corvane::server
