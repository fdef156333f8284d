// The lightning family: charges hidden bolts on a cooldown, searches ahead with a fan of 140 rays
// over +-90 degrees, and discharges every charged bolt, one after another, at the first monster found.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace corvane {

class Lightning;

class LightningManager : public platform::Component {
public:
    static constexpr const char* kItemName = "Lightning";
    static constexpr int kRaysPerSide = 70;
    static constexpr float kFanHalfAngle = 90;  // degrees

    float time = 0;
    float Launchdamage = 0;
    float LaunchSpeed = 1000;
    float LightningSpeed = 5;  // seconds between strikes
    int LightningNumber = 0;
    float LightningDistance = 10;
    std::vector<platform::Ref<Lightning>> lightnings;  // charged bolts of this cycle, in charge order
    bool isAtk = false;                               // a discharge is under way: no search

    void SetData();
    // The cooldown; nothing while paused or while a cycle is charged or discharging.
    void Launch();
    // Charges the bolts.
    void MoveTo();
    // The fan of rays from the controller; true at the first ray that finds a monster.
    bool Look(platform::GameObject* controller);
    // One ray along the attacker's forward turned by eulerAnger (DebugColor has no effect).
    bool LookAround(platform::GameObject* attacker, const platform::Quaternion& eulerAnger,
                    const platform::Color& DebugColor);
    // One ray from origin along direction: LookAround with the attacker's place already read.
    bool CastAlong(const platform::Vector3& origin, const platform::Vector3& direction);
    // Every charged bolt strikes pos, the last charged first, one per LightningSpeed seconds.
    platform::Routine Atk(platform::Vector3 pos);
    // Takes a bolt out of the cycle (nothing when it is not there).
    void DisSymbols(Lightning* lightning);

    float LaunchInterval() const { return LaunchSpeed / 6667 * 5; }

    void Start() override { SetData(); }
    void FixedUpdate() override;
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }

private:
    void DropGone();
};

}  // namespace corvane
