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

    // The record a new player starts with (what ReadJson installs before any stored save is read).
    static SaveData DefaultRecord();

    // Members in declaration order, which is also their order in the save text; a value-initialised
    // record (used when reading a save text) has empty lists, absent strings and numbers 0.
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

// The one list of the save record's members, which the save text is written and read from.
template <>
struct RecordFields<SaveData> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(SaveData, OpenId),
        CORVANE_FIELD(SaveData, PId),
        CORVANE_FIELD(SaveData, SignDataLast),
        CORVANE_FIELD(SaveData, PlayerName),
        CORVANE_FIELD(SaveData, PlayerIconUrl),
        CORVANE_FIELD(SaveData, MusicValue),
        CORVANE_FIELD(SaveData, SoundValue),
        CORVANE_FIELD(SaveData, Equipment_Has),
        CORVANE_FIELD(SaveData, equipment_Equiped),
        CORVANE_FIELD(SaveData, ADNumWatched),
        CORVANE_FIELD(SaveData, LV),
        CORVANE_FIELD(SaveData, CoinNum),
        CORVANE_FIELD(SaveData, Exp),
        CORVANE_FIELD(SaveData, CopyNum),
        CORVANE_FIELD(SaveData, SignInDays),
        CORVANE_FIELD(SaveData, UnlockLevel),
        CORVANE_FIELD(SaveData, Box_GK)};
};
static_assert(ListsEveryMemberOnce<SaveData>(), "the save record's member list must name each of its members once");

}  // namespace corvane
