/*
 * Copies the profile's head image to this object's RawImage with a single read in Start, so an
 * icon that arrives later is not picked up.
 */
#include "online/WXIcon.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/RawImage.h"
#include "profile/PlayerData.h"

namespace corvane {

void WXIcon::Start() {
    const auto& icon = PlayerData::Instance()->PlayerIcon;
    if (!icon) {
        platform::Debug::Log("PlayerData.Instance.PlayerIcon为空");
        return;
    }
    if (auto* image = gameObject()->GetComponent<platform::RawImage>()) image->SetTexture(icon);
    platform::Debug::Log("微信头像赋值成功");
}

}  // namespace corvane
