/*
 * Clears a panel's background, shrinks the panel over kSeconds and then switches it off before
 * calling the caller's follow-up. A null panel ends the call at once, and the follow-up does not
 * run.
 */
#include "ui/home/PopupPanelClose.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace corvane {

void PopupPanelClose::Close(platform::GameObject* panel, std::function<void()> afterwards) {
    if (!panel) return;
    if (auto* background = panel->GetComponent<platform::Image>()) {
        platform::Color c = background->color();
        c.a = 0;
        background->SetColor(c);
    }
    platform::Ref<platform::GameObject> go(panel);
    // A scale tween still running would compete with the shrink.
    platform::Tween::KillOn(panel->transform());
    platform::Tween::Scale(panel->transform(), 0.0f, kSeconds).OnComplete([go, afterwards = std::move(afterwards)] {
        if (go) go->SetActive(false);
        if (afterwards) afterwards();
    });
}

}  // namespace corvane
