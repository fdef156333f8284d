/*
 * Offers a revival for a watched video or a defeat on request. The revive button just asks for the
 * ad; the revival itself waits for the matching event in AdVideoWatchCompleted. Both ways out
 * check that the stage exists and is unsettled before changing it.
 */
#include "ui/battle/ReveivePanel.h"

#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "online/AppInterface.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "ui/battle/StageFlow.h"

namespace corvane {

void ReveivePanel::Awake() {
    platform::Ref<ReveivePanel> self(this);
    if (reveiveBtn)
        reveiveBtn->onClick.AddListener([] {
            platform::Debug::Log("复活");
            AppInterface::Instance()->ShowADbyName("Reveive");
        });
    if (abandonBtn) abandonBtn->onClick.AddListener([self] { if (self) self->Abandon(); });
}

void ReveivePanel::OnShow() {
    // Returning before UIBase::OnShow skips the showing altogether.
    if (StageFlow::TooLateForModal(*this)) return;
    UIBase::OnShow();
}

void ReveivePanel::OnEnable() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 DataEventHandlerFunction(this, &ReveivePanel::AdVideoWatchCompleted));
}

void ReveivePanel::OnDisable() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD,
                                                    DataEventHandlerFunction(this, &ReveivePanel::AdVideoWatchCompleted));
}

void ReveivePanel::AdVideoWatchCompleted(Corvane::EventArgs& e) {
    // The event is shared with other screens' videos, such as "QiYu", which must not revive.
    if (e.Data().ToString() != "Reveive") return;
    OnHide();
    // A stage settled meanwhile (the last boss fell behind this screen) is not brought back to play.
    StationManager* sm = StageFlow::Stage();
    if (!sm || StageFlow::Settled()) return;
    sm->Reveive();
}

void ReveivePanel::Abandon() {
    // A settled stage is not lost a second time; the screen closes either way.
    if (StationManager* sm = StageFlow::Stage(); sm && !StageFlow::Settled()) sm->Lose();
    OnHide();
}

}  // namespace corvane
