// The lose screen: pays the stage out (coins, experience, a chest by bosses killed if a slot is free),
// names the player just ahead, and leads home.
#pragma once
#include <string>

#include "ui/battle/SettlePanel.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class LosePanel : public SettlePanel {
public:
    static constexpr const char* kName = "UIPanel/LosePanel";

    platform::Ref<platform::Button> moregameBtn;

    // The chest a loss earns: 3 for 0-4 bosses, 4 for 5-9, and so on.
    static int ChestFor(int killedBossNum) { return killedBossNum / 5 + 3; }

    std::string UIName() const override { return kName; }
    void OnShow() override;
    void UpdateInfo() override;
    void Awake() override;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<LosePanel> {
    static constexpr const char* kClass = "LosePanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(LosePanel, background, "."),
        CORVANE_BIND(LosePanel, station),
        CORVANE_BIND(LosePanel, tip),
        CORVANE_BIND(LosePanel, exp_add),
        CORVANE_BIND(LosePanel, coin_add),
        CORVANE_BIND(LosePanel, haveslots),
        CORVANE_BIND(LosePanel, noslots),
        CORVANE_BIND(LosePanel, returnBtn),
        CORVANE_BIND(LosePanel, rankBtn),
        CORVANE_BIND(LosePanel, moregameBtn)};
};

}  // namespace corvane
