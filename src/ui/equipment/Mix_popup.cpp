/*
 * Wires the buttons of the popup and guards the way to the result sheet. OnMerge first asks
 * CanMerge, which uses the same FirstGroup search as the merge itself, so the sheet is not opened
 * when there is nothing to merge.
 */
#include "ui/equipment/Mix_popup.h"

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/MergeFinish.h"

namespace corvane {

void Mix_popup::Start() {
    if (bound_) return;
    bound_ = true;
    auto back = [] {
        if (EquipFramePanel* page = EquipFramePanel::Existing()) page->HideMixPopup();
    };
    OnTap(backButton.Get(), back);
    OnTap(back1Button.Get(), back);
    platform::Ref<Mix_popup> self(this);
    OnTap(popupButton.Get(), [self] {
        if (self) self->OnMerge();
    });
}

bool Mix_popup::CanMerge() {
    if (!MergeFinish::FirstGroup().empty()) return true;
    platform::Debug::Log(kNothingLog);
    return false;
}

void Mix_popup::OnMerge() {
    if (!CanMerge()) return;
    // Without a page neither sheet is touched and the popup stays as it is.
    EquipFramePanel* page = EquipFramePanel::Existing();
    if (!page) return;
    page->ShowMergeFinish();
    page->HideMixPopup();
}

}  // namespace corvane
