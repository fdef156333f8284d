// The prepare screen in front of every stage: adventure buffs ("奇遇", one free draw, up to two more for
// the video "QiYu", the offer redrawn for "RefQiYu"), five clone charges for the video "Copy", and the
// start button (shown once a buff is taken) that begins the battle. The close button goes home.
//
// It is part of the stage scene (active when the scene opens); its state starts afresh with each
// stage. Popups close with a 0.3 s shrink, during which nothing on them reacts, so a double press on
// GetBtn takes the offer once; no more than three buffs are ever taken.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "core/UIBase.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "battle/QiYuBuff.h"
#include "ui/battle/TreasureAnimation.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class PreparePanel : public UIBase {
public:
    static constexpr const char* kName = "UIPanel/PreparePanel";
    static constexpr int kMaxBuffs = 3;
    static constexpr int kCopyItemId = 1005;
    static constexpr int kCopiesPerVideo = 5;
    static constexpr float kOpenSeconds = 1.0f;  // the treasure opens before the offer shows

    // One slot per buff that can be taken: its own frame Image, child 1 the icon, child 2 the text.
    std::vector<platform::Ref<platform::GameObject>> Slots;
    platform::Ref<platform::Button> startBtn, closeBtn, QiYuBtn, adQiYuBtn, RefBtn, GetBtn, CopyBtn, getFiveCopyBtn,
        CloseCopyBtn;
    platform::Ref<platform::GameObject> QiYuObj;  // the offer popup (its own full-screen image dims)
    platform::Ref<platform::RawImage> buffImage;
    platform::Ref<platform::Text> buffAttr;
    platform::Ref<platform::Image> qualityLight;
    platform::Ref<platform::GameObject> CopyObj;  // the clone popup
    platform::Ref<platform::RawImage> copyImage;
    platform::Ref<platform::Text> copyNum, CopyName;
    platform::Ref<platform::Image> copyqualityLight;
    std::shared_ptr<platform::Texture> defaultRawImage;  // the empty slot's picture
    platform::Ref<TreasureAnimation> treasure;

    std::vector<QiYuBuff> qiyuBuffs;     // taken, in order
    std::optional<QiYuBuff> qiyubuff;    // on offer now
    int GetedBuffNum = 0;

    std::string UIName() const override { return kName; }

    void FreeDraw();         // QiYuBtn
    void TakeOffer();        // GetBtn
    bool DrawBuff();         // a new offer into the popup; false when the table has nothing to draw
    void OpenCopy();         // CopyBtn
    void CloseCopy();        // CloseCopyBtn
    void StartGame();        // startBtn
    void GoHome();           // closeBtn
    // Listener of EVENT_AD_ADD while enabled: "QiYu", "RefQiYu" and "Copy" only.
    void AdVideoWatchCompleted(Corvane::EventArgs& e);

    bool drawing() const { return drawing_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open();
    void Wire();
    platform::Routine DrawSequence();
    void StartDrawSequence();
    void RefreshSlots();
    void RefreshStats();
    void ShowCopyCount();
    static void Pop(platform::GameObject* popup);
    static void Shrink(platform::GameObject* popup, std::function<void()> done);

    bool drawing_ = false;   // the treasure is opening
    bool leaving_ = false;   // start or close pressed
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<PreparePanel> {
    static constexpr const char* kClass = "PreparePanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(PreparePanel, treasure, "Treasure"),
        CORVANE_BIND(PreparePanel, QiYuBtn),
        CORVANE_BIND(PreparePanel, adQiYuBtn),
        CORVANE_BIND_AS(PreparePanel, Slots, "Slot#"),
        CORVANE_BIND(PreparePanel, CopyBtn),
        CORVANE_BIND(PreparePanel, startBtn),
        CORVANE_BIND(PreparePanel, closeBtn),
        CORVANE_BIND(PreparePanel, qualityLight),
        CORVANE_BIND(PreparePanel, buffImage),
        CORVANE_BIND(PreparePanel, buffAttr),
        CORVANE_BIND(PreparePanel, RefBtn),
        CORVANE_BIND(PreparePanel, GetBtn),
        CORVANE_BIND(PreparePanel, QiYuObj),
        CORVANE_BIND(PreparePanel, copyqualityLight),
        CORVANE_BIND(PreparePanel, copyImage),
        CORVANE_BIND(PreparePanel, CopyName),
        CORVANE_BIND(PreparePanel, copyNum),
        CORVANE_BIND(PreparePanel, getFiveCopyBtn),
        CORVANE_BIND(PreparePanel, CloseCopyBtn),
        CORVANE_BIND(PreparePanel, CopyObj)};
    // Children the screen reads by their place.
    static constexpr auto children = std::tuple{
        CORVANE_CHILD(PreparePanel, "Slot#", 1, platform::RawImage),
        CORVANE_CHILD(PreparePanel, "Slot#", 2, platform::Text)};
};

}  // namespace corvane
