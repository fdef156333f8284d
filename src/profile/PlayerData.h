// The player's profile: persistent values in ReadJson's live save record, run values, and the stage's buffs.
//
// Persistent properties read and write ReadJson::Instance()->savaData (whatever record is live, so a
// loaded save is followed without any event). Every persistent setter except SetPId stores the whole
// record on the device (SavaDataByWxStorage) before it returns (inside ChangeTogether: once, at its end);
// SetLV, SetCoinNum and SetExp first send their event, so listeners already see the new value when they
// run. There are no range checks.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "data/TableRecords.h"
#include "profile/EquipMent.h"
#include "profile/SaveData.h"

namespace corvane {

namespace platform {
class Texture;
}

class PlayerData : public MonoSingleton<PlayerData> {
public:
    // The device key of the save text and the line logged after each device save.
    static constexpr const char* kSavedDataKey = SaveData::kSavedDataKey;
    static constexpr const char* kSavedLogLine = "savedData数据本地保存";

    // --- persistent properties (save record members) ---
    const OptString& PId() const;
    void SetPId(OptString v);  // no device save
    const OptString& OpenId() const;
    void SetOpenId(OptString v);
    const OptString& PlayerName() const;
    void SetPlayerName(OptString v);
    const OptString& SignDataLast() const;
    void SetSignDataLast(OptString v);
    const OptString& PlayerIconUrl() const;
    void SetPlayerIconUrl(OptString v);
    float MusicValue() const;
    void SetMusicValue(float v);
    float SoundValue() const;
    void SetSoundValue(float v);
    const std::vector<EquipMentPtr>& Equipment_Has() const;
    // Both list setters throw std::invalid_argument, changing and storing nothing, for a list holding
    // a null item.
    void SetEquipment_Has(std::vector<EquipMentPtr> v);
    const std::vector<EquipMentPtr>& equipment_Equiped() const;
    void Setequipment_Equiped(std::vector<EquipMentPtr> v);
    // Level-chest slots (save member Box_GK); nullopt = an empty slot.
    const std::vector<std::optional<BoxItemData_GK>>& BoxItem_GK() const;
    void SetBoxItem_GK(std::vector<std::optional<BoxItemData_GK>> v);
    int ADNumWatched() const;
    void SetADNumWatched(int v);
    int LV() const;
    void SetLV(int v);  // EVENT_LV_ADD, then save
    int CoinNum() const;
    void SetCoinNum(int v);  // EVENT_COIN_ADD, then save
    int Exp() const;
    void SetExp(int v);  // EVENT_EXP_ADD, then save
    int CopyNum() const;
    void SetCopyNum(int v);
    int SignInDays() const;
    void SetSignInDays(int v);
    int UnlockLevel() const;
    void SetUnlockLevel(int v);

    // --- transient properties (this run only) ---
    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int v) { currentLevel = v; }
    int Att() const { return att; }
    void SetAtt(int v);  // EVENT_ATT_ADD
    int ExpInGame() const { return expInGame; }
    void SetExpInGame(int v) { expInGame = v; }
    int FirstSelectType() const { return firstSelectType; }
    void SetFirstSelectType(int v) { firstSelectType = v; }
    int HpInGame() const { return hpInGame; }
    void SetHpInGame(int v);  // EVENT_HP_ADD

    // --- public fields ---
    std::map<int, double> BuffDic;                  // buff value per Attribute.id, gathered in a stage
    std::shared_ptr<platform::Texture> PlayerIcon;  // the avatar picture downloaded at login
    bool isOpenRank = false;                        // open the ranking tab when the home screen shows

    // The device save: writes ReadJson's live record and stores it under "savedData", replacing the
    // previous text, then logs kSavedLogLine. A failed store logs an error instead (the store keeps the
    // text in memory and writes it with its next successful write).
    void SavaDataByWxStorage();

    // Several profile changes made as one: inside `changes`, the setters and operations change the live
    // record and send their events as always, but the device save is held back and made once at the end
    // (when anything asked for one), so a failure or a kill of the program between the steps leaves the
    // device with all of them or none. If `changes` throws, the live record is put back as it was when
    // the change began (the same item objects, their values put back; items made inside are dropped),
    // nothing is stored and the exception goes on. Calls nest: only the outermost one stores (or puts
    // back); a nested failure that the outer changes catch stays in the outer change.
    void ChangeTogether(const std::function<void()>& changes);
    // True while a ChangeTogether is running.
    bool InChange() const { return changeDepth_ > 0; }

    // Marks the object to survive scene loads.
    void Initialize() override;
    // Listener of EVENT_AD_ADD: every verified video counts once (ADNumWatched + 1, which saves).
    void AdWatched();

    // --- engine hooks ---
    void Start() override;      // subscribes AdWatched
    void OnDestroy() override;  // unsubscribes, then the singleton's own destruction

