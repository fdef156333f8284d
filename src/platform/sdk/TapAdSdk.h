// Our stand-in for the rewarded-video SDK: initialisation, the frame step that answers requests, and
// the setting that decides how requests end when no player watches.
//
//   TapAdSdk::Init(config, controller, callback);   // callback->OnInitSuccess() in the next frame
//   auto ad = TapRewardVideoAd::Create({spaceId, "Reveive", 1});
//   ad->SetLoadListener(loadListener);  ad->Load();  // answered in a later frame
//   ... in OnRewardVideoAdLoad: ad.SetInteractionListener(listener); ad.Show();
//
// The setting "tapad.outcome" decides what each request does when it is loaded (read per request):
//   play            (default) a video overlay with a countdown, a skip and a close button; the reward
//                   is verified only when the countdown ("tapad.video_seconds", default 5) runs out
//   verified        shown, completed, verified, closed - one frame after Show, no overlay
//   not_verified    shown, completed, verification refused, closed
//   skipped         shown, skipped, closed
//   video_error     shown, the video fails, closed
//   load_error      the load fails (OnError)
//   not_initialised the SDK reports itself not initialised; loads fail with kErrorNotInitialised
//   never           the load never answers
//   verified_twice  as verified, with the verification delivered twice (a fault some SDK builds have;
//                   callers must pay once per request)
// The SDK's state belongs to the running engine, so every test starts with an uninitialised SDK.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/ICustomController.h"
#include "platform/sdk/TapAdConfig.h"
#include "platform/sdk/TapAdListeners.h"

namespace corvane::platform {

class TapRewardVideoAd;

class TapAdSdk : public EngineSystem {
public:
    static constexpr const char* kOutcomeSetting = "tapad.outcome";
    static constexpr const char* kVideoSecondsSetting = "tapad.video_seconds";
    static constexpr float kDefaultVideoSeconds = 5;

    static constexpr int kErrorNotInitialised = 40001;
    static constexpr int kErrorBadRequest = 40002;
    static constexpr int kErrorNoFill = 40003;
    static constexpr int kErrorBadConfig = 40004;
    static constexpr int kErrorBadOutcome = 40005;

    enum class Outcome { Play, Verified, NotVerified, Skipped, VideoError, LoadError, NotInitialised, Never, VerifiedTwice };
    static std::optional<Outcome> ParseOutcome(std::string_view text);

    static TapAdSdk& Get();  // the running engine's SDK (created on first use)

    // Starts the SDK with the account configuration. A usable configuration initialises it in the next
    // frame (then OnInitSuccess); a bad one is refused there with OnInitFail naming the field. A
    // second Init replaces the configuration and answers again.
    static void Init(const TapAdConfig& config, std::shared_ptr<ICustomController> controller,
                     std::shared_ptr<ITapAdInitCallback> callback);
    // The SDK's initialised flag (false, whatever happened before, while the outcome is not_initialised).
    static bool IsInited();

    // --- the stand-in's own ---
    // The outcome for a request loaded now; an unknown setting value fills `problem` and gives nullopt.
    std::optional<Outcome> NextOutcome(std::string* problem = nullptr) const;
    float VideoSeconds() const;
    const TapAdConfig& config() const { return config_; }
    const ICustomController* controller() const { return controller_.get(); }
    int initCalls() const { return initCalls_; }
    int loadCalls() const { return loadCalls_; }
    void CountLoad() { ++loadCalls_; }

    // Runs fn in the next frame (before Update), guarded like every engine callback.
    void Later(std::function<void()> fn);
    // Ads being loaded or shown are held here, so a caller may drop its own handle.
    void Hold(std::shared_ptr<TapRewardVideoAd> ad);
    void Release(const TapRewardVideoAd* ad);
    size_t heldAds() const { return held_.size(); }

    void BeforeUpdate() override;

private:
    bool inited_ = false;
    TapAdConfig config_;
    std::shared_ptr<ICustomController> controller_;
    std::vector<std::function<void()>> later_, running_;
    std::vector<std::shared_ptr<TapRewardVideoAd>> held_;
    int initCalls_ = 0;
    int loadCalls_ = 0;
};

}  // namespace corvane::platform
