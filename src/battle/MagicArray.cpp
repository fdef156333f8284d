/*
 * Arms a buff pickup, waits for the player's touch and pays the buff out. SetData fills it from a
 * table row and picks its visual, icon and colours; OnTriggerEnter spends it, announces that on
 * the event bus and gives the object back to its pool. Two pickups placed as a pair share an id:
 * taking one sends that id as an event, and the other disarms itself on hearing it. canBeTrigger
 * is the switch these paths share.
 */
#include "battle/MagicArray.h"

#include "battle/GameLayers.h"
#include "battle/StationManager.h"
#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Texture.h"
#include "platform/render/MeshRenderer.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"

namespace corvane {

void MagicArray::Start() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_EITHER_BUFF_TRIGGER,
                                                 DataEventHandlerFunction(this, &MagicArray::EventEitherBeTrigger));
    listening_ = true;
}

void MagicArray::OnDestroy() {
    // listening_ is set in Start, so an object destroyed before its Start has nothing to remove.
    if (!listening_) return;
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_EITHER_BUFF_TRIGGER,
                                                    DataEventHandlerFunction(this, &MagicArray::EventEitherBeTrigger));
}

void MagicArray::SetData(const BuffTable& data, const std::string& eitherid, bool isEitherDropCreated) {
    _buffTable = data;
    ReadJson& tables = StationManager::Tables();
    std::shared_ptr<platform::Texture> texture;
    const icon* row = nullptr;
    for (const auto& i : tables.Icons)
        if (i.id == data.show) {
            row = &i;
            break;
        }
    if (row) texture = tables.FindIcon(TextOf(row->text));
    if (!texture)
        platform::Debug::LogWarning("pickup: no icon texture for buff " + std::to_string(data.id) + " (icon id " +
                                    std::to_string(data.show) + ")");
    // Qualities count from 1 and visuals from 0, so quality 3 shows tx[2]. A missing icon goes
    // through as a null texture, and the visual and colours still follow the row.
    SetTx(data.quality - 1, texture);
    _eitherId = eitherid;
    _isEitherDropCreated = isEitherDropCreated;
    canBeTrigger = true;

    if (buffName) buffName->SetText(TextOf(data.text));
    for (const auto& c : tables.ExpColors)
        if (c.id == data.quality) {
            const platform::Color color = ReadJson::GetColor(TextOf(c.nameColor));
            if (buffName) buffName->SetColor(color);
            if (bg) bg->SetColor(color);
            break;
        }
}

void MagicArray::SetTx(int index, std::shared_ptr<platform::Texture> texture) {
    if (tx.empty()) return;
    if (index < 0 || index >= int(tx.size())) {
        platform::Debug::LogError("pickup: quality visual " + std::to_string(index + 1) + " does not exist (buff " +
                                  std::to_string(_buffTable.id) + "); the nearest one is shown");
        index = index < 0 ? 0 : int(tx.size()) - 1;
    }
    for (int i = 0; i < int(tx.size()); ++i)
        if (tx[size_t(i)]) tx[size_t(i)]->SetActive(i == index);
    platform::GameObject* visual = tx[size_t(index)].Get();
    // With particalindex at 2 a visual needs at least three children; one with fewer is shown, but
    // its texture is not set.
    if (!visual || particalindex < 0 || particalindex >= visual->transform()->childCount()) return;
    auto* renderer = visual->transform()->GetChild(particalindex)->gameObject()->GetComponent<platform::MeshRenderer>();
    if (renderer) renderer->material()->SetMainTexture(std::move(texture));
}

void MagicArray::EventEitherBeTrigger(Corvane::EventArgs& e) {
    // The pickup just taken can get this event too, but it has cleared the flag already.
    if (_isEitherDropCreated && e.Data().ToString() == _eitherId) canBeTrigger = false;
}

void MagicArray::OnTriggerEnter(platform::Collider* other) {
    if (!canBeTrigger || !other || other->gameObject()->layer() != GameLayers::kPlayer) return;
    canBeTrigger = false;  // taken once, even if the same step brings a second contact
    PlayerData& profile = *PlayerData::Instance();
    auto& bus = EventDispatcher::Instance();
    // The buff goes in first, so the listeners told below and GetHp can already take it into
    // account.
    profile.AddBuffDic(_buffTable.id);
    bus.Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("getBooster"));
    bus.Dispatch(EventDefine::EVENT_UPDATE_WEAPON_NUM);
    bus.Dispatch(EventDefine::EVENT_SHOW_EFFECT, Boxed(TextOf(_buffTable.text)));
    if (_isEitherDropCreated) bus.Dispatch(EventDefine::EVENT_EITHER_BUFF_TRIGGER, Boxed(_eitherId));
    profile.SetHpInGame(int(GetAttribute::GetHp()));
    if (StationManager* sm = StationManager::Existing()) sm->RefreashHp(0);
    // An object the pool did not hand out cannot go back to it and is just switched off.
    if (platform::Pool* pool = platform::Pool::Find("Buff"); pool && pool->IsSpawned(gameObject())) pool->Despawn(gameObject());
    else gameObject()->SetActive(false);
}

}  // namespace corvane
