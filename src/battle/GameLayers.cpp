/*
 * Enters the four layer names in the engine's table under the numbers the contact code compares
 * with.
 */
#include "battle/GameLayers.h"

#include "platform/Engine.h"

namespace corvane {

void GameLayers::Register(platform::Engine& engine) {
    engine.SetLayerName(kEnemy, kEnemyName);
    engine.SetLayerName(kBullet, kBulletName);
    engine.SetLayerName(kPlayer, kPlayerName);
    engine.SetLayerName(kZuShi, kZuShiName);
}

}  // namespace corvane
