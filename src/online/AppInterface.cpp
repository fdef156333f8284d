/*
 * Talks over HTTP to one configured server on two ports, one for accounts and save uploads and one
 * for rankings, and fetches head pictures. Public methods build an address and start a coroutine,
 * which suspends at co_await, then checks the result, stores state and dispatches an event or
 * starts the next coroutine. Login is such a chain: an optional save upload, a pid lookup, then
 * either guest login or registration and binding. Each leaderboard read has a number, so late
 * replies to an older read are dropped. Without a usable server address the account and ranking
 * calls log that and send nothing.
 */
#include "online/AppInterface.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "battle/SceneLoader.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "online/ServerReplyReader.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Texture.h"
#include "platform/sdk/TDSUser.h"
#include "profile/PlayerData.h"

namespace corvane {

using platform::HttpRequestRef;
using platform::HttpResult;
using platform::UrlEncode;
namespace Debug = platform::Debug;

namespace {

bool Succeeded(const platform::HttpRequest& r) { return r.result() == HttpResult::Success; }

// Makes an absent string and an empty one look the same, so callers need only test for empty.
std::string Text(const OptString& s) { return s ? *s : std::string(); }

}  // namespace

// The object holds the login state, the head cache and the count of running uploads, so it has to
// outlive a scene change.
void AppInterface::Initialize() { platform::GameObject::KeepAcrossScenes(gameObject()); }

// --- addresses ---------------------------------------------------------------------------------------

std::string AppInterface::BaseAddress() const {
    // Trailing slashes go first because AccountUrl and RankUrl append ":port/path" straight to the
    // result.
    std::string base = platform::Application::Get().Setting(kServerSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // No setting at all means offline play and is not logged as an error, unlike a malformed one
    // below.
    if (base.empty()) return {};
    const size_t scheme = base.find("://");
    const std::string head = scheme == std::string::npos ? "" : base.substr(0, scheme);
    const std::string host = scheme == std::string::npos ? "" : base.substr(scheme + 3);
    // The host must be bare because a port is added after it. A colon would give two ports, and
    // '/', '?' or '#' would push the port into the path, query or fragment. Without "://" both
    // parts are empty and the check fails.
    bool ok = (head == "http" || head == "https") && !host.empty();
    for (char c : host)
        if (c == ':' || c == '/' || c == '?' || c == '#' || c == '@' || static_cast<unsigned char>(c) <= ' ') ok = false;
    if (!ok) {
        // Each IsServerConfigured call and each address built comes through here, so the flag
        // keeps one bad setting from filling the log.
        if (!badAddressLogged_)
            Debug::LogError("AppInterface: the game server address must be a scheme and a host alone "
                            "(like https://game.example.com); playing offline");
        badAddressLogged_ = true;
        return {};
    }
    return base;
}

bool AppInterface::IsServerConfigured() const { return !BaseAddress().empty(); }

int AppInterface::Port(const char* setting, int fallback) const {
    const std::string text = platform::Application::Get().Setting(setting);
    if (text.empty()) return fallback;
    try {
        size_t used = 0;
        // stoi stops at the first character that is not a digit, so "8080x" gives 8080 with used 4
        // against a size of 5 and is refused. Text with no number, or one too large for int,
        // throws and ends at the fallback as well.
        const int port = std::stoi(text, &used);
        if (used == text.size() && port > 0 && port < 65536) return port;
    } catch (const std::exception&) {
    }
    if (!badPortLogged_)
        Debug::LogError(std::string("AppInterface: setting ") + setting + " is not a port number; using " +
                        std::to_string(fallback));
    badPortLogged_ = true;
    return fallback;
}

// Needs a configured server: with an empty base the result would start with ":port". Callers test
// IsServerConfigured first, and pass a path that starts with '/' and has its values already
// encoded.
std::string AppInterface::AccountUrl(const std::string& pathAndQuery) const {
    return BaseAddress() + ":" + std::to_string(Port(kAccountPortSetting, kAccountPort)) + pathAndQuery;
}

std::string AppInterface::RankUrl(const std::string& pathAndQuery) const {
    return BaseAddress() + ":" + std::to_string(Port(kRankPortSetting, kRankPort)) + pathAndQuery;
}

std::string AppInterface::DefaultHead() const { return platform::Application::Get().Setting(kDefaultHeadSetting); }

// --- the account step --------------------------------------------------------------------------------

std::string AppInterface::CreateRandomCode() {
    std::string code;
    // A byte is kept with a chance of 252 in 256, so one draw of 16 nearly always fills the 10
    // characters; if too many are dropped, the outer loop draws again.
    while (code.size() < 10) {
        unsigned char bytes[16];
        if (getentropy(bytes, sizeof bytes) != 0)
            throw std::runtime_error("CreateRandomCode: the system's random source failed");
        // 252 = 7 * 36: dropping the bytes above keeps all 36 characters equally likely.
        for (size_t i = 0; i < sizeof bytes && code.size() < 10; ++i)
            if (bytes[i] < 252) code.push_back(kCodeAlphabet[bytes[i] % 36]);
    }
    return code;
}

std::string AppInterface::StoredSecret(const std::string& pid) {
    // Secrets are stored per pid. An empty pid would otherwise read the bare prefix as a key.
    if (pid.empty()) return {};
    return platform::Prefs::Get().GetString(kSecretKeyPrefix + pid);
}

void AppInterface::KeepSecret(const std::string& pid, const std::string& secret) {
    // An empty secret never replaces a stored one, so a reply that carries none leaves the earlier
    // secret in use. An unchanged secret is not written again.
    if (pid.empty() || secret.empty() || StoredSecret(pid) == secret) return;
    platform::Prefs::Get().SetString(kSecretKeyPrefix + pid, secret);
}

std::string AppInterface::ProofField(const std::string& key) {
    // The result brings its own leading '&', so it can only follow an existing query parameter.
    // With no proof it adds nothing, not even an empty field.
    const std::string proof = platform::TDSUser::SignInProof(key);
    return proof.empty() ? std::string() : "&proof=" + UrlEncode(proof);
}

void AppInterface::AccountStepFailed(const std::string& why) {
    // Leaving Running is what lets GetOpenId be called again. No event is sent on failure; the
    // state and the error text are the only signs of it.
    accountStep_ = AccountStep::Failed;
    accountError_ = why;
}

void AppInterface::AccountStepSucceeded() {
    // The state is set before the event goes out, so a listener that asks for it already sees
    // success. The profile's openid must be set by then, as it is the event's argument; PidLogin
    // and RegisterPid see to that.
    accountStep_ = AccountStep::Succeeded;
    accountError_.clear();
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_OPENID_GET_SUCCESS, Text(PlayerData::Instance()->OpenId()));
}

void AppInterface::GetOpenId(const std::string& code) {
    // One login at a time: a second one would overwrite lookupKey_ while the first chain still
    // needs it. Each way out of the chain must therefore reach AccountStepFailed or
    // AccountStepSucceeded, or later calls stay ignored.
    if (accountStep_ == AccountStep::Running) {
        Debug::Log("AppInterface: the account step is already running; this call is ignored");
        return;
    }
    Debug::Log("向开发者服务器请求OpenId,Code为：" + code);
    if (!IsServerConfigured()) {
        Debug::Log(kNotConfiguredLog);
        AccountStepFailed("no game server configured");
        return;
    }
    accountStep_ = AccountStep::Running;
    accountError_.clear();

    auto& prefs = platform::Prefs::Get();
    // The new code matters only when none is stored yet. It is then saved, so later launches of
    // this device ask for the same player.
    std::string deviceCode = CreateRandomCode();
    if (auto stored = prefs.Find(kOpenIdKey); stored && !stored->empty())
        deviceCode = *stored;
    else
        prefs.SetString(kOpenIdKey, deviceCode);
    openid = code;
    // One key per player for every launch: the login code names the player unless it is the code
    // shared by everyone (or absent); then the device's own code does.
    lookupKey_ = (code.empty() || code == kSharedLoginCode) ? deviceCode : code;

    // The text is copied before the save is loaded, so the upload sends exactly what was stored.
    const std::string stored = prefs.GetString(PlayerData::kSavedDataKey);
    // A stored save that fails to load counts as no save: it is not uploaded, and the login goes
    // straight to the lookup.
    const bool haveSave = !stored.empty() && LoadStoredSave();
    if (!haveSave) {
        Debug::Log("未获取到本地存档，不上传存档数据");
        StartRoutine(HttpGetPidByOpenId(lookupKey_));
    } else {
        Debug::Log("获取到本地存档数据：" + stored + "准备上传");
        // The lookup is not started here; PostSaveData starts it once the upload has ended.
        UploadSavedData(stored, true);
    }
    CreatAd();
}

bool AppInterface::LoadStoredSave() {
    // Once the save is loaded, another login attempt must not put the stored record back over the
    // live one. A failed load leaves the flag false, so the next attempt tries again.
    if (storedSaveLoaded_) return true;
    storedSaveLoaded_ = ReadJson::Instance()->LoadLocalSave();
    if (storedSaveLoaded_) {
        PlayerData& profile = *PlayerData::Instance();
        Debug::Log("AppInterface: the stored save is the live record (level " + std::to_string(profile.LV()) +
                   ", stage " + std::to_string(profile.UnlockLevel()) + " unlocked)");
    }
    return storedSaveLoaded_;
}

// True says only that the request went through; the reply text is still unchecked. On false the
// step is already marked failed, so the caller just returns.
bool AppInterface::AccountRequestOk(const platform::HttpRequest& req) {
    if (Succeeded(req)) return true;
    Debug::Log(" error:" + req.error());
    AccountStepFailed(req.error());
    return false;
}

GetPidData AppInterface::ReadPidReply(const std::string& text) {
    try {
        GetPidData reply = ServerReplyReader::ReadGetPidData(text);
        // A success without a pid would send an empty pid to the login. Throwing here lands in the
        // catch below, the same path as text that cannot be parsed. A non-zero errcode is
        // returned, as its meaning depends on the caller.
        if (reply.errcode == 0 && reply.pid.empty()) throw std::runtime_error("GetPidData: errcode 0 without a pid");
        return reply;
    } catch (const std::exception& e) {
        AccountStepFailed(e.what());
        // The rethrow ends the calling coroutine too. The step has to be marked failed before it,
        // or it would stay Running.
        throw;
    }
}

// The key is taken by value because the coroutine is still running after its caller has returned;
// a reference could dangle at co_await.
platform::Routine AppInterface::HttpGetPidByOpenId(std::string key) {
    HttpRequestRef req = platform::HttpClient::Instance().Get(
        AccountUrl("/get_pid_by_openid?openid=" + UrlEncode(key) + ProofField(key)));
    co_await req;
    if (!AccountRequestOk(*req)) co_return;
    Debug::Log("HttpGetPidByOpenId----" + ServerReplyReader::Redacted(req->text()));
    const GetPidData reply = ReadPidReply(req->text());
    // Here a non-zero errcode is not a failure: the key is treated as having no player yet, and
    // registration takes over.
    if (reply.errcode != 0) {
        StartRoutine(RegisterPid(key));
        co_return;
    }
    KeepSecret(reply.pid, reply.secret);
    PlayerData::Instance()->SetPId(reply.pid);
    StartRoutine(PidLogin(AccountUrl("/guest_login?pid=" + UrlEncode(reply.pid)), key));
}

platform::Routine AppInterface::PidLogin(std::string url, std::string key) {
    HttpRequestRef req = platform::HttpClient::Instance().Get(url);
    co_await req;
    if (!AccountRequestOk(*req)) co_return;
    Debug::Log("PidLogin----" + req->text());
    LoginData reply;
    try {
        // Parsing checks that the reply is well formed and lets an empty cloud record be logged;
        // the data itself is not copied into the profile here.
        reply = ServerReplyReader::ReadLoginData(req->text());
    } catch (const std::exception& e) {
        AccountStepFailed(e.what());
        throw;
    }
    if (reply.data == "{}") Debug::Log("云端数据为空");
    // The binding is key <-> pid: the uploads that follow must name the same openid.
    PlayerData& profile = *PlayerData::Instance();
    if (Text(profile.OpenId()) != key) profile.SetOpenId(key);
    AccountStepSucceeded();
}

platform::Routine AppInterface::RegisterPid(std::string key) {
    const std::string url = AccountUrl("/guest_register?uname=wx&openid=" + UrlEncode(key));
    Debug::Log("注册pid");
    Debug::Log(url);
    // Must come before the request: GetRegisterPid reads the openid back from the profile to build
    // the binding address.
    PlayerData::Instance()->SetOpenId(key);
    // The proof is added after the address was logged above, which keeps it out of that line.
    co_await GetRegisterPid(url + ProofField(key));
}

platform::Routine AppInterface::GetRegisterPid(std::string url) {
    HttpRequestRef req = platform::HttpClient::Instance().Get(url);
    co_await req;
    if (!AccountRequestOk(*req)) co_return;
    Debug::Log("GetRegisterPid----" + ServerReplyReader::Redacted(req->text()));
    const GetPidData reply = ReadPidReply(req->text());
    // Unlike in the lookup, a non-zero errcode ends the login here, as there is no further step to
    // fall back on.
    if (reply.errcode != 0) {
        Debug::Log("注册失败");
        AccountStepFailed("注册失败");
        co_return;
    }
    Debug::Log("成功注册到pid=" + reply.pid);
    KeepSecret(reply.pid, reply.secret);
    PlayerData& profile = *PlayerData::Instance();
    profile.SetPId(reply.pid);
    const std::string openId = Text(profile.OpenId());
    // Registration alone does not finish the login; the new pid must still be bound to the openid,
    // so that the next launch's lookup can find it.
    StartRoutine(IEBindPidwithOpenId(AccountUrl("/bind_openid?openid=" + UrlEncode(openId) + "&pid=" +
                                                  UrlEncode(reply.pid) + ProofField(openId))));
}

platform::Routine AppInterface::IEBindPidwithOpenId(std::string url) {
    HttpRequestRef req = platform::HttpClient::Instance().Get(url);
    co_await req;
    if (!AccountRequestOk(*req)) co_return;
    Debug::Log("IEBindPidwithOpenId----" + ServerReplyReader::Redacted(req->text()));
    // A proven binding may replace the secret the registration gave.
    KeepSecret(Text(PlayerData::Instance()->PId()), ServerReplyReader::ReadSecret(req->text()));
    AccountStepSucceeded();
}

// --- save upload ---------------------------------------------------------------------------------------

void AppInterface::UploadSavedData(const std::string& jsonStr, bool isLogining) {
    if (!IsServerConfigured()) {
        Debug::Log(kNotConfiguredLog);
        return;
    }
    PlayerData& profile = *PlayerData::Instance();
    const std::string pid = Text(profile.PId());
    // Outside the login an upload needs a known player: before that it would only be refused, and
    // before the stored save is loaded it would carry the default record.
    if (!isLogining && pid.empty()) {
        Debug::Log("AppInterface: no player id yet, the save upload is skipped");
        return;
    }
    auto form = std::make_shared<platform::WWWForm>();
    form->AddField("pid", pid);
    form->AddField("uname", "wx");
    form->AddField("openid", Text(profile.OpenId()));
    form->AddField("platform", "");
    form->AddField("data", jsonStr);
    // The field is left out altogether when no secret is stored for this pid, rather than sent
    // empty.
    if (const std::string secret = StoredSecret(pid); !secret.empty()) form->AddField("secret", secret);
    StartRoutine(PostSaveData(AccountUrl("/save_data"), std::move(form), isLogining));
}

platform::Routine AppInterface::PostSaveData(std::string url, std::shared_ptr<platform::WWWForm> form,
                                             bool isLogining) {
    // Counted from before the request until it has ended, well or badly, because FinishUploads
    // waits for this number to reach zero.
    ++uploadsInFlight_;
    HttpRequestRef req = platform::HttpClient::Instance().Post(url, *form);
    co_await req;
    --uploadsInFlight_;
    Debug::Log("Status Code: " + std::to_string(req->responseCode()));
    if (req->error().empty()) {
        Debug::Log(req->text());
        Debug::Log("本地数据上传成功");
    } else {
        Debug::LogError(req->error());
        Debug::Log("本地数据上传失败");
    }
    // The login goes on after a failed upload too, so a save that cannot be sent does not keep the
    // player out.
    if (isLogining) StartRoutine(HttpGetPidByOpenId(lookupKey_));
}

// Gives running uploads up to maxSeconds to end. True means none is left, or there is no engine or
// object to wait for; false means time ran out. The clock is read between rounds, so the last
// round may run a little over.
bool AppInterface::FinishUploads(double maxSeconds) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return true;
    // At quit the singleton has let go of its instance; the object itself is still there.
    auto find = [] { return platform::GameObject::FindComponent<AppInterface>(); };
    AppInterface* self = find();
    if (!self) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (self->uploadsInFlight_ > 0 && std::chrono::steady_clock::now() < until) {
        platform::HttpClient::Instance().WaitForActivity(20);
        // Stepping the engine is what lets the waiting coroutines resume and lower the count;
        // waiting on the network alone would not. A step may also destroy the object, so it is
        // looked up again before it is used.
        engine->Step(1);
        self = find();
        if (!self) return true;
    }
    return self->uploadsInFlight_ == 0;
}

