// A small stage for the weapon tests: the shipped tables and a bare profile, a stage manager whose
// setup and spawning do nothing, the three pools filled with the registered weapon models, an avatar
// object to carry the managers, and monsters that record every hit the way a monster takes damage
// (its own trigger sees the "Bullet" layer and reads Bullet::damage, truncated).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/GameLayers.h"
#include "battle/StationManager.h"
#include "battle/weapons/Bullet.h"
#include "battle/weapons/BulletDamage.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJsonTestKit.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "profile/PlayerData.h"

namespace corvane::testkit {

// The state machine without stage setup and spawning (those belong to the stage's own tests).
class QuietStation : public StationManager {
public:
    void OnGameWaitingStart() override {}
    void CreatMonsters() override { currentdown = 1e9f; }
    void GetRanke() override {}
};

// A monster stand-in: on the "Enemy" layer with a trigger, taking each projectile's damage once.
class TestMonster : public platform::Component {
public:
    std::vector<int> hits;  // the damage of each hit, truncated as a monster truncates it
    int TotalDamage() const {
        int s = 0;
        for (int h : hits) s += h;
        return s;
    }
    void OnTriggerEnter(platform::Collider* other) override {
        if (other->gameObject()->layer() != GameLayers::kBullet) return;
        if (auto* b = other->gameObject()->GetComponent<Bullet>()) hits.push_back(int(b->damage));
    }
};

class WeaponWorld : public ::testing::Test {
public:
    void SetUp() override {
        tables = w.CreateReadJson();
        ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
        profile = PlayerData::Instance();
        station = platform::GameObject::Create("StationManager")->AddComponent<QuietStation>();
        station->BulletPool = MakePool("Bullet", {"FlyingSword", "Symbol", "Lightning", "OrbBullet", "Fire"});
        station->ObrEnemyPool = MakePool("OrbManager", {"Orb"});
        station->BulletDamagePool = MakePool("BulletDamage", {BulletDamage::kItemName});
        player = platform::GameObject::Create("Player");
        player->SetTag("Player");
        player->SetLayer(GameLayers::kPlayer);
        EventDispatcher::Instance().AddEventListener(
            EventDefine::EVENT_PLAY_MUSIC, DataEventHandlerFunction(this, std::function<void(Corvane::EventArgs&)>(
                                                                              [this](Corvane::EventArgs& e) {
                                                                                  sounds.push_back(e.Data().ToString());
                                                                              })));
        Step();  // the stage enters Waiting
    }

    platform::Pool* MakePool(const char* name, std::vector<const char*> items, int preload = 5) {
        platform::Pool* pool = platform::Pool::Create(name);
        platform::PoolOptions o;
        o.preload = preload;
        o.cullDespawned = true;
        o.cullAbove = 10;
        o.cullDelay = 5;
        o.cullMaxPerPass = 5;
        for (const char* item : items) {
            auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(item);
            EXPECT_TRUE(model) << item;
            if (model) pool->CreateSubPool(*model, o);
        }
        return pool;
    }

    // Physics steps: one per frame of 0.02 s.
    void Step(int steps = 1) { w.engine().Step(steps, 0.02f); }
    void Play() {
        station->GameState = EGameState::Playing;
        Step();
    }
    void Pause(bool on) {
        station->GameState = on ? EGameState::None : EGameState::Playing;
        Step();
    }

    // Attribute values through buffs on top of the shipped base values.
    void Buff(const std::string& key, double value) { profile->AddBuff(tables->AttributeDics.at(key).id, value); }
    // The base value of an attribute row (the list and the index agree).
    void Base(const std::string& key, double value) {
        tables->AttributeDics.at(key).value = value;
        for (Attribute& a : tables->Attributes)
            if (a.attrName == key) a.value = value;
    }

    platform::GameObject* Monster(platform::Vector3 at, platform::Vector3 size = {1, 2, 1}) {
        platform::GameObject* go = platform::GameObject::Create("Monster");
        go->SetLayer(GameLayers::kEnemy);
        go->transform()->SetPosition(at);
        go->AddComponent<platform::BoxCollider>(size, platform::Vector3{0, size.y / 2, 0});
        go->AddComponent<TestMonster>();
        return go;
    }
    static TestMonster* Probe(platform::GameObject* go) { return go->GetComponent<TestMonster>(); }

    platform::SubPool* Sub(platform::Pool* pool, const char* item) const { return pool->GetSubPool(item); }
    int Spawned(const char* item) const {
        auto* sp = station->BulletPool->GetSubPool(item);
        return sp ? sp->spawnedCount() : 0;
    }
    int NumbersShown() const { return station->BulletDamagePool->GetSubPool(BulletDamage::kItemName)->spawnedCount(); }
    std::vector<std::string> NumberTexts() const {
        std::vector<std::string> out;
        for (auto* go : station->BulletDamagePool->GetSubPool(BulletDamage::kItemName)->spawned())
            out.push_back(go->GetComponent<BulletDamage>()->text->text());
        return out;
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound;
        return n;
    }

    // Steps until the float timer a weapon keeps first passes `interval` (what "strictly greater" means
    // on the step's own arithmetic).
    static int StepsToPass(float interval, float start = 0) {
        float t = start;
        int n = 0;
        do {
            t += 0.02f;
            ++n;
        } while (!(t > interval));
        return n;
    }

    ReadJsonWorld w;
    ReadJson* tables = nullptr;
    PlayerData* profile = nullptr;
    QuietStation* station = nullptr;
    platform::GameObject* player = nullptr;
    std::vector<std::string> sounds;
};

inline void ExpectNear(const platform::Vector3& a, const platform::Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace corvane::testkit
