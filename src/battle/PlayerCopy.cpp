#include "battle/PlayerCopy.h"

#include "battle/Player.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "platform/GameObject.h"

namespace corvane {

void PlayerCopy::Start() {
    if (!flyingSwordManager) flyingSwordManager = gameObject()->AddComponent<FlyingSwordManager>();
    flyingSwordManager->playerTransform = player.Get();  // clone mode: aim at the avatar's line
    flyingSwordManager->isCopy = true;
}

}  // namespace corvane
