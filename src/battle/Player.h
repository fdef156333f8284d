// The player's avatar: walks forward by itself, steered sideways by dragging, takes contact damage,
// carries the five weapons once their projectiles are pooled, and spends clone charges.
//
// Frame order: Update moves and steers (only while the stage is playing and not paused); LateUpdate puts
// the camera rig 3.39 behind. The delayed HideCopy and the cool-down are routines of the avatar itself,
// which stays active for the whole stage, so hiding the copies meanwhile cannot cut them short.
#pragma once
#include <string>

#include "core/MonoSingleton.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace corvane {

class FlyingSwordManager;
class SymbolManager;
class LightningManager;
class OrbManager;
class FireManager;

class Player : public MonoSingleton<Player> {
public:
    static constexpr float kCameraBehind = 3.39f;
    static constexpr float kZuShiBehind = 0.5f;
    static constexpr float kDragPixels = 1080.0f;  // a drag this long moves the avatar kDragUnits
    static constexpr float kDragUnits = 3.6f;
    static constexpr float kCopySeconds = 3.0f;
    static constexpr int kCopyCooldown = 30;

    float speed = 0;  // forward, world units per second
    platform::Ref<FlyingSwordManager> flyingSwordManager;
    platform::Ref<SymbolManager> symbolManager;
    platform::Ref<LightningManager> lightningManager;
    platform::Ref<OrbManager> orbManager;
    platform::Ref<FireManager> fireManager;
    platform::Ref<platform::Transform> CopyParent;
    platform::Ref<platform::Transform> camera;
    platform::Ref<platform::Transform> zushiParent;
    platform::Ref<platform::Button> copyBtn;
    platform::Ref<platform::Text> copyNum;
    std::string addressPlayerPrefab;  // catalogue key of the avatar's model
    platform::Ref<platform::GameObject> playerPrefab;
    platform::Vector3 oldPos{};

    // The forward speed from the attributes when it is not set yet; returns it.
    float EnsureSpeed();

    void TakeDamage(int damage);
    void AddWeapon();
    void InitCopy();
    void ShowCopy();
    void HideCopy();
    platform::Routine CopyCD();
    bool copyCooling() const { return copyCooling_; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase | platform::kLateUpdatePhase; }

private:
    bool Playing() const;
    void ShowCopyCount();
    bool copyCooling_ = false;
};

}  // namespace corvane
