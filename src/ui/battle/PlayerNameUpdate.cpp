/*
 * Start looks up the Text on its own object and writes nothing when there is none.
 */
#include "ui/battle/PlayerNameUpdate.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"

namespace corvane {

void PlayerNameUpdate::Start() {
    if (auto* text = GetComponent<platform::Text>()) text->SetVerbatimText(PlayerData::Instance()->PlayerName().value_or(""));
}

}  // namespace corvane
