/*
 * Keeps one blessing row in step with the watched-video count in PlayerData. SetData stores the
 * threshold, and UpdateState compares the count with it shortly after each enable and on every
 * EVENT_AD_ADD.
 */
#include "ui/home/BlessItem.h"

#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/PlayerData.h"

namespace corvane {

void BlessItem::SetData(const BlessItemData& row) {
    if (Property) Property->SetText(TextOf(row.property));
    needAdNum = row.adCumulativeTimes;
    if (AdNumNeed) AdNumNeed->SetText(std::to_string(needAdNum));
    buffId = row.attId;
    if (State) State->SetText(kOff);
}

void BlessItem::Start() {
    if (started_) return;
    started_ = true;
    isActive = false;
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD, EventHandlerFunction(this, &BlessItem::UpdateState));
}

void BlessItem::OnEnable() {
    platform::Ref<BlessItem> self(this);
    // BlessPanel activates a new row before calling SetData. Without the delay the threshold could
    // still be 0, which counts as reached, and isActive would stay set.
    CallAfter([self] {
        if (self) self->UpdateState();
    }, kUpdateDelay);
}

void BlessItem::OnDestroy() {
    // The handler is built from the same object and method as in Start, so that it matches the
    // registered one.
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD, EventHandlerFunction(this, &BlessItem::UpdateState));
}

void BlessItem::UpdateState() {
    const int watched = PlayerData::Instance()->ADNumWatched();
    if (!isActive) {
        if (watched < needAdNum) {
            if (State) State->SetText(kOff);
        } else {
            if (State) {
                State->SetText(kOn);
                platform::ColorTo(State.Get(), platform::Color{86 / 255.0f, 1.0f, 54 / 255.0f, 1.0f}, 0.1f);
            }
            isActive = true;
        }
    }
    // With a threshold of 5, three videos leave 2; seven would give -2, shown as 0.
    const int left = needAdNum - watched;
    if (AdNumNeed) AdNumNeed->SetText(std::to_string(left < 0 ? 0 : left));
}

}  // namespace corvane
