/*
 * Keeps labels in step with PlayerData. The base class's Start finds the Text, fills it and
 * subscribes, and OnDestroy unsubscribes; each subclass supplies its event and the value that its
 * UpdateText formats and passes to Show. The handler takes no value from the event but reads the
 * profile again, so the profile has to be updated before the event is sent.
 */
#include "ui/battle/TxtUpdate.h"

#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"
#include "ui/ScreenTexts.h"

namespace corvane {

namespace {
template <class T>
EventHandlerFunction Handler(T* self) {
    // The cast gives the handler a TxtUpdate pointer to go with the base-class member pointer, and
    // the virtual call still lands in the subclass's UpdateText.
    return EventHandlerFunction(static_cast<TxtUpdate*>(self), &TxtUpdate::UpdateText);
}
}  // namespace

void TxtUpdate::Start() {
    // txt must be set before UpdateText runs, since Show drops the text while txt is empty.
    txt = GetComponent<platform::Text>();
    UpdateText();
    AddListener();
}

void TxtUpdate::OnDestroy() { RemoveListener(); }

void TxtUpdate::Show(const platform::ComposedText& s) {
    if (txt) txt->SetComposedText(s);
}

// The handler is the virtual UpdateText bound to this object, so each subclass's pair is (this, UpdateText).
void AttTxtUpdate::AddListener() { EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_ATT_ADD, Handler(this)); }
void AttTxtUpdate::RemoveListener() {
    // Removal needs a handler equal to the added one, so both are made by Handler.
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_ATT_ADD, Handler(this));
}
void AttTxtUpdate::UpdateText() { Show({ScreenTexts::kAttack, {std::to_string(PlayerData::Instance()->Att())}}); }

void HpTxtUpdate::AddListener() { EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_HP_ADD, Handler(this)); }
void HpTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_HP_ADD, Handler(this));
}
void HpTxtUpdate::UpdateText() { Show({ScreenTexts::kHealth, {std::to_string(PlayerData::Instance()->HpInGame())}}); }

void CoinTxtUpdate::AddListener() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_COIN_ADD, Handler(this));
}
void CoinTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_COIN_ADD, Handler(this));
}
void CoinTxtUpdate::UpdateText() { Show({std::to_string(PlayerData::Instance()->CoinNum())}); }

void LvTxtUpdate::AddListener() { EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LV_ADD, Handler(this)); }
void LvTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LV_ADD, Handler(this));
}
void LvTxtUpdate::UpdateText() { Show({ScreenTexts::kGrade, {std::to_string(PlayerData::Instance()->LV())}}); }

}  // namespace corvane
