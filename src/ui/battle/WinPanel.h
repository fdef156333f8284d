// The win screen: pays the stage out (coins, experience, chest 7 if a slot is free, the next stage
// unlocked), posts the score, and leads home.
#pragma once
#include <string>

#include "ui/battle/SettlePanel.h"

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

}  // namespace corvane
