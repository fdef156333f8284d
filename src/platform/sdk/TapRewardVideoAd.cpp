/*
 * Takes one ad through its states and calls the two listeners along the way. Load registers the ad
 * with TapAdSdk::Hold and fixes the outcome; Show then either opens the overlay, which calls back
 * into CountdownEnded, Skipped and Closed, or queues PlayScripted. The hold ends in Fail or Close,
 * so until then the ad lives without its caller's handle. Load, Show and the overlay's calls check
 * the state first and ignore a call that comes at the wrong time.
 */
#include "platform/sdk/TapRewardVideoAd.h"

#include "platform/Log.h"
#include "platform/sdk/TapAdVideoOverlay.h"

namespace corvane::platform {

std::shared_ptr<TapRewardVideoAd> TapRewardVideoAd::Create(TapAdRequest request) {
    // The constructor is private, which std::make_shared can't reach, hence the plain new.
    return std::shared_ptr<TapRewardVideoAd>(new TapRewardVideoAd(std::move(request)));
}

template <class F>
void TapRewardVideoAd::Tell(const char* what, F&& f) {
    // One listener that throws must not keep the ad from closing.
    if (interaction_) Engine::Guard(what, [&] { f(*interaction_); });
}

void TapRewardVideoAd::Load() {
    if (state_ != State::Created) {
        Debug::LogWarning("TapRewardVideoAd: Load called again for \"" + request_.RewardName + "\"; ignored");
        return;
    }
    TapAdSdk& sdk = TapAdSdk::Get();
    sdk.CountLoad();
    state_ = State::Loading;
    // Held before any early return, so the queued closures, which keep only a weak pointer, still
    // find the ad next frame.
    sdk.Hold(shared_from_this());
    std::string problem;
    const auto outcome = sdk.NextOutcome(&problem);
    std::weak_ptr<TapRewardVideoAd> weak = weak_from_this();
    auto fail = [&](int code, std::string message) {
        sdk.Later([weak, code, message] {
            if (auto self = weak.lock()) self->Fail(code, message);
        });
    };
    if (!outcome) return fail(TapAdSdk::kErrorBadOutcome, problem);
    // Fixed here, so changing the setting later doesn't alter how this ad ends.
    outcome_ = *outcome;
    if (!TapAdSdk::IsInited()) return fail(TapAdSdk::kErrorNotInitialised, "the ad SDK is not initialised");
    if (std::string bad = request_.Problem(); !bad.empty()) return fail(TapAdSdk::kErrorBadRequest, bad);
    if (outcome_ == TapAdSdk::Outcome::Never) return;  // held, and never answered
    if (outcome_ == TapAdSdk::Outcome::LoadError) return fail(TapAdSdk::kErrorNoFill, "no video to show");
    sdk.Later([weak] {
        auto self = weak.lock();
        if (!self || self->state_ != State::Loading) return;
        self->state_ = State::Loaded;
        // The local copy keeps the listener alive through both calls, even if the first one
        // replaces it on the ad. The guards are separate so a throw in the first call doesn't
        // suppress the second.
        auto listener = self->loadListener_;
        if (!listener) return;
        Engine::Guard("ad load callback", [&] { listener->OnRewardVideoAdLoad(*self); });
        Engine::Guard("ad load callback", [&] { listener->OnRewardVideoAdCached(*self); });
    });
}

void TapRewardVideoAd::Fail(int code, const std::string& message) {
    // The state and the hold are settled before OnError, so a listener asking there sees a failed
    // ad that is no longer held.
    state_ = State::Failed;
    auto keep = shared_from_this();  // Release may drop the last owner
    TapAdSdk::Get().Release(this);
    if (loadListener_) Engine::Guard("ad load callback", [&] { loadListener_->OnError(code, message); });
}

void TapRewardVideoAd::Show() {
    if (state_ != State::Loaded) {
        Debug::LogError("TapRewardVideoAd: Show for \"" + request_.RewardName + "\" before it was loaded; ignored");
        return;
    }
    state_ = State::Showing;
    if (outcome_ == TapAdSdk::Outcome::Play) {
        TapAdVideoOverlay::Open(shared_from_this(), TapAdSdk::Get().VideoSeconds());
        Tell("ad show callback", [&](IRewardVideoInteractionListener& l) { l.OnAdShow(*this); });
        return;
    }
    std::weak_ptr<TapRewardVideoAd> weak = weak_from_this();
    TapAdSdk::Get().Later([weak] {
        if (auto self = weak.lock()) self->PlayScripted();
    });
}

void TapRewardVideoAd::PlayScripted() {
    if (state_ != State::Showing) return;
    auto keep = shared_from_this();
    Tell("ad show callback", [&](IRewardVideoInteractionListener& l) { l.OnAdShow(*this); });
    using O = TapAdSdk::Outcome;
    switch (outcome_) {
        case O::Verified:
        case O::NotVerified:
        case O::VerifiedTwice:
            Tell("ad video callback", [&](IRewardVideoInteractionListener& l) { l.OnVideoComplete(*this); });
            // NotVerified passes false; the other two pass true, and VerifiedTwice adds a second
            // identical report.
            Verify(outcome_ != O::NotVerified);
            if (outcome_ == O::VerifiedTwice) Verify(true);
            break;
        case O::Skipped:
            Tell("ad video callback", [&](IRewardVideoInteractionListener& l) { l.OnSkippedVideo(*this); });
            break;
        // VideoError is the one outcome that gets here: Play goes to the overlay, and Never,
        // LoadError and NotInitialised don't reach Loaded.
        default:
            Tell("ad video callback", [&](IRewardVideoInteractionListener& l) { l.OnVideoError(*this); });
            break;
    }
    Close();
}

void TapRewardVideoAd::Verify(bool verified) {
    Tell("ad reward callback", [&](IRewardVideoInteractionListener& l) {
        l.OnRewardVerify(*this, verified, request_.RewardAmount, request_.RewardName, verified ? 0 : 1,
                         verified ? "" : "reward not verified");
    });
}

void TapRewardVideoAd::CountdownEnded() {
    if (state_ != State::Showing) return;
    auto keep = shared_from_this();
    Tell("ad video callback", [&](IRewardVideoInteractionListener& l) { l.OnVideoComplete(*this); });
    // The state stays Showing, so the close button's later Closed call still gets through.
    Verify(true);
}

void TapRewardVideoAd::Skipped() {
    if (state_ != State::Showing) return;
    auto keep = shared_from_this();
    Tell("ad video callback", [&](IRewardVideoInteractionListener& l) { l.OnSkippedVideo(*this); });
    Close();
}

void TapRewardVideoAd::Closed() {
    if (state_ != State::Showing) return;
    Close();
}

void TapRewardVideoAd::Close() {
    // Changed before OnAdClose, so a nested Skipped or Closed call is ignored and the close is
    // reported once.
    state_ = State::Closed;
    auto keep = shared_from_this();
    Tell("ad close callback", [&](IRewardVideoInteractionListener& l) { l.OnAdClose(*this); });
    TapAdSdk::Get().Release(this);
}

}  // namespace corvane::platform