// --- leaderboard read ---------------------------------------------------------------------------------

void AppInterface::GetLeardBoard(int begin, int rows) {
    // Cleared before the server check, so an offline call leaves an empty ranking instead of the
    // previous one.
    _playRankDatas.clear();
    _playRankSprites.clear();
    if (!IsServerConfigured()) {
        Debug::Log(kNotConfiguredLog);
        return;
    }
    // From here on, replies and head pictures of earlier reads fail their comparison with read_
    // and change nothing.
    ++read_;
    value = 0;
    count = 0;
    rankSpriteOverSent_ = false;
    leardBoardLoading_ = true;
    StartRoutine(HttpGetRequestLeardBoard(
        RankUrl("/getLeardBoard?begin=" + std::to_string(begin) + "&count=" + std::to_string(rows)), read_, rows));
}

void AppInterface::SendRankSpriteOver(uint64_t read) {
    // The event goes out at most once per read. Both flags are set before the dispatch, so a
    // listener that starts a new read at once does not have its fresh state overwritten.
    if (read != read_ || rankSpriteOverSent_) return;
    rankSpriteOverSent_ = true;
    leardBoardLoading_ = false;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_RANKSPRITEOVER);
}

void AppInterface::SettleRankRow(uint64_t read) {
    if (read != read_) return;
    // value counts settled rows and count the rows that have a head. With 10 rows, 3 of them
    // without a head, count is 7 and the seventh call sends the event.
    ++value;
    if (value >= count) SendRankSpriteOver(read);
}

