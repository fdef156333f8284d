/*
 * Gives access to the player's profile and carries its changes outward as events and device saves.
 * Persistent setters change the live record first, then reach SavaDataByWxStorage directly or
 * through SendThenSave; transient setters here change a member and send an event. All saves meet
 * in SavaDataByWxStorage, which only notes the request while a BeginChange is open and leaves the
 * write to the matching EndChange. Start and OnDestroy frame the time in which watched ads are
 * counted.
 */
#include "profile/PlayerData.h"

#include <string>
#include <utility>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Texture.h"
#include "profile/SaveJson.h"

namespace corvane {

namespace {
// Always the live record: a loaded save replaces it, and the properties follow.
SaveData& Record() { return ReadJson::Instance()->savaData; }
}  // namespace

// --- persistent properties -------------------------------------------------------------------------

const OptString& PlayerData::PId() const { return Record().PId; }
// The new id reaches the device with the next save of some other value, since each save writes the
// whole record.
void PlayerData::SetPId(OptString v) {
    Record().PId = std::move(v);
}

const OptString& PlayerData::OpenId() const { return Record().OpenId; }
void PlayerData::SetOpenId(OptString v) {
    Record().OpenId = std::move(v);
    SavaDataByWxStorage();
}

const OptString& PlayerData::PlayerName() const { return Record().PlayerName; }
void PlayerData::SetPlayerName(OptString v) {
    Record().PlayerName = std::move(v);
    SavaDataByWxStorage();
}

const OptString& PlayerData::SignDataLast() const { return Record().SignDataLast; }
void PlayerData::SetSignDataLast(OptString v) {
    Record().SignDataLast = std::move(v);
    SavaDataByWxStorage();
}

const OptString& PlayerData::PlayerIconUrl() const { return Record().PlayerIconUrl; }
void PlayerData::SetPlayerIconUrl(OptString v) {
    Record().PlayerIconUrl = std::move(v);
    SavaDataByWxStorage();
}

float PlayerData::MusicValue() const { return Record().MusicValue; }
void PlayerData::SetMusicValue(float v) {
    Record().MusicValue = v;
    SavaDataByWxStorage();
}

float PlayerData::SoundValue() const { return Record().SoundValue; }
void PlayerData::SetSoundValue(float v) {
    Record().SoundValue = v;
    SavaDataByWxStorage();
}

// Refers to the live record's own vector. SetEquipment_Has replaces its contents, so iterators and
// element references must not be kept across that call.
const std::vector<EquipMentPtr>& PlayerData::Equipment_Has() const { return Record().Equipment_Has; }
void PlayerData::SetEquipment_Has(std::vector<EquipMentPtr> v) {
    Record().Equipment_Has = std::move(v);
    SavaDataByWxStorage();
}

const std::vector<EquipMentPtr>& PlayerData::equipment_Equiped() const { return Record().equipment_Equiped; }
void PlayerData::Setequipment_Equiped(std::vector<EquipMentPtr> v) {
    Record().equipment_Equiped = std::move(v);
    SavaDataByWxStorage();
}

const std::vector<std::optional<BoxItemData_GK>>& PlayerData::BoxItem_GK() const { return Record().Box_GK; }
void PlayerData::SetBoxItem_GK(std::vector<std::optional<BoxItemData_GK>> v) {
    Record().Box_GK = std::move(v);
    SavaDataByWxStorage();
}

int PlayerData::ADNumWatched() const { return Record().ADNumWatched; }
void PlayerData::SetADNumWatched(int v) {
    Record().ADNumWatched = v;
    SavaDataByWxStorage();
}

int PlayerData::LV() const { return Record().LV; }
// The old value is not compared: setting the same level again still sends the event and saves.
// Coins and experience behave alike.
void PlayerData::SetLV(int v) {
    Record().LV = v;
    SendThenSave(EventDefine::EVENT_LV_ADD);
}

int PlayerData::CoinNum() const { return Record().CoinNum; }
void PlayerData::SetCoinNum(int v) {
    Record().CoinNum = v;
    SendThenSave(EventDefine::EVENT_COIN_ADD);
}

int PlayerData::Exp() const { return Record().Exp; }
void PlayerData::SetExp(int v) {
    Record().Exp = v;
    SendThenSave(EventDefine::EVENT_EXP_ADD);
}

int PlayerData::CopyNum() const { return Record().CopyNum; }
void PlayerData::SetCopyNum(int v) {
    Record().CopyNum = v;
    SavaDataByWxStorage();
}

int PlayerData::SignInDays() const { return Record().SignInDays; }
void PlayerData::SetSignInDays(int v) {
    Record().SignInDays = v;
    SavaDataByWxStorage();
}

int PlayerData::UnlockLevel() const { return Record().UnlockLevel; }
void PlayerData::SetUnlockLevel(int v) {
    Record().UnlockLevel = v;
    SavaDataByWxStorage();
}

void PlayerData::SendThenSave(int eventID) {
    // The value is already in the live record: a listener that fails must not leave the device behind it.
    try {
        // A listener that sets a persistent value saves during this call, and the record is saved
        // again afterwards, unless an open change holds both back.
        EventDispatcher::Instance().Dispatch(eventID);
    } catch (...) {
        SavaDataByWxStorage();
        throw;
    }
    SavaDataByWxStorage();
}

// --- transient properties --------------------------------------------------------------------------

void PlayerData::SetAtt(int v) {
    // Assigned before the event so that a listener reading Att() gets the new value. Nothing is
    // saved, as this value is not in the record.
    att = v;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_ATT_ADD);
}

