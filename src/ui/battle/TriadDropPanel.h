// The three-choice screen: three buff cards while the stage is paused; take one, or for a rewarded
// video draw three new cards ("RefTriadsDrop") or take all of them ("GetTriadsDrop").
//
// The stage's first screen offers rows marked `frist`, and fixes the buff type (the type on card 0)
// that card 0 of every later screen of the stage offers. With fewer eligible rows than cards the
// screen shows the cards it can fill; with none it says so and play resumes. From the press that
// closes it until it is shown again, nothing on it reacts (a double press grants once).
#pragma once
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "core/UIBase.h"
#include "data/TableRecords.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/battle/TriadDropItem.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class TriadDropPanel : public UIBase {
public:
    static constexpr const char* kName = "UIPanel/TriadDropPanel";
    static constexpr const char* kNothingToOffer = "暂无可选的奖励";
    static constexpr float kNothingSeconds = 1.5f;  // how long "nothing to offer" stays up

    std::vector<TriadsDrop> triadsDrops;                      // the rows of the current draw
    std::vector<platform::Ref<TriadDropItem>> TriadDropItems;  // the three cards, in screen order
    platform::Ref<platform::Button> getAllBtn, refBtn;
    platform::Ref<platform::Image> background;  // the panel's own full-screen image
    platform::Ref<platform::Text> tipText;      // "nothing to offer"

    std::string UIName() const override { return kName; }
    void OnShow() override;
    void OnHide() override;

    // Draws the cards (every show and every paid refresh).
    void RefTriadsDrop();
    // The card at screen position `index` is taken.
    void TakeCard(int index);
    // Every shown card is taken (after the "GetTriadsDrop" video).
    void TakeAll();
    // Listener of EVENT_AD_ADD while enabled: acts on "RefTriadsDrop" and "GetTriadsDrop" only.
    void AdVideoWatchCompleted(Corvane::EventArgs& e);

    // Cards on show now (those the draw could fill).
    int shownCards() const;
    bool closing() const { return closing_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();
    platform::Ref<platform::CanvasGroup> group_;
    bool closing_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<TriadDropPanel> {
    static constexpr const char* kClass = "TriadDropPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(TriadDropPanel, background, "."),
        CORVANE_BIND_AS(TriadDropPanel, TriadDropItems, "Card#"),
        CORVANE_BIND(TriadDropPanel, refBtn),
        CORVANE_BIND(TriadDropPanel, getAllBtn),
        CORVANE_BIND(TriadDropPanel, tipText)};
};

}  // namespace corvane
