// The callbacks of the rewarded-video SDK: initialisation, loading, and what happens while a video shows.
//
// Every callback runs on the main thread, from the SDK's frame step or from a press on its overlay.
#pragma once
#include <string>

namespace corvane::platform {

class TapRewardVideoAd;

class ITapAdInitCallback {
public:
    virtual ~ITapAdInitCallback() = default;
    virtual void OnInitSuccess() = 0;
    virtual void OnInitFail(int code, const std::string& message) = 0;
};

// Failures common to every kind of ad load.
class ICommonLoadListener {
public:
    virtual ~ICommonLoadListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
};

// A rewarded video's load: loaded (ready to show), then cached (its media are on the device).
class IRewardVideoAdLoadListener : public virtual ICommonLoadListener {
public:
    virtual void OnRewardVideoAdLoad(TapRewardVideoAd& ad) = 0;
    virtual void OnRewardVideoAdCached(TapRewardVideoAd& ad) = 0;
};

// A rewarded video on screen. OnRewardVerify is the one signal that the reward is earned (verified
// true); it comes after OnVideoComplete, and OnAdClose is always the last call of a shown video.
class IRewardVideoInteractionListener {
public:
    virtual ~IRewardVideoInteractionListener() = default;
    virtual void OnAdShow(TapRewardVideoAd& ad) = 0;
    virtual void OnAdClose(TapRewardVideoAd& ad) = 0;
    virtual void OnVideoComplete(TapRewardVideoAd& ad) = 0;
    virtual void OnVideoError(TapRewardVideoAd& ad) = 0;
    virtual void OnSkippedVideo(TapRewardVideoAd& ad) = 0;
    virtual void OnRewardVerify(TapRewardVideoAd& ad, bool rewardVerify, int rewardAmount,
                                const std::string& rewardName, int code, const std::string& msg) = 0;
};

}  // namespace corvane::platform
