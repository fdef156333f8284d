// The save record: everything about the player that outlives a run, stored and uploaded as one JSON text.
#pragma once
#include <optional>
#include <vector>

#include "data/TableRecords.h"
#include "profile/EquipMent.h"

namespace corvane {

class SaveData {
public:
    // The device key of the save text; the one place it is spelled.
    static constexpr const char* kSavedDataKey = "savedData";
    // The player name of a fresh profile.
    static constexpr const char* kDefaultPlayerName = "雾灯雾灯雾灯雾灯";

    // Empty lists, absent strings, numbers 0 (used when reading a save text).
    SaveData() = default;
    SaveData(OptString openId, OptString pid, OptString signDataLast, OptString playerName, OptString playerIconUrl,
             float musicValue, float soundValue, std::vector<EquipMentPtr> equipmentHas,
             std::vector<EquipMentPtr> equipmentEquiped, int adNumWatched, int lv, int coinNum, int exp, int copyNum,
             int signInDays, int unlockLevel, std::vector<std::optional<BoxItemData_GK>> boxGk);

    // The record a new player starts with (what ReadJson installs before any stored save is read).
    static SaveData DefaultRecord();

    // Members in declaration order, which is also their order in the save text.
    OptString OpenId;
    OptString PId;
    OptString SignDataLast;
    OptString PlayerName;
    OptString PlayerIconUrl;
    float MusicValue = 0;
    float SoundValue = 0;
    std::vector<EquipMentPtr> Equipment_Has;      // the bag; never holds null
    std::vector<EquipMentPtr> equipment_Equiped;  // the worn items; never holds null
    int ADNumWatched = 0;
    int LV = 0;
    int CoinNum = 0;
    int Exp = 0;
    int CopyNum = 0;
    int SignInDays = 0;
    int UnlockLevel = 0;
    std::vector<std::optional<BoxItemData_GK>> Box_GK;  // level-chest slots; nullopt = empty slot
};

}  // namespace corvane