platform::Routine AppInterface::HttpGetRequestLeardBoard(std::string url, uint64_t read, int asked) {
    HttpRequestRef req = platform::HttpClient::Instance().Get(url);
    co_await req;
    if (read != read_) co_return;  // a newer read replaced this one
    if (!Succeeded(*req)) {
        Debug::Log(" error:" + req->error());
        leardBoardAvailable_ = false;
        // A failed read sends the event as well, so whoever waits for the ranking is not left
        // loading; leardBoardAvailable_ tells the two cases apart.
        SendRankSpriteOver(read);
        co_return;
    }
    std::vector<playRankData> rows;
    try {
        rows = ServerReplyReader::ReadRankList(req->text());
    } catch (const std::exception&) {
        leardBoardAvailable_ = false;
        SendRankSpriteOver(read);
        throw;
    }
    // The sign is tested first because a negative number turned into size_t would be huge. A
    // negative request therefore means no cut.
    if (asked >= 0 && rows.size() > size_t(asked)) {
        Debug::LogWarning("AppInterface: the leaderboard sent " + std::to_string(rows.size()) + " rows for " +
                          std::to_string(asked) + " asked; the rest are left out");
        rows.resize(size_t(asked));
    }
    leardBoardAvailable_ = true;
    _playRankDatas = std::move(rows);
    value = 0;
    count = int(_playRankDatas.size());
    // Heads are gathered first and fetched in a second loop. A cached head settles its row at
    // once, so count must be final by then. The copy also stays valid if a listener starts a new
    // read, which clears _playRankDatas.
    std::vector<std::pair<std::string, std::string>> heads;  // pid, address
    const std::string defaultHead = DefaultHead();
    for (const playRankData& row : _playRankDatas) {
        if (row.Head.empty())
            --count;
        else
            heads.emplace_back(row.Pid, row.Head);
    }
    // With no head to fetch no row would ever settle, so the event is sent directly.
    if (heads.empty()) {
        SendRankSpriteOver(read);
        co_return;
    }
    for (auto& [pid, head] : heads) {
        // An empty default has to be ruled out, since find on an empty string matches every
        // address.
        if (!defaultHead.empty() && head.find(defaultHead) != std::string::npos) {
            _playRankSprites[pid] = nullptr;  // the default head shows the row's own icon
            SettleRankRow(read);
            continue;
        }
        // A refused or failed head settles its row all the same, so the ranking always fills.
        FetchHead(head, [this, read, pid = pid](const std::shared_ptr<platform::Texture>& texture) {
            // The picture may arrive after a newer read has cleared the sprites; storing it would
            // mix the two rankings.
            if (read != read_) return;
            if (texture) _playRankSprites[pid] = texture;
            SettleRankRow(read);
        });
    }
}

