#include "ui/battle/TxtUpdate.h"

#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"

namespace corvane {

namespace {
template <class T>
EventHandlerFunction Handler(T* self) {
    return EventHandlerFunction(static_cast<TxtUpdate*>(self), &TxtUpdate::UpdateText);
}
}  // namespace

void TxtUpdate::Start() {
    txt = GetComponent<platform::Text>();
    UpdateText();
    AddListener();
}

void TxtUpdate::OnDestroy() { RemoveListener(); }

void TxtUpdate::Show(const std::string& s) {
    if (txt) txt->SetText(s);
}

// The handler is the virtual UpdateText bound to this object, so each subclass's pair is (this, UpdateText).
void AttTxtUpdate::AddListener() { EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_ATT_ADD, Handler(this)); }
void AttTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_ATT_ADD, Handler(this));
}
void AttTxtUpdate::UpdateText() { Show("攻击力：" + std::to_string(PlayerData::Instance()->Att())); }

void HpTxtUpdate::AddListener() { EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_HP_ADD, Handler(this)); }
void HpTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_HP_ADD, Handler(this));
}
void HpTxtUpdate::UpdateText() { Show("血量：" + std::to_string(PlayerData::Instance()->HpInGame())); }

void CoinTxtUpdate::AddListener() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_COIN_ADD, Handler(this));
}
void CoinTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_COIN_ADD, Handler(this));
}
void CoinTxtUpdate::UpdateText() { Show(std::to_string(PlayerData::Instance()->CoinNum())); }

void LvTxtUpdate::AddListener() { EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LV_ADD, Handler(this)); }
void LvTxtUpdate::RemoveListener() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LV_ADD, Handler(this));
}
void LvTxtUpdate::UpdateText() { Show(std::to_string(PlayerData::Instance()->LV()) + "级"); }

}  // namespace corvane
