#include "platform/sdk/TapAdVideoOverlay.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/TapRewardVideoAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

namespace {

GameObject* Area(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    return RectTransform::CreateAt(name, parent, anchor, size, pos);
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos, const std::string& s,
            int fontSize) {
    auto* t = Area(name, parent, anchor, size, pos)->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(Color::white());  // a label's own default is dark grey, lost on the video's blue
    t->SetRaycastTarget(false);
    return t;
}

Button* MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& caption,
                   const Color& color) {
    GameObject* go = Area(name, parent, anchor, {240, 96}, pos);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    auto* b = go->AddComponent<Button>();
    b->SetTargetGraphic(image);
    Label("Text", go->transform(), {0.5f, 0.5f}, {240, 96}, {0, 0}, caption, 40);
    return b;
}

}  // namespace

TapAdVideoOverlay* TapAdVideoOverlay::Open(std::shared_ptr<TapRewardVideoAd> ad, float seconds) {
    GameObject* root = GameObject::Create<RectTransform>("TapAdVideoOverlay");
    GameObject::KeepAcrossScenes(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    // The dark backdrop takes every press, so nothing of the game under it can be used meanwhile.
    root->AddComponent<Image>()->SetColor({0.02f, 0.02f, 0.04f, 0.94f});
    Transform* t = root->transform();

    GameObject* video = Area("Video", t, {0.5f, 0.5f}, {960, 540}, {0, 120});
    video->AddComponent<Image>()->SetColor({0.16f, 0.32f, 0.52f, 1});
    Label("Title", video->transform(), {0.5f, 0.5f}, {900, 120}, {0, 60}, kTitleText, 72);
    auto* caption = Label("Caption", video->transform(), {0.5f, 0.5f}, {900, 80}, {0, -80}, kWatchText, 40);

    // The video's progress along its lower edge.
    GameObject* track = Area("Progress", video->transform(), {0.5f, 0.0f}, {960, 16}, {0, 8});
    track->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
    auto* bar = Area("Bar", track->transform(), {0.5f, 0.5f}, {960, 16}, {0, 0})->AddComponent<Image>();
    bar->SetColor({1.0f, 0.75f, 0.2f, 1});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0);
    bar->SetRaycastTarget(false);

    auto* overlay = root->AddComponent<TapAdVideoOverlay>();
    overlay->ad_ = ad;
    overlay->remaining_ = seconds;
    overlay->length_ = seconds;
    overlay->progress_ = bar;
    overlay->caption_ = caption;
    overlay->countdown_ = Label("Countdown", t, {1, 1}, {200, 100}, {-140, -110}, "", 56);
    overlay->skipBtn_ = MakeButton("SkipBtn", t, {0.5f, 0.5f}, {0, -320}, kSkipText, {0.35f, 0.35f, 0.38f, 1});
    overlay->closeBtn_ = MakeButton("CloseBtn", t, {0.5f, 0.5f}, {0, -320}, kCloseText, {0.85f, 0.45f, 0.15f, 1});
    overlay->closeBtn_->gameObject()->SetActive(false);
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
