// The win screen: pays the stage out (coins, experience, chest 7 if a slot is free, the next stage
// unlocked), posts the score, and leads home.
#pragma once
#include <string>

#include "ui/battle/SettlePanel.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class WinPanel : public SettlePanel {
public:
    static constexpr const char* kName = "UIPanel/WinPanel";
    static constexpr int kChestId = 7;

    platform::Ref<platform::Button> doublegetBtn;

    std::string UIName() const override { return kName; }
    void OnShow() override;
    void UpdateInfo() override;
    void Awake() override;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<WinPanel> {
    static constexpr const char* kClass = "WinPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(WinPanel, background, "."),
        CORVANE_BIND(WinPanel, station),
        CORVANE_BIND(WinPanel, tip),
        CORVANE_BIND(WinPanel, exp_add),
        CORVANE_BIND(WinPanel, coin_add),
        CORVANE_BIND(WinPanel, haveslots),
        CORVANE_BIND(WinPanel, noslots),
        CORVANE_BIND(WinPanel, returnBtn),
        CORVANE_BIND(WinPanel, rankBtn),
        CORVANE_BIND(WinPanel, doublegetBtn)};
};

}  // namespace corvane