void PlayerData::SetHpInGame(int v) {
    hpInGame = v;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_HP_ADD);
}

// --- device save and lifecycle ---------------------------------------------------------------------

void PlayerData::SavaDataByWxStorage() {
    // Setting coins and then experience inside one change sends two events and arrives here twice,
    // yet leads to a single write when the change ends.
    if (changeDepth_ > 0) {
        changeUnsaved_ = true;
        return;
    }
    SaveJson::Write(Record(), saveText_);
    // The saved line means the text is on the disk; a failed write stays in the store's memory and goes
    // out with its next successful write, so say that instead of reporting a save.
    if (platform::Prefs::Get().SetString(kSavedDataKey, saveText_)) {
        platform::Debug::Log(kSavedLogLine);
    } else {
        platform::Debug::LogError(std::string("PlayerData: \"") + kSavedDataKey +
                                  "\" could not be stored on the device; it is kept in memory for the next save");
    }
}

void PlayerData::EndChange() {
    // An EndChange without a BeginChange is ignored; a count of -1 would make the next BeginChange
    // reach only 0 and hold nothing back.
    if (changeDepth_ == 0) return;
    // The count drops even when nothing was changed. Going from 2 to 1 returns with the flag kept,
    // so the outermost EndChange still knows that a save is due.
    if (--changeDepth_ > 0 || !changeUnsaved_) return;
    changeUnsaved_ = false;
    // The count is already 0 here, so this call writes instead of being held back again.
    SavaDataByWxStorage();
}

void PlayerData::Initialize() { platform::GameObject::KeepAcrossScenes(gameObject()); }

// Goes through the setter, so each watched ad is stored at once unless a change is open.
void PlayerData::AdWatched() { SetADNumWatched(ADNumWatched() + 1); }

void PlayerData::Start() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD, EventHandlerFunction(this, &PlayerData::AdWatched));
}

void PlayerData::OnDestroy() {
    // The handler is built anew and must name the same object and method as in Start to match that
    // subscription.
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD,
                                                    EventHandlerFunction(this, &PlayerData::AdWatched));
    // Comes last, so the dispatcher has dropped its handler to this object before the singleton's
    // own teardown runs.
    MonoSingleton<PlayerData>::OnDestroy();
}

}  // namespace corvane
