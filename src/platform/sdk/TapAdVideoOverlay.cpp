/*
 * Counts down a rewarded video on screen and tells its ad how the showing ended. Open builds the
 * screen from its layout and wires both buttons, then Update runs the clock; at zero it reports
 * the end and swaps the skip button for the close button. finished_ and closed_ keep the endings
 * apart, so a skip no longer counts once the time has run out. The ad is held weakly: if it is
 * gone, the overlay still closes but reports nothing.
 */
#include "platform/sdk/TapAdVideoOverlay.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/TapRewardVideoAd.h"
#include "platform/sdk/SdkLayouts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

TapAdVideoOverlay* TapAdVideoOverlay::Open(std::shared_ptr<TapRewardVideoAd> ad, float seconds) {
    auto& library = LayoutLibrary::Get();
    SdkLayouts::Register(library);
    TapAdVideoOverlay* overlay = nullptr;
    // The backdrop takes every press, so nothing of the game under it can be used meanwhile.
    GameObject* root = library.BuildScreen(kLayoutKey, nullptr, [&](GameObject* built) {
        overlay = built->GetComponent<TapAdVideoOverlay>();
        if (!overlay) throw std::runtime_error(std::string(kLayoutKey) + " does not place the " + kClass + " component");
        overlay->ad_ = ad;
        overlay->remaining_ = seconds;
        overlay->length_ = seconds;
        overlay->progress_->SetFillAmount(0);
        overlay->closeBtn_->gameObject()->SetActive(false);
    });
    GameObject::KeepAcrossScenes(root);
    // The listeners hold a Ref, not the raw pointer, so a press after the overlay is destroyed
    // does nothing.
    Ref<TapAdVideoOverlay> self(overlay);
    overlay->skipBtn_->onClick.AddListener([self] { if (self) self->Skip(); });
    overlay->closeBtn_->onClick.AddListener([self] { if (self) self->Close(); });
    overlay->ShowRemaining();
    return overlay;
}

void TapAdVideoOverlay::ShowRemaining() {
    // Only a new whole second changes the text, so a running countdown makes no garbage each frame.
    const int seconds = int(std::ceil(std::max(remaining_, 0.0f)));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (countdown_) countdown_->SetText(std::to_string(seconds) + "s");
}

void TapAdVideoOverlay::Update() {
    if (finished_ || closed_) return;
    remaining_ -= Engine::Get().unscaledDeltaTime();
    // With a length of 5 and 2 seconds left the bar is 0.6 full; a length of 0 would divide by
    // zero.
    if (progress_ && length_ > 0) progress_->SetFillAmount(1.0f - std::max(remaining_, 0.0f) / length_);
    if (remaining_ > 0) {
        ShowRemaining();
        return;
    }
    remaining_ = 0;
    finished_ = true;
    if (countdown_) countdown_->SetText("");
    if (caption_) caption_->SetText(kPaidText);
    if (skipBtn_) skipBtn_->gameObject()->SetActive(false);
    if (closeBtn_) closeBtn_->gameObject()->SetActive(true);
    if (auto ad = ad_.lock()) ad->CountdownEnded();
}

void TapAdVideoOverlay::Skip() {
    if (closed_ || finished_) return;
    // Set before the ad is told, so a second press cannot report again.
    closed_ = true;
    if (auto ad = ad_.lock()) ad->Skipped();
    GameObject::Destroy(gameObject());
}

void TapAdVideoOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    if (auto ad = ad_.lock()) ad->Closed();
    GameObject::Destroy(gameObject());
}

void TapAdVideoOverlay::OnDestroy() {
    // Taken away from outside (the engine shutting down): nothing more is reported for the ad.
    closed_ = true;
}

}  // namespace corvane::platform
