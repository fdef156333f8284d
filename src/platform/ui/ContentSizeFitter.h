// Sizes its object's rectangle to what the grid layout on the same object needs (a scroll view's
// content growing with its cells). The pivot stays put, so content pivoted at its top grows downwards.
//
// Runs every frame while enabled (before the grid places its cells), or now with Fit(). Without an
// enabled GridLayoutGroup on the object it leaves the size alone.
#pragma once
#include "platform/Component.h"

namespace corvane::platform {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m) { vertical_ = m; }

    void Fit();
    void LateUpdate() override { Fit(); }

    uint8_t FramePhases() const override { return kLateUpdatePhase; }

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace corvane::platform
