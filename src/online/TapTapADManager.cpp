/*
 * Starts the rewarded-video SDK from settings and carries an ad name through one video: RequestFor
 * stores it as the reward name, the load listener shows the loaded ad, and the interaction
 * listener sends the name out as EVENT_AD_ADD once the reward is verified. ShowAD works only after
 * the SDK reports itself initialised, so Init comes first. Each loaded video gets its own
 * interaction listener, whose paid_ flag limits that video to one reward.
 */
#include "online/TapTapADManager.h"

#include <charconv>
#include <vector>

#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/sdk/TapAdSdk.h"
#include "platform/sdk/TapRewardVideoAd.h"
#include "platform/TextFormat.h"

namespace corvane {

using platform::Debug::Log;

namespace {

// A whole number setting; 0 when absent or not a number (the SDK then refuses it by name).
int64_t NumberSetting(const char* key) {
    const std::string text = platform::Application::Get().Setting(key);
    int64_t v = 0;
    // The whole text must be consumed: "123" gives 123, but "12ab" stops early and gives 0. An
    // empty text, a leading space or a value beyond 64 bits also gives 0.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

}  // namespace

platform::TapAdConfig TapTapADManager::ConfigFromSettings() {
    auto& app = platform::Application::Get();
    platform::TapAdConfig c;
    c.MediaId = NumberSetting(kMediaIdSetting);
    // Media name and version have defaults, so Init does not list them as missing; the other
    // settings are passed on as they stand.
    c.MediaName = app.Setting(kMediaNameSetting, kDefaultMediaName);
    c.MediaKey = app.Setting(kMediaKeySetting);
    c.MediaVersion = app.Setting(kMediaVersionSetting, kDefaultMediaVersion);
    c.TapClientId = app.Setting(kClientIdSetting);
    c.EnableDebugLog = true;
    return c;
}

platform::TapAdRequest TapTapADManager::RequestFor(const std::string& adName) {
    platform::TapAdRequest r;
    r.SpaceId = NumberSetting(kSpaceIdSetting);
    // This name is what listeners match in EVENT_AD_ADD, so it must be passed on unchanged.
    r.RewardName = adName;
    r.RewardAmount = 1;
    return r;
}

void TapTapADManager::Init() {
    Log("TapTap 广告开始初始化--------》");
    std::vector<std::string> missing;
    // All absent settings are collected first so that one log entry names them together, as in
    // "tapad.media_id, tapad.space_id". Only presence is tested: a media ID that is not a number
    // passes here and becomes 0 in the configuration.
    for (const char* key : {kMediaIdSetting, kMediaKeySetting, kClientIdSetting, kSpaceIdSetting})
        if (platform::Application::Get().Setting(key).empty()) missing.push_back(key);
    if (!missing.empty()) {
        std::string names;
        for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        platform::Debug::LogError("TapTap 广告: settings missing: " + names + "; rewarded videos cannot be shown");
        return;  // the SDK would only refuse the configuration
    }
    if (!initCallback_) initCallback_ = std::make_shared<ADInitCallback>();
    platform::TapAdSdk::Init(ConfigFromSettings(), std::make_shared<ADCustomController>(), initCallback_);
}

void TapTapADManager::ShowAD(const std::string& adName) {
    // The caller gets no result and no event from a refused request, just the log entry.
    if (!platform::TapAdSdk::IsInited()) {
        Log("taptap广告需要初始化");
        return;
    }
    auto ad = platform::TapRewardVideoAd::Create(RequestFor(adName));
    // Attached before Load so that no load result can arrive without a listener.
    ad->SetLoadListener(std::make_shared<RewardVideoAdLoadListener>());
    ad->Load();
}

// --- callbacks -----------------------------------------------------------------------------------

void TapTapADManager::ADInitCallback::OnInitSuccess() { Log("TapTap 广告初始化成功"); }

void TapTapADManager::ADInitCallback::OnInitFail(int code, const std::string& message) {
    platform::Debug::LogError("TapTap 广告初始化失败 code = " + std::to_string(code) + " --> " + message);
}

void TapTapADManager::RewardVideoAdLoadListener::OnError(int code, const std::string& message) {
    // The request ends here: nothing is shown, no reward is sent and no new load is started.
    Log(platform::Format("taptap广告 加载错误code = {0}--> message = {1}", code, message));
}

void TapTapADManager::RewardVideoAdLoadListener::OnRewardVideoAdLoad(platform::TapRewardVideoAd& ad) {
    Log("taptap 加载成功，开始播放广告  " + ad.request().RewardName);
    // A new listener for each loaded video starts with paid_ false; sharing one would block the
    // reward of the next video. It is attached before Show so that the first display callbacks
    // reach it.
    ad.SetInteractionListener(std::make_shared<RewardVideoInteractionListener>());
    ad.Show();
}

void TapTapADManager::RewardVideoAdLoadListener::OnRewardVideoAdCached(platform::TapRewardVideoAd& ad) {
    // Only logged, because OnRewardVideoAdLoad already shows the ad; a Show here too would ask for
    // the same video twice.
    Log("taptap广告缓存成功  " + ad.request().RewardName);
}

void TapTapADManager::RewardVideoInteractionListener::OnAdShow(platform::TapRewardVideoAd& ad) {
    Log("taptap OnAdShow " + ad.request().RewardName);
}
void TapTapADManager::RewardVideoInteractionListener::OnAdClose(platform::TapRewardVideoAd& ad) {
    Log("taptap OnAdClose " + ad.request().RewardName);
}
void TapTapADManager::RewardVideoInteractionListener::OnVideoComplete(platform::TapRewardVideoAd& ad) {
    // Reaching the end pays nothing by itself; the reward waits for OnRewardVerify.
    Log("taptap OnVideoComplete  " + ad.request().RewardName);
}
void TapTapADManager::RewardVideoInteractionListener::OnVideoError(platform::TapRewardVideoAd& ad) {
    Log("taptap OnVideoError  " + ad.request().RewardName);
}
void TapTapADManager::RewardVideoInteractionListener::OnSkippedVideo(platform::TapRewardVideoAd& ad) {
    Log("taptap OnSkippedVideo " + ad.request().RewardName);
}

void TapTapADManager::RewardVideoInteractionListener::OnRewardVerify(platform::TapRewardVideoAd&, bool rewardVerify,
                                                                     int, const std::string& rewardName, int,
                                                                     const std::string&) {
    // A refusal leaves paid_ untouched, so a later success can still pay. The results false, true,
    // true give no event, one event, and an ignored repeat.
    if (!rewardVerify) {
        Log("taptap " + rewardName + " 验证失败，无法获取奖励 ");
        return;
    }
    if (paid_) {
        platform::Debug::LogWarning("taptap " + rewardName + " 重复的验证回调，奖励已发放过，忽略");
        return;
    }
    // Set before the dispatch, so a repeated callback raised while listeners run finds the reward
    // already paid.
    paid_ = true;
    Log("taptap " + rewardName + " 验证成功，获取奖励 ");
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(rewardName));
}

}  // namespace corvane