// --- head pictures -----------------------------------------------------------------------------------------

void AppInterface::FetchHead(const std::string& url, HeadDone done) {
    // A hit may hold null, for an address already found not to be a usable picture. The callback
    // then runs before FetchHead returns, so callers must be ready for that. The local copy keeps
    // the texture alive even if its entry is dropped meanwhile.
    if (auto it = headCache_.find(url); it != headCache_.end()) {
        const std::shared_ptr<platform::Texture> texture = it->second;
        if (done) done(texture);
        return;
    }
    auto& waiting = headWaiters_[url];
    waiting.push_back(std::move(done));
    // The first waiter queues the address and later ones only join the list, so one download
    // answers them all.
    if (waiting.size() > 1) return;  // already queued or coming
    headQueue_.push_back(url);
    StartHeadDownloads();
}

void AppInterface::StartHeadDownloads() {
    // Runs when an address is queued and when a download ends, which keeps at most kHeadDownloads
    // going and still drains the queue.
    while (headDownloads_ < kHeadDownloads && !headQueue_.empty()) {
        std::string url = std::move(headQueue_.front());
        headQueue_.pop_front();
        ++headDownloads_;
        StartRoutine(DownloadHead(std::move(url)));
    }
}

void AppInterface::KeepHead(const std::string& url, std::shared_ptr<platform::Texture> texture) {
    // emplace leaves an existing entry alone, and the address joins the order list only when it
    // was really inserted. Map and list thus hold the same addresses, and the oldest stored goes
    // first, however recently it was used.
    if (headCache_.emplace(url, std::move(texture)).second) headCacheOrder_.push_back(url);
    while (headCacheOrder_.size() > kHeadCacheEntries) {
        headCache_.erase(headCacheOrder_.front());
        headCacheOrder_.pop_front();
    }
}

