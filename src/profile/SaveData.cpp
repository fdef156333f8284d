/*
 * Builds a new player's starting record: members not set here keep their defaults, such as empty
 * lists and zero coins.
 */
#include "profile/SaveData.h"

#include "platform/DateTime.h"

namespace corvane {

SaveData SaveData::DefaultRecord() {
    SaveData d;
    d.OpenId = "";
    d.PId = "";
    d.SignDataLast = platform::DateTime::MinValue().ToInvariantString();
    d.PlayerName = kDefaultPlayerName;
    d.MusicValue = 1.0f;
    d.SoundValue = 1.0f;
    d.LV = 1;
    d.UnlockLevel = 1;
    return d;
}

}  // namespace corvane