    // ============================================================================================
    // Attribute and buff operations (GetAttr, GetBuffValue, AddBuffDic, AddBuff, DesBuffDic, DesBuff,
    // ClearBuff) and inventory operations (AppareEquip, UnfixEquip, PlayerAddEquip, the CreatEquip
    // forms, BoxAddEquip, IsAddBox_GK, AddBox_GK): declared here, defined in their own files
    // (PlayerDataBuffs.cpp, PlayerDataInventory.cpp).
    // --- begin: attribute / buff operations ---
    // The worn items' total for attribute `id`, in list order: each item whose main attribute is `id`
    // adds its GetAtk(), each of its entries whose weaponEntry row raises `id` adds attrValue1 x coe of
    // that attribute; every part is cut before adding (flat attributes, per == "", down to two decimals,
    // all others down to a whole number). An item with no main-attribute row, an entry id with no
    // weaponEntry row, or an entry attribute with no Attribute row adds nothing.
    double GetAttr(int id) const;
    // BuffDic[id], or 0 when absent.
    double GetBuffValue(int id) const;
    // Applies the buffTable row `buffId`: each of its three slots whose attribute id names an Attribute
    // row adds value x coe through AddBuff. Throws std::out_of_range when no row has that id.
    void AddBuffDic(int buffId);
    // BuffDic[id] += number (inserted when absent); for id 9 (in-stage experience) then sends
    // EVENT_GET_EXP_IN_GAME with number (a boxed double) and logs the new in-stage experience.
    void AddBuff(int id, double number);
    // The mirror of AddBuffDic through DesBuff; DesBuff subtracts only from an id already present.
    void DesBuffDic(int buffId);
    void DesBuff(int id, double number);
    // Empties BuffDic (the home screen does this when it shows).
    void ClearBuff();
    // --- end: attribute / buff operations ---
    // --- begin: inventory operations ---
    // Each change below goes through SetEquipment_Has / Setequipment_Equiped / SetBoxItem_GK, so it is
    // stored on the device at once. Lists stay in inventory order (SortInventory). An item is never put
    // into a list that already holds it, so a repeated call cannot duplicate an item in the save.
    //
    // Wear: out of the bag (save), into the worn list (save). Take off: the reverse (two saves).
    // The item is taken by value: callers may pass an element of the very list these calls replace.
    void AppareEquip(EquipMentPtr item);
    void UnfixEquip(EquipMentPtr item);
    // Into the bag (save).
    void PlayerAddEquip(EquipMentPtr item);
    // Each makes a new id (NewEquipId), builds the item, puts it in the bag (save) and returns it.
    EquipMentPtr CreatEquip(const weaponTable& kind, int quality);  // level = LV
    // A random kind from [0, row count - 1): the last kind row is never drawn (a one-row table gives
    // row 0). Throws std::runtime_error with an empty "weaponTable".
    EquipMentPtr CreatEquip(int quality);
    // The first kind row bearing the name of the row with that equipId, at level `lv`. Throws
    // std::runtime_error before making anything when no row has that equipId.
    void CreatEquip(int id, int lv, int quality);
    EquipMentPtr CreatEquip(const weaponTable& kind);  // random quality, level = LV
    // Opens chest `boxId`: gameConfig id 4 items, each of quality GetQuality(the chest's rata), in the
    // order made (the bag shows them in inventory order). A missing box or gameConfig row fails before any
    // item is made. Any later failure (a weight that is not a number, a quality the weaponQuality table
    // lacks, an item that cannot be built) throws std::runtime_error naming the table, row and member and
    // how many items this opening had already made: those stay in the bag and are already saved.
    std::vector<EquipMentPtr> BoxAddEquip(int boxId);
    // True when a level-chest slot is empty (false for an empty list).
    bool IsAddBox_GK() const;
    // Puts chest `boxID`, awarded now, in the first empty slot, then stores the save in every case (a
    // chest with all slots full is lost). A boxID with no "box" row fills no slot (logged as an error).
    void AddBox_GK(int boxID);

    // The quality a draw r in [0, total] gives: the first j (from 1) whose running sum of weights is
    // greater than r; when none is, the last quality with a positive weight, or 1 when no weight is
    // positive. Weights are decimal numbers (surrounding blanks allowed), summed in single precision.
    // Throws std::invalid_argument naming the position and text of a weight that is not a number.
    static int GetQuality(const std::vector<std::string>& weights, float r);

    // Inventory order: quality descending, then kind name descending (byte order of the UTF-8 text, an
    // absent name lowest); a stable sort, so equal items keep their order.
    static void SortInventory(std::vector<EquipMentPtr>& items);

    // A new item id: Now() as a UTC file time (100 ns ticks since 1601-01-01 UTC), then a random 0..999,
    // both in decimal without padding.
    std::string NewEquipId();
    // Engine::Now() is local time without a zone. With an offset given (minutes east of UTC: local - UTC),
    // UTC = local - offset; without one, the machine's offset at that local moment (the C library's time
    // zone rules, daylight saving included; 0 when it cannot tell).
    static int64_t ToFileTimeUtc(const platform::DateTime& local, std::optional<int> utcOffsetMinutes);
    // The offset NewEquipId uses. Unset: the application setting kUtcOffsetSetting (whole minutes, for
    // a device whose clock zone is wrong), else the machine's. Tests set it directly.
    std::optional<int> utcOffsetMinutes;
    static constexpr const char* kUtcOffsetSetting = "utc_offset_minutes";
    // utcOffsetMinutes, else the setting when it holds a whole number of minutes within a day (a bad
    // value is logged once and ignored), else nullopt.
    std::optional<int> EffectiveUtcOffsetMinutes();
    // --- end: inventory operations ---
    // ============================================================================================

private:
    // Sends a profile event, then stores the record. When a listener throws, the record is stored all the
    // same and the exception goes on to the caller.
    void SendThenSave(int eventID);

    int currentLevel = 1;
    int att = 0;
    int expInGame = 0;
    int firstSelectType = 0;
    int hpInGame = 0;
    std::string saveText_;  // reused by every device save
    int changeDepth_ = 0;       // nesting of ChangeTogether
    bool changeWantsSave_ = false;  // a device save was asked for inside it
    std::string badUtcOffsetText_;  // the bad offset setting already logged

    // --- begin: private helpers of the attribute / inventory operations (GetQuality, ...) ---
    // A quality drawn from the chest weights: r uniform in [0, total], then GetQuality(weights, r).
    int GetQuality(const std::vector<std::string>& weights);
    // --- end: private helpers ---
};

}  // namespace corvane