platform::Routine AppInterface::DownloadHead(std::string url) {
    HttpRequestRef req = platform::HttpClient::Instance().GetTexture(url, kHeadMaxSide);
    co_await req;
    --headDownloads_;
    std::shared_ptr<platform::Texture> texture;
    if (req->error().empty()) {
        texture = req->texture();
        KeepHead(url, texture);
    } else if (req->result() == HttpResult::DataProcessingError) {
        // Not a picture we take (too large, or not an image): the same address is not fetched again.
        Debug::LogWarning("AppInterface: head picture " + url + " not used: " + req->error());
        KeepHead(url, nullptr);
    } else {
        Debug::Log(req->error());  // unreachable or not found: a later lookup may try again
    }
    // The list is taken out and its entry erased before the callbacks run. A callback may ask for
    // the same address again; it must start a new list, not grow the one being walked or look like
    // a download still under way.
    std::vector<HeadDone> waiting;
    if (auto it = headWaiters_.find(url); it != headWaiters_.end()) {
        waiting = std::move(it->second);
        headWaiters_.erase(it);
    }
    for (HeadDone& done : waiting)
        if (done) done(texture);
    // The slot freed above goes to the next queued address.
    StartHeadDownloads();
}

// --- score lookup ---------------------------------------------------------------------------------------

