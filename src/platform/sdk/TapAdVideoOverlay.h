// The stand-in SDK's "video": a full-screen widget tree over everything (its layout kLayoutKey), with a
// countdown, a skip button while it runs and a close button once it has run out. Only a countdown that runs out earns
// the reward. It counts unscaled time, so a paused or slowed game does not hold it up.
#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane::platform {

class Button;
class Image;
class Text;
class TapRewardVideoAd;

class TapAdVideoOverlay : public Component {
public:
    static constexpr const char* kLayoutKey = "sdk/TapAdVideoOverlay";
    static constexpr const char* kClass = "TapAdVideoOverlay";
    // The caption once the reward is paid (the layout holds the others; looked up in the string table).
    static constexpr const char* kPaidText = "奖励已发放";

    // Builds the overlay for `ad` in the running scene; it survives scene loads until it closes.
    static TapAdVideoOverlay* Open(std::shared_ptr<TapRewardVideoAd> ad, float seconds);

    float remaining() const { return remaining_; }
    bool finished() const { return finished_; }
    Button* skipButton() const { return skipBtn_.Get(); }
    Button* closeButton() const { return closeBtn_.Get(); }
    Text* countdownText() const { return countdown_.Get(); }
    Image* progressBar() const { return progress_.Get(); }

    void Update() override;
    void OnDestroy() override;
    uint8_t FramePhases() const override { return kUpdatePhase; }

private:
    friend struct LayoutBindings<TapAdVideoOverlay>;
    void Skip();
    void Close();
    void ShowRemaining();

    std::weak_ptr<TapRewardVideoAd> ad_;
    float remaining_ = 0;
    float length_ = 0;
    int shownSeconds_ = -1;
    bool finished_ = false;
    bool closed_ = false;
    Ref<Button> skipBtn_, closeBtn_;
    Ref<Text> countdown_, caption_;
    Ref<Image> progress_;
};

template <>
struct LayoutBindings<TapAdVideoOverlay> {
    static constexpr const char* kClass = TapAdVideoOverlay::kClass;
    static constexpr auto list = std::tuple{CORVANE_BIND_AS(TapAdVideoOverlay, skipBtn_, "SkipBtn"),
                                            CORVANE_BIND_AS(TapAdVideoOverlay, closeBtn_, "CloseBtn"),
                                            CORVANE_BIND_AS(TapAdVideoOverlay, countdown_, "Countdown"),
                                            CORVANE_BIND_AS(TapAdVideoOverlay, caption_, "Video/Caption"),
                                            CORVANE_BIND_AS(TapAdVideoOverlay, progress_, "Video/Progress/Bar")};
};

}  // namespace corvane::platform
