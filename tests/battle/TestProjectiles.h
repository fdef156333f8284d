// Test projectiles: objects on the "Bullet" layer carrying a Bullet with a damage, put onto a target so
// that the next fixed step reports the contact, exactly as a weapon's projectile would. Shared by the
// stage tests and the stage benchmark (no test framework inside).
#pragma once
#include <vector>

#include "battle/weapons/Bullet.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace corvane::testkit {

class TestProjectiles {
public:
    explicit TestProjectiles(int count = 8) {
        const int layer = platform::Engine::Get().NameToLayer("Bullet");
        for (int i = 0; i < count; ++i) {
            platform::GameObject* go = platform::GameObject::Create("TestBullet");
            go->SetLayer(layer);
            go->AddComponent<platform::SphereCollider>(0.15f);
            bullets_.push_back(go->AddComponent<Bullet>());
            Park(go);
        }
    }
    // The next projectile of the ring goes onto `target` (at its middle); the contact is reported after
    // the next fixed step. Returns the projectile.
    Bullet* Fire(platform::Transform* target, float damage) {
        Bullet* b = bullets_[next_++ % bullets_.size()];
        b->damage = damage;
        b->transform()->SetPosition(target->position() + platform::Vector3{0, 0.5f, 0});
        return b;
    }
    // Every projectile away from the track, so each later Fire is a fresh contact.
    void ParkAll() {
        for (Bullet* b : bullets_) Park(b->gameObject());
    }

private:
    static void Park(platform::GameObject* go) { go->transform()->SetPosition({0, -100, -100}); }
    std::vector<Bullet*> bullets_;
    size_t next_ = 0;
};

}  // namespace corvane::testkit