void AppInterface::GetUserInfoByCount(int score, const std::string& pid) {
    if (!IsServerConfigured()) {
        Debug::Log(kNotConfiguredLog);
        return;
    }
    StartRoutine(HttpGetUserInfoByCount(
        RankUrl("/GetUserInfoByCount?pid=" + UrlEncode(pid) + "&count=" + std::to_string(score))));
}

platform::Routine AppInterface::HttpGetUserInfoByCount(std::string url) {
    HttpRequestRef req = platform::HttpClient::Instance().Get(url);
    co_await req;
    if (!Succeeded(*req)) {
        Debug::Log(" error:" + req->error());
        leardBoardAvailable_ = false;
        co_return;
    }
    gameRankData reply;
    try {
        reply = ServerReplyReader::ReadGameRankData(req->text());
    } catch (const std::exception&) {
        leardBoardAvailable_ = false;
        throw;
    }
    leardBoardAvailable_ = true;
    // The rank data goes out without waiting for the picture, which follows as a second event if
    // it loads.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GAME_RANK_DATA, reply);
    if (reply.Head.empty()) co_return;
    FetchHead(reply.Head, [](const std::shared_ptr<platform::Texture>& texture) {
        if (texture) EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GAME_RANK_DATA_SPRITE, texture);
    });
}

