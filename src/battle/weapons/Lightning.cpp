/*
 * Runs one pooled bolt from charge to return. Init hides it and remembers whose cycle it belongs
 * to; Atk later shows it at the target and starts the clip and the DisGame timer. DisGame takes it
 * off the manager's list before Dis, so the list no longer holds a bolt the pool may hand out
 * again.
 */
#include "battle/weapons/Lightning.h"

#include "platform/render/Animator.h"

#include "battle/weapons/LightningManager.h"
#include "platform/GameObject.h"

namespace corvane {

using platform::Tween;
using platform::Vector3;

// Reads the scale once, before the first strike can play the clip, so OnDisable has the resting
// size to put back.
void Lightning::CacheArmature() {
    if (armatureComponent || transform()->childCount() == 0) return;
    armatureComponent = transform()->GetChild(0);
    armatureScale_ = armatureComponent->localScale();
}

void Lightning::Init(platform::Transform* father, float dam) {
    damage = dam;
    CacheArmature();
    gameObject()->SetActive(false);
    fatherTransform = father;
}

void Lightning::Atk(const Vector3& pos) {
    transform()->SetPosition({pos.x, kStrikeHeight, pos.z - kStrikeBehind});
    gameObject()->SetActive(true);
    PlayClip();
    StartRoutine(DisGame());
}

void Lightning::PlayClip() {
    if (auto* animator = GetComponent<platform::Animator>()) animator->Play(kClip);
}

platform::Routine Lightning::DisGame() {
    co_await platform::WaitForSeconds{kClipSeconds};
    if (fatherTransform)
        if (auto* manager = fatherTransform->GetComponent<LightningManager>()) manager->DisSymbols(this);
    Dis();
}

void Lightning::OnEnemyContact(platform::Collider* /*enemy*/) {
    CreatBulletDamage(Vector3::zero());
    StartRoutine(DisGame());  // the first DisGame to end returns the bolt and stops the others
}

void Lightning::OnDisable() {
    Bullet::OnDisable();
    if (auto* animator = GetComponent<platform::Animator>()) animator->Stop();
    if (armatureComponent) armatureComponent->SetLocalScale(armatureScale_);
}

}  // namespace corvane
