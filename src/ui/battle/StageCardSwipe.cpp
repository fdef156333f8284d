/*
 * Turns the end of a drag into a press of the matching arrow, going by the distance from press to
 * release.
 */
#include "ui/battle/StageCardSwipe.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "ui/battle/StationPanel.h"

namespace corvane {

void StageCardSwipe::OnEndDrag(platform::PointerEventData& e) {
    if (!panel) return;
    const float dx = e.position.x - e.pressPosition.x;
    // On a screen 1200 wide the limit is 100: a drag of -150 calls OnRightBtn, one of 80 does
    // nothing.
    if (std::fabs(dx) < platform::EventSystem::current().screenSize().x * kMinShare) return;
    // The same way the arrows go, and only where an arrow shows.
    const platform::Ref<platform::Button>& arrow = dx < 0 ? panel->rightBtn : panel->leftBtn;
    if (!arrow || !arrow->gameObject()->activeInHierarchy() || !arrow->interactable()) return;
    if (dx < 0) panel->OnRightBtn();
    else panel->OnLeftBtn();
}

}  // namespace corvane