// --- leaderboard update ---------------------------------------------------------------------------------

std::string AppInterface::LeaderboardName(std::string_view s) {
    std::string out;
    out.reserve(std::min(s.size(), kNameBytes));
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // One character: its length from the lead byte, its code point checked for well-formedness.
        size_t len = 0;
        // Each continuation byte adds six bits to cp. For C3 A9 the lead gives 3, and (3 << 6) |
        // 0x29 is 0xE9. A byte that cannot start a character leaves len at 0.
        uint32_t cp = 0;
        if (c < 0x80) len = 1, cp = c;
        else if (c >= 0xc2 && c <= 0xdf) len = 2, cp = c & 0x1fu;
        else if (c >= 0xe0 && c <= 0xef) len = 3, cp = c & 0x0fu;
        else if (c >= 0xf0 && c <= 0xf4) len = 4, cp = c & 0x07u;
        // Also refuses a character cut off by the end of the string, before its missing bytes are
        // read.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        // The lead byte alone does not rule out these forms: E0 80 80 decodes to 0, which is too
        // small for three bytes, ED A0 80 to the surrogate D800, and F4 90 80 80 to 110000, past
        // the last code point.
        if (ok)
            ok = !((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10ffff ||
                   (cp >= 0xd800 && cp <= 0xdfff));
        if (!ok) {
            // Only one byte is skipped, not the length the lead promised, so good text after it
            // survives: in E2 41 the E2 goes and the 'A' stays.
            ++i;  // a stray byte: dropped
            continue;
        }
        const bool control = cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0);
        if (!control) {
            // Stops at the first character that does not fit; a shorter one later is not tried, so
            // the result is the start of the cleaned name.
            if (out.size() + len > kNameBytes) break;  // whole characters only
            out.append(s.substr(i, len));
        }
        i += len;
    }
    return out;
}

