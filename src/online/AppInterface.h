// The client of the game's own server (accounts, save upload, leaderboard) and the rewarded-video entry points.
//
// Every request is a routine on this object, which survives scene loads: it builds the request, waits
// for it and handles the result once. Results go out as bus events, PlayerData fields, or the two
// leaderboard fields the ranking screen reads.
//
// With no server address set (the "game_server_url" setting, or `--server URL` for one run) the game
// plays offline: every server operation logs kNotConfiguredLog and answers nothing, so whoever asked
// keeps its empty look and never waits. The ad entry points forward to the rewarded-video manager
// (AppInterfaceAds.cpp).
//
// Where this client goes past the plain wire format, for the player's sake:
// - every query value is URL-encoded (a name with "&", "#", blanks or Chinese text stays one value);
// - the pid lookup always uses one stable key per player: the login code when it names the player,
//   the device code when it does not (kSharedLoginCode, the WeChat build's fixed code);
// - a failed lookup never stores the pid of its reply;
// - the account step runs once at a time, reports how it ended (accountStep()), and may be retried;
// - a leaderboard read counts every head download that ends, failed or not, and every row without a
//   head, as settled, so EVENT_RANKSPRITEOVER comes exactly once per read; downloads of an older read
//   are ignored; a failed read also sends it, with leardBoardAvailable() false and no rows;
// - an upload outside the login is made only once a player id is known;
// - head pictures are other players' input: one whose header announces more than kHeadMaxSide pixels a
//   side is refused undecoded (logged; the row keeps its template icon), heads are kept for the run by
//   address (kHeadCacheEntries at most) so a stage's repeated rank lookups fetch each one once, and at
//   most kHeadDownloads are in flight at once, the rest waiting their turn;
// - a leaderboard read keeps no more rows than it asked for.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/Routine.h"

namespace corvane {

namespace platform {
class HttpRequest;
class Texture;
class WWWForm;
}  // namespace platform

struct GetPidData;

// One leaderboard row.
struct playRankData {
    std::string Pid;
    std::string Name;
    int Count = 0;
    std::string Head;
    playRankData() = default;
    playRankData(std::string pid, std::string name, int count, std::string head)
        : Pid(std::move(pid)), Name(std::move(name)), Count(count), Head(std::move(head)) {}
};

// The player returned by a score lookup.
struct gameRankData {
    std::string Name;
    std::string Head;
};

class AppInterface : public MonoSingleton<AppInterface> {
public:
    static constexpr const char* kNotConfiguredLog = "AppInterface: no game server configured, request skipped";

    // Settings: the base address (scheme and host, no port or path), the two ports, and the address of
    // the default head image (rows whose head contains it get no texture).
    static constexpr const char* kServerSetting = "game_server_url";
    static constexpr const char* kAccountPortSetting = "game_server_account_port";
    static constexpr const char* kRankPortSetting = "game_server_rank_port";
    static constexpr const char* kDefaultHeadSetting = "default_head_url";
    static constexpr int kAccountPort = 8777;
    static constexpr int kRankPort = 8801;
    // The device code's persistent key, and the login code that names nobody (the WeChat build's).
    static constexpr const char* kOpenIdKey = "OpenId";
    static constexpr const char* kSharedLoginCode = "200";
    static constexpr const char* kCodeAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int kHeadMaxSide = 512;
    static constexpr size_t kHeadCacheEntries = 64;
    static constexpr int kHeadDownloads = 4;

    enum class AccountStep { Idle, Running, Succeeded, Failed };

    std::vector<playRankData> _playRankDatas;
    std::map<std::string, std::shared_ptr<platform::Texture>> _playRankSprites;
    int value = 0;       // head downloads of the current read that have ended
    int count = 0;       // rows of the current read that have a head
    std::string openid;  // the login code of the last GetOpenId

    // Marks the object to survive scene loads.
    void Initialize() override;

    // True once a usable server address is set; offline, every request below is skipped.
    virtual bool IsServerConfigured() const;
    // "https://host" as set, or "" when none is set or it is not a scheme and a host alone (logged once).
    std::string BaseAddress() const;
    std::string AccountUrl(const std::string& pathAndQuery) const;
    std::string RankUrl(const std::string& pathAndQuery) const;

    // The account step of login: device code, upload of the local save, pid lookup, guest login or
    // registration and binding, then EVENT_OPENID_GET_SUCCESS. A call while one is running is ignored.
    void GetOpenId(const std::string& code);
    AccountStep accountStep() const { return accountStep_; }
    // The device's stored save into the live record, once per run (the account step's upload does it,
    // and a login that plays offline): a retried step keeps the record already in use. Returns true
    // while the live record is the stored save; false when there is none or it cannot be read.
    bool LoadStoredSave();
    bool storedSaveLoaded() const { return storedSaveLoaded_; }
    const std::string& accountError() const { return accountError_; }

