// A real "StationScene" for one test: the shipped tables and models, the scene loaded through the
// catalogue, stage setup done and the monster and pickup pools filled. The screens of other work are
// small recording panels (how often each was asked for); the weapon models can be stand-ins.
#pragma once
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/StationScene.h"
#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "battle/TestProjectiles.h"
#include "core/DevControls.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "data/ReadJsonTestKit.h"
#include "platform/Application.h"
#include "platform/Pool.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerData.h"

namespace corvane::testkit {

class RecordingPanel : public UIBase {
public:
    RecordingPanel(std::string name, std::map<std::string, int>* shows) : name_(std::move(name)), shows_(shows) {}
    std::string UIName() const override { return name_; }
    void UpdateInfo() override { ++(*shows_)[name_]; }

private:
    std::string name_;
    std::map<std::string, int>* shows_;
};

struct StageOptions {
    int level = 1;
    bool devControls = true;
    bool weaponModels = false;  // stand-ins for the six weapon models, so the weapons get attached
    uint32_t seed = 7;
    std::function<void(platform::AssetCatalogue&)> models;  // replaces shipped models before the stage loads
};

class StageWorld {
public:
    static constexpr const char* kPanels[] = {"UIPanel/TriadDropPanel", "UIPanel/ReveivePanel", "UIPanel/WinPanel",
                                              "UIPanel/LosePanel"};
    static constexpr const char* kWeaponModels[] = {"Orb", "FlyingSword", "Symbol", "Lightning", "OrbBullet", "Fire"};

    explicit StageWorld(StageOptions o = {}) : rw(o.seed), options(o) {
        rw.CreateReadJson();
        ready = rw.RunUntilReady();
        auto& cat = rw.catalogue();
        if (o.devControls) platform::Application::Get().SetSetting(DevControls::kSetting, "1");
        RegisterStationScene(cat);
        cat.RegisterModel("StationBgMusic", [] { return platform::GameObject::Create("StationBgMusic"); });
        for (std::string key : kPanels)
            cat.RegisterModel(key, [this, key] {
                platform::GameObject* go = platform::GameObject::Create<platform::RectTransform>(key.substr(8));
                go->AddComponent<RecordingPanel>(key, &shows);
                return go;
            });
        if (o.weaponModels)
            for (std::string key : kWeaponModels)
                cat.RegisterModel(key, [key] { return platform::GameObject::Create(key); });
        if (o.models) o.models(cat);
        PlayerData::Instance()->SetCurrentLevel(o.level);
        LoadStage();
    }

    // Loads "StationScene" (again) and waits until setup ran and the stage's pools are filled.
    void LoadStage() {
        auto load = platform::Assets::LoadScene("StationScene");
        loaded = engine().RunUntil([&] { return load->IsDone(); }, 2.0f) && load->Succeeded();
        sm = StationManager::Existing();
        player = Player::Existing();
        if (!sm || !player) return;
        loaded = engine().RunUntil(
            [&] {
                auto* enemies = platform::Pool::Find("Enemy");
                auto* buffs = platform::Pool::Find("Buff");
                return sm->OldGameState == EGameState::Waiting && enemies && buffs &&
                       int(buffs->subPools().size()) == 3 && int(enemies->subPools().size()) >= 2 &&
                       bool(sm->playerPrefab);
            },
            3.0f);
        guns = std::make_unique<TestProjectiles>();
    }

    platform::Engine& engine() { return rw.engine(); }
    ReadJson& data() { return *ReadJson::Instance(); }
    PlayerData& profile() { return *PlayerData::Instance(); }
    void Frame() { engine().Step(1, 0.02f); }
    void Run(float seconds) { engine().RunFor(seconds, 0.02f); }

    // Playing, with the track cleared of what the entry tick placed and the sequence from its start.
    void Play() {
        sm->GameState = EGameState::Playing;
        Frame();
        for (const char* pool : {"Enemy", "Buff"})
            if (auto* p = platform::Pool::Find(pool)) p->DespawnAll();
        sm->indexForEnemyCreating = 0;
        sm->position_x = 1;
        sm->position_z = 0;
        sm->currentdown = 100;  // no tick of its own during the test unless asked for
    }
    // Enemies on the track, oldest spawn first.
    std::vector<Enemy*> Enemies() const {
        std::vector<Enemy*> out;
        if (auto* pool = platform::Pool::Find("Enemy"))
            for (auto* sub = pool->subPools().data(); sub != pool->subPools().data() + pool->subPools().size(); ++sub)
                for (platform::GameObject* go : (*sub)->spawned())
                    if (auto* e = go->GetComponent<Enemy>()) out.push_back(e);
        return out;
    }
    std::vector<platform::GameObject*> Spawned(const char* pool, const char* item) const {
        auto* p = platform::Pool::Find(pool);
        auto* sub = p ? p->GetSubPool(item) : nullptr;
        return sub ? sub->spawned() : std::vector<platform::GameObject*>{};
    }
    // Index of the first boss row of the level HP table.
    int FirstBossRow() {
        const auto& rows = data().LevelHpConfigs;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].isBoss == 1) return int(i);
        return -1;
    }
    // One spawn tick that places the next row of the sequence (monsters only).
    Enemy* SpawnNext() {
        const int w = sm->weight1;
        sm->weight1 = 100;
        const auto before = Enemies();
        sm->CreatMonsters();
        sm->weight1 = w;
        for (Enemy* e : Enemies())
            if (std::find(before.begin(), before.end(), e) == before.end()) return e;
        return nullptr;
    }
    Enemy* SpawnBoss() {
        sm->indexForEnemyCreating = FirstBossRow();
        return SpawnNext();
    }
    int Shown(const std::string& panel) const {
        auto it = shows.find(panel);
        return it == shows.end() ? 0 : it->second;
    }
    // Puts the avatar at a world position (the next fixed step reports what it touches).
    void MoveAvatarTo(platform::Vector3 p) { player->transform()->SetPosition(p); }

    ReadJsonWorld rw;
    StageOptions options;
    std::map<std::string, int> shows;  // panel name -> times shown
    bool ready = false, loaded = false;
    StationManager* sm = nullptr;
    Player* player = nullptr;
    std::unique_ptr<TestProjectiles> guns;
};

}  // namespace corvane::testkit
