// The run report over the stage's heads-up display: F4 during a stage shows (and hides again) the
// figures the bot prints: play time, bosses, in-stage level, kills, coins, experience and the damage of
// each weapon family, refreshed four times a second. A widget tree on a canvas of its own, drawn above
// the stage's; it takes no taps. Part of the stage scene: it goes when the stage is left.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace corvane {
class StationManager;
}

namespace corvane::bot {

class RunReportOverlay : public platform::Component {
public:
    static constexpr int kSortingOrder = 500;
    static constexpr float kRefreshSeconds = 0.25f;

    // Creates the overlay object in the scene being built (once per scene); returns it.
    static RunReportOverlay* Place();

    bool shown() const { return shown_; }
    double playSeconds() const { return playSeconds_; }
    // The report's text for the stage now running.
    std::string ReportText(const StationManager& sm) const;
    platform::Text* text() const { return text_.Get(); }

    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    void Build();
    void Show(bool on);
    platform::Ref<platform::GameObject> panel_;
    platform::Ref<platform::Text> text_;
    platform::Ref<StationManager> stage_;
    bool shown_ = false;
    double playSeconds_ = 0;
    float sinceRefresh_ = 0;
};

}  // namespace corvane::bot