    // Posts the save record `jsonStr`; when `isLogining`, the login goes on with the pid lookup.
    virtual void UploadSavedData(const std::string& jsonStr, bool isLogining);
    // Reads `count` rows from `begin`, downloads their heads, then sends EVENT_RANKSPRITEOVER.
    virtual void GetLeardBoard(int begin, int count);
    // Asks for the player just ahead of score `count`: EVENT_GAME_RANK_DATA, then EVENT_GAME_RANK_DATA_SPRITE.
    virtual void GetUserInfoByCount(int count, const std::string& pid);
    // Posts the player's score; the reply is only logged. The name goes as LeaderboardName makes it.
    virtual void UpdateLeardBoard(int count, const std::string& name, const std::string& head, const std::string& pid);
    // The longest name the server takes, in bytes of UTF-8 (it refuses longer ones).
    static constexpr size_t kNameBytes = 96;
    // The name as the server takes it: control characters and broken UTF-8 dropped, then cut to
    // kNameBytes at a character boundary.
    static std::string LeaderboardName(std::string_view name);

    // False after a leaderboard read or a score lookup failed (the ranking and the rank strip say
    // they are unavailable); true again once one succeeds.
    bool leardBoardAvailable() const { return leardBoardAvailable_ && IsServerConfigured(); }
    bool leardBoardLoading() const { return leardBoardLoading_; }

    // A new 10-character device code from the operating system's random source.
    static std::string CreateRandomCode();

    // Downloads the player's head image into PlayerData.PlayerIcon; with `isNeedJumpScene`, loads
    // "MainScene" once it is there. Runs here so it outlives the login scene.
    void DownloadPlayerIcon(const std::string& url, bool isNeedJumpScene);

    // Uploads still in flight, and a bounded wait for them at quit: pumps frames until none is left or
    // `maxSeconds` of real time passed. Returns true when none is left.
    static constexpr double kQuitUploadWaitSeconds = 5.0;  // what a headless run gives them at quit
    int uploadsInFlight() const { return uploadsInFlight_; }
    static bool FinishUploads(double maxSeconds);

    // The head picture at `url` from the run's cache, or downloaded (in turn with the others); `done`
    // gets it, or null when it failed or was refused. Runs at once for a cached address.
    using HeadDone = std::function<void(const std::shared_ptr<platform::Texture>&)>;
    void FetchHead(const std::string& url, HeadDone done);
    int headDownloadsInFlight() const { return headDownloads_; }
    size_t headsCached() const { return headCache_.size(); }

    // Rewarded videos: CreatAd initialises the ad SDK once per login; screens ask with ShowADbyName.
    void CreatAd();
    void ShowADbyName(const std::string& name);


private:
    platform::Routine HttpGetPidByOpenId(std::string openid);
    platform::Routine PidLogin(std::string url, std::string key);
    platform::Routine RegisterPid(std::string openid);
    platform::Routine GetRegisterPid(std::string url);
    platform::Routine IEBindPidwithOpenId(std::string url);
    platform::Routine PostSaveData(std::string url, std::shared_ptr<platform::WWWForm> form, bool isLogining);
    platform::Routine HttpGetRequestLeardBoard(std::string url, uint64_t read, int rows);
    platform::Routine HttpGetUserInfoByCount(std::string url);
    platform::Routine DownloadHead(std::string url);
    void StartHeadDownloads();
    void KeepHead(const std::string& url, std::shared_ptr<platform::Texture> texture);
    platform::Routine PostLeardBoard(std::string url, std::shared_ptr<platform::WWWForm> form);
    platform::Routine DonLoadImage(std::string url, bool isNeedJumpScene);

    void AccountStepFailed(const std::string& why);
    // A finished account-step request: false (logged, the step failed) when it did not succeed.
    bool AccountRequestOk(const platform::HttpRequest& req);
    // A pid reply read; a broken one (or errcode 0 without a pid) fails the step and throws.
    GetPidData ReadPidReply(const std::string& text);
    void AccountStepSucceeded();
    void SettleRankRow(uint64_t read);
    void SendRankSpriteOver(uint64_t read);
    std::string DefaultHead() const;
    int Port(const char* setting, int fallback) const;

    AccountStep accountStep_ = AccountStep::Idle;
    std::string accountError_;
    std::string lookupKey_;  // the stable key of this login's pid lookup
    uint64_t read_ = 0;      // the current leaderboard read; downloads of older ones are ignored
    bool rankSpriteOverSent_ = false;
    bool leardBoardAvailable_ = true;
    bool leardBoardLoading_ = false;
    int uploadsInFlight_ = 0;
    bool storedSaveLoaded_ = false;
    // Heads: by address (null: refused), the order they came in, callers waiting per address, and the
    // addresses not started yet.
    std::map<std::string, std::shared_ptr<platform::Texture>> headCache_;
    std::deque<std::string> headCacheOrder_;
    std::map<std::string, std::vector<HeadDone>> headWaiters_;
    std::deque<std::string> headQueue_;
    int headDownloads_ = 0;
    mutable bool badAddressLogged_ = false;
    mutable bool badPortLogged_ = false;
};

}  // namespace corvane
