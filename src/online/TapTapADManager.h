// The one way into the rewarded-video SDK: initialisation, and one video per request whose verified
// reward comes back as EVENT_AD_ADD with the request's name.
//
// Screens never call this directly: they ask AppInterface::ShowADbyName(name) and listen, while
// enabled, for EVENT_AD_ADD carrying their own name. Nothing is sent for a failed load, a video error,
// a skip, a close before the end or a refused verification.
//
// Settings (never literals in code): tapad.media_id, tapad.media_key, taptap_client_id (the sign-in
// client ID), tapad.space_id; tapad.media_name and tapad.media_version default to the game's title and "1".
#pragma once
#include "platform/sdk/TapBootstrap.h"
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "platform/sdk/ICustomController.h"
#include "platform/sdk/TapAdConfig.h"
#include "platform/sdk/TapAdListeners.h"
#include "platform/sdk/TapAdRequest.h"

namespace corvane {

class TapTapADManager : public Singleton<TapTapADManager> {
public:
    static constexpr const char* kMediaIdSetting = "tapad.media_id";
    static constexpr const char* kMediaNameSetting = "tapad.media_name";
    static constexpr const char* kMediaKeySetting = "tapad.media_key";
    static constexpr const char* kMediaVersionSetting = "tapad.media_version";
    // The TapTap client ID is one setting for the sign-in and the ads.
    static constexpr const char* kClientIdSetting = platform::TapBootstrap::kClientIdSetting;
    static constexpr const char* kSpaceIdSetting = "tapad.space_id";
    static constexpr const char* kDefaultMediaName = "雾灯别苑";
    static constexpr const char* kDefaultMediaVersion = "1";

    // What the game lets the SDK use; every answer is constant.
    class ADCustomController : public platform::ICustomController {
    public:
        bool CanUseLocation() const override { return true; }
        std::optional<platform::TapAdLocation> GetTapAdLocation() const override { return std::nullopt; }
        bool CanUsePhoneState() const override { return true; }
        std::string GetDevImei() const override { return ""; }
        bool CanUseWifiState() const override { return true; }
        bool CanUseWriteExternal() const override { return true; }
        std::string GetDevOaid() const override { return ""; }
        bool Alist() const override { return true; }
        bool CanUseAndroidId() const override { return true; }
        std::shared_ptr<platform::TapAdCustomer> ProvideCustomer() const override {
            return std::make_shared<platform::TapAdCustomer>();
        }
    };

    // Loading one video: shows it as soon as it is loaded.
    class RewardVideoAdLoadListener : public virtual platform::ICommonLoadListener,
                                      public platform::IRewardVideoAdLoadListener {
    public:
        void OnError(int code, const std::string& message) override;
        void OnRewardVideoAdLoad(platform::TapRewardVideoAd& ad) override;
        void OnRewardVideoAdCached(platform::TapRewardVideoAd& ad) override;
    };

    // One video on screen: logs each step, and on a verified reward sends EVENT_AD_ADD with the reward
    // name. A verification the SDK repeats for the same video pays nothing more (each request pays once).
    class RewardVideoInteractionListener : public platform::IRewardVideoInteractionListener {
    public:
        void OnAdShow(platform::TapRewardVideoAd& ad) override;
        void OnAdClose(platform::TapRewardVideoAd& ad) override;
        void OnVideoComplete(platform::TapRewardVideoAd& ad) override;
        void OnVideoError(platform::TapRewardVideoAd& ad) override;
        void OnSkippedVideo(platform::TapRewardVideoAd& ad) override;
        void OnRewardVerify(platform::TapRewardVideoAd& ad, bool rewardVerify, int rewardAmount,
                            const std::string& rewardName, int code, const std::string& msg) override;
        bool paid() const { return paid_; }

    private:
        bool paid_ = false;  // this request's reward has been sent
    };

    // The initialisation's completion; made once and reused by later initialisations.
    class ADInitCallback : public platform::ITapAdInitCallback {
    public:
        void OnInitSuccess() override;
        void OnInitFail(int code, const std::string& message) override;
    };

    // Configures and starts the SDK from the settings ("TapTap 广告开始初始化--------》").
    void Init();
    // Requests, loads and shows one rewarded video for `adName`; refused with "taptap广告需要初始化"
    // while the SDK is not initialised.
    void ShowAD(const std::string& adName);

    // The configuration and request the settings give (missing settings logged by name in Init).
    static platform::TapAdConfig ConfigFromSettings();
    static platform::TapAdRequest RequestFor(const std::string& adName);

private:
    std::shared_ptr<ADInitCallback> initCallback_;
};

}  // namespace corvane
