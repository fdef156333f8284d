// One rewarded video of the ad SDK stand-in: loaded for a request, then shown once.
//
// Load answers in a later frame through the load listener; Show plays the video (an overlay, or the
// scripted ending the SDK's outcome setting names, see TapAdSdk.h) and reports through the interaction
// listener. Each ad object serves one request; several may be under way at once.
#pragma once
#include <memory>
#include <string>

#include "platform/sdk/TapAdListeners.h"
#include "platform/sdk/TapAdRequest.h"
#include "platform/sdk/TapAdSdk.h"

namespace corvane::platform {

class TapRewardVideoAd : public std::enable_shared_from_this<TapRewardVideoAd> {
public:
    enum class State { Created, Loading, Loaded, Showing, Closed, Failed };

    static std::shared_ptr<TapRewardVideoAd> Create(TapAdRequest request);

    const TapAdRequest& request() const { return request_; }
    State state() const { return state_; }

    void SetLoadListener(std::shared_ptr<IRewardVideoAdLoadListener> l) { loadListener_ = std::move(l); }
    void SetInteractionListener(std::shared_ptr<IRewardVideoInteractionListener> l) { interaction_ = std::move(l); }

    // Once per ad; a second call is logged and ignored.
    void Load();
    // Only once loaded; otherwise logged and ignored.
    void Show();

    // --- from the overlay ---
    void CountdownEnded();  // the whole video was watched: complete, then the reward is verified
    void Skipped();         // skipped before the end: no reward; closes
    void Closed();          // the close button (or the overlay went away): closes

private:
    explicit TapRewardVideoAd(TapAdRequest request) : request_(std::move(request)) {}
    void Fail(int code, const std::string& message);
    void PlayScripted();
    void Verify(bool verified);
    void Close();
    template <class F>
    void Tell(const char* what, F&& f);

    TapAdRequest request_;
    State state_ = State::Created;
    TapAdSdk::Outcome outcome_ = TapAdSdk::Outcome::Play;
    std::shared_ptr<IRewardVideoAdLoadListener> loadListener_;
    std::shared_ptr<IRewardVideoInteractionListener> interaction_;
};

}  // namespace corvane::platform
