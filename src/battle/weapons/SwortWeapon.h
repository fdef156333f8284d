// A plain straight-shot weapon for scenes: every spanTime seconds it copies its shot template 0.7 up
// and 1.5 ahead of itself and hands the copy to bulletParent. It reads no attributes and no pools.
//
// The template must come from a registered model (the catalogue's factory is what rebuilds a copy
// with its components); the template's own SwortBullet settings are carried over to each copy.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace corvane {

class SwortWeapon : public platform::Component {
public:
    static constexpr const char* kCreatedLine = "创建子弹";

    float spanTime = 0.5f;                          // seconds between shots (a scene setting)
    platform::Ref<platform::GameObject> bullet;      // the shot template
    platform::Ref<platform::Transform> bulletParent;  // where shots live once made
    float currentTime = 0;                          // time left to the next shot

    void Start() override { currentTime = spanTime; }
    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    void Shoot();
    bool warned_ = false;
};

}  // namespace corvane
