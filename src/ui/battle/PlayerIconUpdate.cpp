/*
 * Reads the profile's icon a single time at Start, so a picture that arrives later is not picked
 * up here.
 */
#include "ui/battle/PlayerIconUpdate.h"

#include "platform/GameObject.h"
#include "platform/ui/RawImage.h"
#include "profile/PlayerData.h"

namespace corvane {

void PlayerIconUpdate::Start() {
    auto* image = GetComponent<platform::RawImage>();
    const auto& icon = PlayerData::Instance()->PlayerIcon;
    if (image && icon) image->SetTexture(icon);
}

}  // namespace corvane
