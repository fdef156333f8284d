/*
 * Queues callbacks for the next frame, keeps the SDK's initialised state, and turns two settings
 * into how requests end and how long a video runs. Init, and ads through Later, put their answers
 * on a queue that BeforeUpdate drains once per frame, so those answers don't arrive inside the
 * call that asked for them. An ad that must outlive its caller's handle sits in held_ from Hold
 * until Release.
 */
#include "platform/sdk/TapAdSdk.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/sdk/TapRewardVideoAd.h"

namespace corvane::platform {

TapAdSdk& TapAdSdk::Get() { return Engine::Get().System<TapAdSdk>(); }

std::optional<TapAdSdk::Outcome> TapAdSdk::ParseOutcome(std::string_view t) {
    if (t.empty() || t == "play") return Outcome::Play;
    if (t == "verified") return Outcome::Verified;
    if (t == "not_verified") return Outcome::NotVerified;
    if (t == "skipped") return Outcome::Skipped;
    if (t == "video_error") return Outcome::VideoError;
    if (t == "load_error") return Outcome::LoadError;
    if (t == "not_initialised") return Outcome::NotInitialised;
    if (t == "never") return Outcome::Never;
    if (t == "verified_twice") return Outcome::VerifiedTwice;
    return std::nullopt;
}

// `problem` is left untouched when the value parses, so test the returned optional, not the
// string.
std::optional<TapAdSdk::Outcome> TapAdSdk::NextOutcome(std::string* problem) const {
    const std::string text = Application::Get().Setting(kOutcomeSetting);
    auto outcome = ParseOutcome(text);
    if (!outcome && problem)
        *problem = std::string("setting ") + kOutcomeSetting + " has the unknown value \"" + text +
                   "\" (play, verified, not_verified, skipped, video_error, load_error, not_initialised, never, "
                   "verified_twice)";
    return outcome;
}

float TapAdSdk::VideoSeconds() const {
    const std::string text = Application::Get().Setting(kVideoSecondsSetting);
    if (text.empty()) return kDefaultVideoSeconds;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Rejects text with no number ("abc"), trailing characters ("5s") and, through the negated
    // comparison, NaN as well as zero and below; exactly 600 still passes.
    if (end == text.c_str() || *end != '\0' || !(v > 0) || v > 600) {
        Debug::LogError(std::string("TapAdSdk: setting ") + kVideoSecondsSetting +
                        " is not a number of seconds between 0 and 600; the video runs " +
                        std::to_string(int(kDefaultVideoSeconds)) + " s");
        return kDefaultVideoSeconds;
    }
    return v;
}

void TapAdSdk::Init(const TapAdConfig& config, std::shared_ptr<ICustomController> controller,
                    std::shared_ptr<ITapAdInitCallback> callback) {
    TapAdSdk& sdk = Get();
    ++sdk.initCalls_;
    if (config.EnableDebugLog) Debug::Log("TapAdSdk: debug log on");
    const std::string problem = config.Problem();
    // A refused configuration returns before config_ and inited_ are touched, so an earlier
    // accepted one stays in force.
    if (!problem.empty()) {
        sdk.Later([callback, problem] {
            Debug::LogError("TapAdSdk: initialisation refused: " + problem);
            if (callback) callback->OnInitFail(kErrorBadConfig, problem);
        });
        return;
    }
    sdk.config_ = config;
    sdk.controller_ = std::move(controller);
    sdk.Later([callback] {
        TapAdSdk& s = Get();
        // Set before the callback, so OnInitSuccess can already load an ad and find IsInited true,
        // unless the outcome setting says not_initialised.
        s.inited_ = true;
        // What the game allows is asked once per initialisation, as the device SDK does.
        if (s.controller_) (void)s.controller_->ProvideCustomer();
        if (callback) callback->OnInitSuccess();
    });
}

bool TapAdSdk::IsInited() {
    TapAdSdk& sdk = Get();
    if (sdk.NextOutcome() == Outcome::NotInitialised) return false;
    return sdk.inited_;
}

void TapAdSdk::Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }

void TapAdSdk::Hold(std::shared_ptr<TapRewardVideoAd> ad) {
    // A duplicate is dropped, so heldAds counts distinct ads.
    if (std::find(held_.begin(), held_.end(), ad) == held_.end()) held_.push_back(std::move(ad));
}

void TapAdSdk::Release(const TapRewardVideoAd* ad) {
    std::erase_if(held_, [ad](const std::shared_ptr<TapRewardVideoAd>& a) { return a.get() == ad; });
}

void TapAdSdk::BeforeUpdate() {
    if (later_.empty()) return;
    // Swapping leaves later_ empty before any callback runs, so a callback that calls Later
    // doesn't grow the vector being iterated.
    running_.swap(later_);  // what these schedule runs next frame
    for (auto& fn : running_) Engine::Guard("ad SDK callback", fn);
    running_.clear();
}

}  // namespace corvane::platform
