// The game's collision layers: the numbers the models, triggers and target searches use, and their names
// in the engine's layer table, which the game fills at start-up.
#pragma once

namespace corvane {

namespace platform {
class Engine;
}

class GameLayers {
public:
    GameLayers() = delete;

    static constexpr int kEnemy = 6;
    static constexpr int kBullet = 7;
    static constexpr int kPlayer = 8;
    static constexpr int kZuShi = 9;
    static constexpr int kEnemyMask = 1 << kEnemy;

    static constexpr const char* kEnemyName = "Enemy";
    static constexpr const char* kBulletName = "Bullet";
    static constexpr const char* kPlayerName = "Player";
    static constexpr const char* kZuShiName = "ZuShi";

    // Names the layers above in the engine's table; doing it again changes nothing.
    static void Register(platform::Engine& engine);
};

}  // namespace corvane