void AppInterface::UpdateLeardBoard(int score, const std::string& givenName, const std::string& head,
                                    const std::string& pid) {
    if (!IsServerConfigured()) {
        Debug::Log(kNotConfiguredLog);
        return;
    }
    // The server refuses a name it cannot store, and the score with it: send one it takes.
    const std::string name = LeaderboardName(givenName);
    if (name != givenName)
        Debug::LogWarning("AppInterface: the leaderboard name was cleaned to \"" + name + "\" (" +
                          std::to_string(givenName.size()) + " bytes given; the server takes " +
                          std::to_string(kNameBytes) + " bytes of plain text)");
    // The byte limit applies to the name before encoding, so the encoded form may be longer. The
    // secret is added to the form alone and stays out of the address.
    const std::string url = RankUrl("/updateLeardBoard?pid=" + UrlEncode(pid) + "&count=" + std::to_string(score) +
                                    "&name=" + UrlEncode(name) + "&head=" + UrlEncode(head));
    auto form = std::make_shared<platform::WWWForm>();
    form->AddField("pid", pid);
    form->AddField("count", score);
    form->AddField("name", name);
    form->AddField("head", head);
    if (const std::string secret = StoredSecret(pid); !secret.empty()) form->AddField("secret", secret);
    StartRoutine(PostLeardBoard(url, std::move(form)));
}

platform::Routine AppInterface::PostLeardBoard(std::string url, std::shared_ptr<platform::WWWForm> form) {
    // Shares the counter with the save uploads, so FinishUploads waits for a score on its way as
    // well.
    ++uploadsInFlight_;
    HttpRequestRef req = platform::HttpClient::Instance().Post(url, *form);
    co_await req;
    --uploadsInFlight_;
    Debug::Log("Status Code: " + std::to_string(req->responseCode()));
    if (req->result() == HttpResult::ConnectionError)
        Debug::LogError(req->error());
    else
        Debug::Log(req->text());
}

// --- the player's head image ------------------------------------------------------------------------------

void AppInterface::DownloadPlayerIcon(const std::string& url, bool isNeedJumpScene) {
    StartRoutine(DonLoadImage(url, isNeedJumpScene));
}

platform::Routine AppInterface::DonLoadImage(std::string url, bool isNeedJumpScene) {
    HttpRequestRef req = platform::HttpClient::Instance().GetTexture(url);
    co_await req;
    if (!req->error().empty()) {
        Debug::Log(req->error());
        co_return;
    }
    // Set before the scene change, so the icon is already in the profile when the home scene is
    // loaded.
    PlayerData::Instance()->PlayerIcon = req->texture();
    if (isNeedJumpScene) platform::Assets::LoadScene(SceneLoader::kHomeScene);
}

}  // namespace corvane
