// Test projectiles: objects on the "Bullet" layer carrying a Bullet with a damage, put onto a target so
// that the next fixed step reports the contact, exactly as a weapon's projectile would. Shared by the
// stage tests and the stage benchmark (no test framework inside).
#pragma once
#include <memory>
#include <vector>

#include "battle/GameLayers.h"
#include "battle/weapons/Bullet.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"

namespace corvane::testkit {

class TestProjectiles {
public:
    explicit TestProjectiles(int count = 8) {
        const int layer = GameLayers::kBullet;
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

// Shoots the nearest monster ahead of the avatar with a test projectile every `interval` seconds of
// fixed steps, as a weapon would. Put it on any active object of the stage.
class ProjectileTurret : public platform::Component {
public:
    float interval = 0.1f;
    float damage = 50;
    float range = 12;
    int shots = 0;

    void FixedUpdate() override {
        if (!guns_) guns_ = std::make_unique<TestProjectiles>(16);
        timer_ += platform::Engine::Get().fixedDeltaTime();
        if (timer_ <= interval) return;
        timer_ = 0;
        platform::GameObject* avatar = platform::GameObject::FindWithTag("Player");
        platform::Pool* pool = platform::Pool::Find("Enemy");
        if (!avatar || !pool) return;
        const float z = avatar->transform()->position().z;
        platform::Transform* best = nullptr;
        float bestZ = z + range;
        for (const auto& sub : pool->subPools())
            for (platform::GameObject* go : sub->spawned()) {
                const float ez = go->transform()->position().z;
                if (ez > z - 1 && ez < bestZ) {
                    bestZ = ez;
                    best = go->transform();
                }
            }
        if (!best) return;
        guns_->Fire(best, damage);
        ++shots;
    }
    uint8_t FramePhases() const override { return platform::kFixedUpdatePhase; }

private:
    std::unique_ptr<TestProjectiles> guns_;
    float timer_ = 0;
};

}  // namespace corvane::testkit
