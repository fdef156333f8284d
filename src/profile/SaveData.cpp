/*
 * Builds the save record, either from a full set of values or with the starting values of a new
 * player. Strings and lists are taken by value and moved into the members, while the items
 * themselves stay shared through their pointers.
 */
#include "profile/SaveData.h"

#include <utility>

#include "platform/DateTime.h"

namespace corvane {

SaveData::SaveData(OptString openId, OptString pid, OptString signDataLast, OptString playerName,
                   OptString playerIconUrl, float musicValue, float soundValue, std::vector<EquipMentPtr> equipmentHas,
                   std::vector<EquipMentPtr> equipmentEquiped, int adNumWatched, int lv, int coinNum, int exp,
                   int copyNum, int signInDays, int unlockLevel, std::vector<std::optional<BoxItemData_GK>> boxGk)
    : OpenId(std::move(openId)),
      PId(std::move(pid)),
      SignDataLast(std::move(signDataLast)),
      PlayerName(std::move(playerName)),
      PlayerIconUrl(std::move(playerIconUrl)),
      MusicValue(musicValue),
      SoundValue(soundValue),
      Equipment_Has(std::move(equipmentHas)),
      equipment_Equiped(std::move(equipmentEquiped)),
      ADNumWatched(adNumWatched),
      LV(lv),
      CoinNum(coinNum),
      Exp(exp),
      CopyNum(copyNum),
      SignInDays(signInDays),
      UnlockLevel(unlockLevel),
      Box_GK(std::move(boxGk)) {}

SaveData SaveData::DefaultRecord() {
    // Volumes, level and unlocked level start at 1 and the other numbers at 0. The icon address is
    // absent, not empty, and Box_GK has no slots at all, which differs from having empty ones.
    return SaveData("", "", platform::DateTime::MinValue().ToInvariantString(), kDefaultPlayerName, std::nullopt,
                    1.0f, 1.0f, {}, {}, 0, 1, 0, 0, 0, 0, 1, {});
}

}  // namespace corvane
