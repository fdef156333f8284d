// The profile's experience bar, which also performs the profile's level-up.
//
// On every EVENT_EXP_ADD: experience above the last level's requirement puts the level at the top of
// the table (bar full); otherwise, with R the requirement of the current level and k the number of
// times R fits into the experience, the experience drops by k x R and the level rises by k - all
// against the starting level's R, so 250 at level 1 with requirements 100, 200 ends at level 3 with 50.
// The rise stops at the table's last level, and a requirement of 0 raises nothing (logged). However
// many bars are alive, one experience change levels the profile once: while one bar is levelling, the
// others only redraw. Bars also redraw on EVENT_LV_ADD, so every bar reads the level it ends at.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Scrollbar.h"

namespace corvane {

class ExpScrollBarUpdate : public platform::Component {
public:
    platform::Ref<platform::Scrollbar> _scrollbar;  // the bar of the same object; its size shows the progress

    void UpdateScrollBar();
    // The bar's size for the profile as it is now (no level change).
    void Redraw();
    bool levelling() const { return levelling_; }

    void Start() override;
    void OnDestroy() override;

private:
    void SetSize(float s);
    bool levelling_ = false;
};

}  // namespace corvane
