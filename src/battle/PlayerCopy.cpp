/*
 * Gives a clone its own sword weapon on Start, unless one is already set.
 */
#include "battle/PlayerCopy.h"

#include "battle/Player.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "platform/GameObject.h"

namespace corvane {

void PlayerCopy::Start() {
    if (!flyingSwordManager) flyingSwordManager = gameObject()->AddComponent<FlyingSwordManager>();
}

}  // namespace corvane
