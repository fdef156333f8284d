// A monster or boss on the track, taken from the "Enemy" pool: shows its health above it, shakes and
// flashes when a projectile hits, and dies when its health runs out, when the avatar runs into it or when
// the revive escort touches it. Its death pays coins (and for a boss experience and the boss count) and
// leaves a drop: a buff pickup, the glove for the stage's first boss, the three-choice screen for later
// bosses (not for the last one, whose death wins the stage).
//
// The trigger collider sits on the object that carries this component (contacts reach only there).
#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/ui/Text.h"

namespace corvane {

namespace platform {
class Material;
class Collider;
}  // namespace platform

class Enemy final : public platform::Component {
public:
    static constexpr float kNormalIntensity = 2.0f;
    static constexpr float kFlashIntensity = 4.0f;
    static constexpr float kPassedBy = -5.0f;

    int isBoss = 0;
    int hp = 0;      // displayed health; follows realHp in a short tween after a hit
    int coin = 0;
    int exp = 0;
    platform::Ref<platform::Text> hpText;
    std::shared_ptr<platform::Material> _mat;  // the renderer's own copy, so one monster flashes alone
    int realHp = 0;
    int maxHp = 0;   // the health it was spawned with (for its health bar)
    platform::Sequence _sequence;
    bool isShakeing = false;

    void Init(int type, int hp, int coin, int exp);
    void TakeDamage(float damage);
    void Death();
    void CreatDrop();
    void CreatHungryGlove();
    void DispatchEvent();
    int ReturnCoin() const { return coin; }
    int ReturnExp() const { return exp; }
    platform::Routine hitFlash();

    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    void ShowHp();
    void ReturnToPool();
    void SetIntensity(float v);
    platform::Tween hpTween_;  // the displayed health moving to realHp
    int shownHp_ = -1;         // what hpText shows, so an unchanged health writes nothing
};

}  // namespace corvane
