/*
 * Runs a stage from setup to result as a small state machine. Code that wants a change writes
 * GameState; the next Update compares it with OldGameState and calls Enter: Waiting sets up
 * tables, pools and counters, Playing spawns, Settle shows the result and None pauses. Spawning
 * walks the rows of LevelHpConfigs with pickup pairs mixed in at random, while event handlers keep
 * experience, kills, health and the rank strip. Win and Lose fix the result through isSettled,
 * after which Update no longer lets play resume. Setup must come before spawning, which uses its
 * pools, enemyDics and levelData.
 */
#include "battle/StationManager.h"

#include <algorithm>
#include <stdexcept>

#include "battle/GameLayers.h"
#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "core/UIManager.h"
#include "core/Utils.h"
#include "battle/Enemy.h"
#include "battle/MagicArray.h"
#include "battle/Player.h"
#include "battle/StageModelKeys.h"
#include "battle/ZuShi.h"
#include "core/ModelPart.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "profile/GetAttribute.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Pool.h"
#include "platform/Texture.h"
#include "profile/PlayerData.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "ui/ScreenTexts.h"

namespace corvane {

using platform::Ref;

void StationManager::Start() {
    settleState = ESettleState::None;
    // None against Waiting is a difference, so the first Update enters Waiting and, coming from
    // None, also lifts the pause.
    OldGameState = EGameState::None;
    GameState = EGameState::Waiting;  // the first frame runs stage setup

    // A projectile hears monsters only (Bullet::OnTriggerEnter), so the physics need not find the
    // thousands of pairs projectiles make among themselves; the stage takes the rule away with it.
    platform::Physics::IgnoreLayerCollision(GameLayers::kBullet, GameLayers::kBullet);

    Ref<StationManager> self(this);
    if (winBtn) winBtn->onClick.AddListener([self] { if (self) self->Win(); });
    if (loseBtn) loseBtn->onClick.AddListener([self] { if (self) self->Lose(); });

    // Each listener added here has its removal in OnDestroy; without it the bus would keep a
    // handler to a destroyed manager.
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_BOSS_KILL, EventHandlerFunction(this, &StationManager::AddKilledBossNum));
    bus.AddEventListener(EventDefine::EVENT_GET_EXP_IN_GAME,
                         DataEventHandlerFunction(this, &StationManager::UpdateEXPinGame));
    bus.AddEventListener(EventDefine::EVENT_GET_EXP_OUT_GAME, DataEventHandlerFunction(this, &StationManager::AddExp));
    bus.AddEventListener(EventDefine::EVENT_GET_COIN_OUT_GAME, DataEventHandlerFunction(this, &StationManager::AddCoin));
    bus.AddEventListener(EventDefine::EVENT_UPDATE_WEAPON_NUM,
                         EventHandlerFunction(this, &StationManager::UpdateWeaponNum));
    bus.AddEventListener(EventDefine::EVENT_GAME_RANK_DATA, DataEventHandlerFunction(this, &StationManager::UpdateRanke));
    bus.AddEventListener(EventDefine::EVENT_GAME_RANK_DATA_SPRITE,
                         DataEventHandlerFunction(this, &StationManager::UpdateRankeIcon));

    if (!stationsceneBgMusic.empty()) {
        auto music = platform::Assets::Instantiate(stationsceneBgMusic);
        music->Completed.Add(this, [this](const platform::AssetHandle& h) {
            if (h->Succeeded() && h->Instance()) ApplyBgMusicVolume(h->Instance());
        });
    }
    if (!addressPlayerPrefab.empty()) {
        auto player = platform::Assets::Instantiate(addressPlayerPrefab);
        player->Completed.Add(this, [this](const platform::AssetHandle& h) {
            if (!h->Succeeded() || !h->Instance()) return;
            playerPrefab = h->Instance();
            playerPrefab->SetActive(false);  // the escort's template, not a figure on the track
        });
    }
    GetRanke();
    if (gmBtn) gmBtn->onClick.AddListener([self] { if (self) self->OpenGMpanel(); });
}

void StationManager::OnDestroy() {
    MonoSingleton<StationManager>::OnDestroy();
    // The layer rule is lifted only if an engine and its physics world still exist; this may run
    // while they are being taken down.
    if (platform::Engine* e = platform::Engine::Current())
        if (auto* world = e->GetSystem<platform::PhysicsWorld>()) world->IgnoreLayerCollision(GameLayers::kBullet, GameLayers::kBullet, false);
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_BOSS_KILL, EventHandlerFunction(this, &StationManager::AddKilledBossNum));
    bus.RemoveEventListener(EventDefine::EVENT_GET_EXP_IN_GAME,
                            DataEventHandlerFunction(this, &StationManager::UpdateEXPinGame));
    bus.RemoveEventListener(EventDefine::EVENT_GET_EXP_OUT_GAME, DataEventHandlerFunction(this, &StationManager::AddExp));
    bus.RemoveEventListener(EventDefine::EVENT_GET_COIN_OUT_GAME,
                            DataEventHandlerFunction(this, &StationManager::AddCoin));
    bus.RemoveEventListener(EventDefine::EVENT_UPDATE_WEAPON_NUM,
                            EventHandlerFunction(this, &StationManager::UpdateWeaponNum));
    bus.RemoveEventListener(EventDefine::EVENT_GAME_RANK_DATA,
                            DataEventHandlerFunction(this, &StationManager::UpdateRanke));
    bus.RemoveEventListener(EventDefine::EVENT_GAME_RANK_DATA_SPRITE,
                            DataEventHandlerFunction(this, &StationManager::UpdateRankeIcon));
}

void StationManager::Update() {
    // A lookup that failed sends nothing: the strip learns it here.
    if (AppInterface* app = AppInterface::Existing()) {
        const bool available = app->leardBoardAvailable();
        // Written on the change from available to unavailable, not again in each frame.
        if (rankAvailable && !available) ShowRankUnavailable();
        rankAvailable = available;
    }
    if (isSettled) {
        // The result is fixed: a later write (a card taken, a revive) must not restart play behind the
        // settlement screen.
        GameState = settleEntered_ ? EGameState::None : EGameState::Settle;
        // A settle written without a result was entered just before the result came: show it now.
        if (!settleEntered_ && OldGameState == EGameState::Settle) EnterSettle();
    }
    // For a win, Win writes Settle, this Update enters it and EnterSettle leaves None behind; the
    // next Update enters None and pauses. OldGameState is stored before Enter, so a state that
    // Enter itself writes counts as a new change.
    if (OldGameState != GameState) {
        // The pause is lifted before Enter, because CreatMonsters returns at once while
        // isGamePause is set.
        if (OldGameState == EGameState::None) isGamePause = false;
        OldGameState = GameState;
        Enter(GameState);
    } else if (GameState == EGameState::Playing) {
        // At 0 or below CreatMonsters spawns and sets currentdown back to Cooldown. With the rows
        // used up it returns early, and CheckRunOut decides what happens.
        if (currentdown > 0) currentdown -= platform::Time::deltaTime();
        else CreatMonsters();
        CheckRunOut();
    }
    if (devControls && platform::Input::GetKeyDown(platform::KeyCode::A)) Reveive();
}

void StationManager::Enter(EGameState state) {
    switch (state) {
        case EGameState::None: isGamePause = true; break;
        case EGameState::Waiting: OnGameWaitingStart(); break;
        // Going into play, also back from a modal screen, asks for a spawn at once, whatever is
        // left of currentdown.
        case EGameState::Playing: CreatMonsters(); break;
        case EGameState::Settle: EnterSettle(); break;
    }
}

void StationManager::EnterSettle() {
    if (isSettled) {
        // Marked only when there is a result. A settle that came early leaves this false, so
        // Update can call in again once Win or Lose has followed.
        settleEntered_ = true;
        // One settlement screen: the modal screens that may still be open close behind it.
        if (UIManager* ui = UIManager::Existing()) {
            ui->HideUIPanel(ReveivePanel::kName);
            ui->HideUIPanel(TriadDropPanel::kName);
        }
    }
    switch (settleState) {
        case ESettleState::Lose: UIManager::Instance()->ShowUIPanel(LosePanel::kName); break;
        case ESettleState::Win: UIManager::Instance()->ShowUIPanel(WinPanel::kName); break;
        case ESettleState::None: platform::Debug::Log("结算状态为空"); break;
    }
    GameState = EGameState::None;
}

void StationManager::Win() {
    // The first result stands, so a later Lose cannot overturn a win. Only the flags are set here;
    // the screen comes with the next Update.
    if (isSettled) return;
    isSettled = true;
    GameState = EGameState::Settle;
    settleState = ESettleState::Win;
}

void StationManager::Lose() {
    if (isSettled) return;
    isSettled = true;
    GameState = EGameState::Settle;
    settleState = ESettleState::Lose;
}

void StationManager::Reveive() {
    if (isSettled) return;  // nothing to come back to once the stage has its result
    GameState = EGameState::Playing;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("fuhuo"));
    // Cleared before RefreashHp, which would otherwise find the health still below 0 and could ask
    // for the revive screen again. With no damage counted the player is back at full health.
    totalDamage = 0;
    RefreashHp(0);
    StartRoutine(CallZuShi());
}

void StationManager::OpenGMpanel() {
    isShowGMPanel = true;
    GameState = EGameState::None;
    if (!GMPanelObj) return;
    GMPanelObj->SetActive(true);
    platform::Transform* t = GMPanelObj->transform();
    t->SetLocalScale(platform::Vector3::zero());
    // The tween may finish after the panel is gone, so its callback holds a Ref and tests it.
    Ref<platform::GameObject> panel = GMPanelObj;
    platform::Tween::Scale(t, 1.0f, kGMPanelPopSeconds).OnComplete([panel] {
        if (!panel) return;
        if (auto* background = panel->GetComponent<platform::Image>())
            background->SetColor(platform::Color{0, 0, 0, kGMPanelDimAlpha});
    });
}

void StationManager::ApplyBgMusicVolume(platform::GameObject* music) {
    auto* source = music->GetComponentInChildren<platform::AudioSource>(true);
    if (!source) return;
    source->SetVolume(PlayerData::Instance()->MusicValue());
}


// --- stage setup and spawning -------------------------------------------------------------------------

platform::PoolOptions StationManager::StagePoolOptions() {
    platform::PoolOptions o;
    o.preload = 5;
    o.limitInstances = false;  // a cap of 50 without first-in-first-out is configured, but off
    o.limitAmount = 50;
    o.limitFifo = false;
    o.cullDespawned = true;
    o.cullAbove = 10;
    o.cullDelay = 5;
    o.cullMaxPerPass = 5;
    return o;
}

ReadJson& StationManager::Tables() {
    ReadJson* data = ReadJson::Existing();
    if (!data) throw std::runtime_error("the stage needs the tables, and no data hub (ReadJson) has loaded them");
    return *data;
}

int StationManager::BossCount() {
    ReadJson* data = ReadJson::Existing();
    // Start gets here through GetRanke, before setup has asked for the tables, so a missing hub
    // gives 0 here where Tables would throw.
    if (!data) return 0;
    int b = 0;
    for (const auto& row : data->LevelHpConfigs) b += row.isBoss == 1;
    return b;
}

// Prepares the stage in a fixed order: check the tables, derive the spawn rhythm, find the pools
// and start the model loads, then reset progress and texts. The table checks throw before a load
// is started, and the later steps lean on them, such as the reads of the first and last
// InGameLevels row.
void StationManager::OnGameWaitingStart() {
    ReadJson& data = StationManager::Tables();
    PlayerData& profile = *PlayerData::Instance();
    const int level = profile.CurrentLevel();
    if (level < 1 || level > int(data.LevelDatas.size()))
        throw std::runtime_error("stage setup: table \"level\" has no row for stage " + std::to_string(level) + " (" +
                                 std::to_string(data.LevelDatas.size()) + " rows)");
    if (data.InGameLevels.empty()) throw std::runtime_error("stage setup: table \"inGameLv\" has no rows");
    // Stages count from 1 and rows from 0, so stage 3 reads LevelDatas[2].
    levelData = data.LevelDatas[size_t(level - 1)];
    // SpawnMonster draws slot 0 or 1 in both lists, hence two entries in each.
    if (levelData.monster.size() < 2 || levelData.bossMonster.size() < 2)
        throw std::runtime_error("stage setup: table \"level\" row id " + std::to_string(levelData.id) + " (stage " +
                                 std::to_string(level) + ") needs two entries in monster and in bossMonster, has " +
                                 std::to_string(levelData.monster.size()) + " and " +
                                 std::to_string(levelData.bossMonster.size()));
    weight1 = levelData.weight1;

    // The avatar is built by the scene, so it is there; its speed is settled here, before the division,
    // whether or not its Start has run yet.
    Player* player = Player::Existing();
    const float speed = player ? player->EnsureSpeed() : GetAttribute::GetMoveSpeed();
    // Catches zero, negative and NaN speeds before the division below.
    if (!(speed > 0))
        throw std::runtime_error("stage setup: the avatar's forward speed is " + std::to_string(speed) +
                                 ", the spawn interval cannot be derived");
    // With a distance of 1000 and a speed of 2 the interval is 4 seconds and the step between
    // spawns 10 units. The avatar walks 8 units in that time, so at a steady rhythm each spawn is
    // 2 units further ahead of it than the one before.
    Cooldown = currentdown = float(levelData.distance) / speed * 0.008f;
    // SpawnMonster flips the sign before use, so the first regular monster stands at -1, the next
    // at 1.
    position_x = 1.0f;
    position_z = 0;
    distanceCreateMonsters = float(levelData.distance) * 0.01f;
    indexForEnemyCreating = 0;

    for (const auto& e : data.EnemieDatas) enemyDics[e.id] = e;

    spawnEnemyPool = platform::Pool::Find("Enemy");
    spawnBuffPool = platform::Pool::Find("Buff");
    ObrEnemyPool = platform::Pool::Find("OrbManager");
    BulletDamagePool = platform::Pool::Find("BulletDamage");
    BulletPool = platform::Pool::Find("Bullet");
    // Reset before the loads start, because their completions count this up and may announce the
    // weapons.
    weaponLoadedNum = 0;
    weaponsAnnounced_ = false;
    std::vector<std::string> monsterKeys;
    // Several enemy ids may share a model, so the keys are gathered without repeats and each is
    // loaded once. An unknown id is logged and left out; SpawnMonster skips a row that draws it.
    auto addMonster = [&](int id) {
        auto it = enemyDics.find(id);
        if (it == enemyDics.end()) {
            platform::Debug::LogError("stage setup: table \"enemy\" has no id " + std::to_string(id) +
                                      " (level row id " + std::to_string(levelData.id) + ")");
            return;
        }
        const std::string key = TextOf(it->second.show);
        if (std::find(monsterKeys.begin(), monsterKeys.end(), key) == monsterKeys.end()) monsterKeys.push_back(key);
    };
    for (int id : levelData.monster) addMonster(id);
    for (int id : levelData.bossMonster) addMonster(id);
    for (const auto& key : monsterKeys) LoadIntoPool(key, &StationManager::CreatEnemyPoolFromAddressabls);
    for (const char* key :
         {StageModelKeys::kMagicArrayEitherDrop, StageModelKeys::kMagicArray, StageModelKeys::kHungryGlove})
        LoadIntoPool(key, &StationManager::CreatBuffPoolFromAddressabls);
    LoadIntoPool("Orb", &StationManager::CreatObrEnemyPoolFromAddressabls);
    LoadIntoPool("bulletDamage", &StationManager::CreatBulletDamagePoolFromAddressabls);
    // These five and "Orb" above are the six models CountWeaponModel waits for; a change to this
    // list needs its threshold changed too.
    for (const char* key : {"FlyingSword", "Symbol", "Lightning", "OrbBullet", "Fire"})
        LoadIntoPool(key, &StationManager::CreatBulletPoolFromAddressabls);

    killedBossNum = 0;
    if (StationInfo) StationInfo->SetComposedText(ScreenTexts::kStageBosses, {std::to_string(level), "0", "21"});
    if (_scrollbar) {
        _scrollbar->SetSize(0);
        _scrollbar->SetValue(0);
    }
    ingamelv = 1;
    InGameLV = data.InGameLevels[0];
    coinOutGame = 0;
    expOutGame = 0;
    isFirstTriadsDrop = true;
    SetLevelTitles();
    // Experience carried over from an earlier stage of the run stays, but below the last level's need,
    // so this stage still climbs from level 1 and grants every level's buff.
    const int top = data.InGameLevels.back().exp;
    // With 500 at the last level, 620 carried over becomes 499. The max keeps a last row of 0 from
    // giving -1.
    if (profile.ExpInGame() >= top) profile.SetExpInGame(std::max(top - 1, 0));

    RefreashHp(0);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_UPDATE_WEAPON_NUM);
    isHungryGloveGeted = false;
}

// Starts a model load and passes the finished handle to `handler`, one of the methods below, which
// differ in the pool they fill and in whether they count towards the weapons. A key the catalogue
// lacks ends with a warning and its handler is not called, so a weapon model missing there adds
// nothing to CountWeaponModel's tally.
void StationManager::LoadIntoPool(const std::string& key,
                                  void (StationManager::*handler)(const platform::AssetHandle&)) {
    auto& catalogue = platform::AssetCatalogue::Get();
    if (!catalogue.Contains(key, platform::AssetKind::Model)) {
        platform::Debug::LogWarning("stage setup: no model \"" + key + "\" is registered; its pool stays without it");
        return;
    }
    platform::AssetHandle h = catalogue.Load<platform::ModelAsset>(key);
    h->Completed.Add(this, [this, handler](const platform::AssetHandle& done) { (this->*handler)(done); });
    poolLoads_.push_back(h);
}

namespace {
// Gives the loaded model a sub-pool in `pool`. One that already exists under the key is returned
// as it is, so a load that completes again makes no duplicate. On a null result the weapon
// handlers do not count the model.
platform::SubPool* AddSubPool(platform::Pool* pool, const char* poolName, const platform::AssetHandle& h) {
    if (!pool) {
        platform::Debug::LogError(std::string("stage setup: the scene has no pool \"") + poolName + "\" for \"" +
                                  h->Key() + "\"");
        return nullptr;
    }
    if (platform::SubPool* existing = pool->GetSubPool(h->Key())) return existing;
    return pool->CreateSubPool(h, StationManager::StagePoolOptions());
}
}  // namespace

void StationManager::CreatEnemyPoolFromAddressabls(const platform::AssetHandle& handle) {
    AddSubPool(spawnEnemyPool.Get(), "Enemy", handle);
}
void StationManager::CreatBuffPoolFromAddressabls(const platform::AssetHandle& handle) {
    AddSubPool(spawnBuffPool.Get(), "Buff", handle);
}
void StationManager::CreatBulletDamagePoolFromAddressabls(const platform::AssetHandle& handle) {
    AddSubPool(BulletDamagePool.Get(), "BulletDamage", handle);
}
void StationManager::CreatObrEnemyPoolFromAddressabls(const platform::AssetHandle& handle) {
    if (AddSubPool(ObrEnemyPool.Get(), "OrbManager", handle)) CountWeaponModel();
}
void StationManager::CreatBulletPoolFromAddressabls(const platform::AssetHandle& handle) {
    if (AddSubPool(BulletPool.Get(), "Bullet", handle)) CountWeaponModel();
}

// The sixth count (6 > 5) sends the event on which Player::AddWeapon adds the weapon components,
// so the weapons start once sub-pools for their projectiles are in place.
void StationManager::CountWeaponModel() {
    weaponLoadedNum += 1;
    // Once per stage: a load that completes again must not give the avatar a second set of weapons.
    if (weaponLoadedNum > 5 && !weaponsAnnounced_) {
        weaponsAnnounced_ = true;
        EventDispatcher::Instance().Dispatch(EventDefine::EVENT_ADD_WEAPON_TO_PLAYER);
    }
}

// Makes one spawn, a monster or a pickup pair. Only the monster path moves through the rows, so
// pairs come in between without shortening the sequence. Once the rows are used up nothing more
// appears, pairs included.
void StationManager::CreatMonsters() {
    const auto& rows = StationManager::Tables().LevelHpConfigs;
    if (indexForEnemyCreating >= int(rows.size()) || isGamePause) return;
    const LevelHpConfig row = rows[size_t(indexForEnemyCreating)];
    // Restarted before the spawn is tried, so a failed one is followed by a full interval and not
    // by a new try in each frame.
    currentdown = Cooldown;
    auto& random = platform::Engine::Get().random();
    const int r = random.Range(0, 100);
    // r runs from 0 to 99: with weight1 at 70, the values 0 to 69 give a monster and the other 30
    // a pair.
    if (r < weight1) SpawnMonster(row);
    else SpawnPickupPair();
}

// Spawns the monster of the row at indexForEnemyCreating. The index moves on when the monster is
// placed or its data cannot be used; it stays when the pool has no such model yet, so the row is
// tried again.
void StationManager::SpawnMonster(const LevelHpConfig& row) {
    auto& random = platform::Engine::Get().random();
    // One draw picks the slot in both lists: a boss is paired with the regular monster of its slot
    // and pays that monster's gold.
    const size_t k = size_t(random.Range(0, 2));
    if (levelData.monster.size() < 2 || levelData.bossMonster.size() < 2) {
        platform::Debug::LogError("spawn: level row id " + std::to_string(levelData.id) +
                                  " needs two entries in monster and bossMonster");
        indexForEnemyCreating = int(StationManager::Tables().LevelHpConfigs.size());  // the sequence cannot go on
        return;
    }
    const bool boss = row.isBoss != 0;
    const int id = boss ? levelData.bossMonster[k] : levelData.monster[k];
    auto regular = enemyDics.find(levelData.monster[k]);
    auto which = enemyDics.find(id);
    if (which == enemyDics.end() || regular == enemyDics.end()) {
        const int missing = which == enemyDics.end() ? id : levelData.monster[k];
        platform::Debug::LogError("spawn: table \"enemy\" has no id " + std::to_string(missing) + " (level row id " +
                                  std::to_string(levelData.id) + "); row " + std::to_string(indexForEnemyCreating) +
                                  " of levelHpConfig is skipped");
        indexForEnemyCreating += 1;
        return;
    }
    const int coin = regular->second.gold;
    platform::Pool* pool = spawnEnemyPool.Get();
    platform::Transform* t = pool ? pool->Spawn(TextOf(which->second.show)) : nullptr;
    if (!t) {
        platform::Debug::LogWarning("spawn: \"" + TextOf(which->second.show) +
                                    "\" is not in the Enemy pool yet; the row waits for the next tick");
        return;
    }
    if (boss) {
        t->SetLocalScale({3, 3, 3});
        // Bosses stand in the middle and leave position_x alone, so regular monsters keep changing
        // sides across them: -1, boss at 0, then 1.
        t->SetLocalPosition({0, 0, position_z + distanceCreateMonsters});
    } else {
        t->SetLocalScale({1.2f, 1.2f, 1.2f});
        t->SetLocalPosition({-position_x, 0, position_z + distanceCreateMonsters});
        position_x = t->localPosition().x;
    }
    t->Rotate({0, 180, 0});  // face the player
    // Moved on before the Enemy check, so a row spent there still leaves its gap. From 30 with a
    // step of 10, this monster stands at 40 and the next spawn at 50.
    position_z = t->localPosition().z;
    Enemy* enemy = ModelPart<Enemy>(t->gameObject(), TextOf(which->second.show));
    if (!enemy) {
        // Returned to the pool, or it would stay in spawnedCount and hold up CheckRunOut.
        pool->Despawn(t);
        indexForEnemyCreating += 1;  // the row is spent, as for a monster the table lacks
        return;
    }
    const double f = double(random.Range(0.9f, 1.1f));
    // The row's health times the stage's factor, varied by up to a tenth and cut to a whole
    // number: 25 * 3 * 0.95 = 71.25 gives 71.
    const int hp = int(row.hp * double(levelData.hp) * f);
    enemy->Init(row.isBoss, hp, coin, levelData.exp);
    indexForEnemyCreating += 1;
}

void StationManager::SpawnPickupPair() {
    ReadJson& data = StationManager::Tables();
    auto& random = platform::Engine::Get().random();
    // Both pickups get this id, taken from the running clock; MagicArray matches the two of a pair
    // by it.
    const std::string eitherId = Boxed(float(platform::Time::realtimeSinceStartup())).ToString();
    int v[2];
    // Without the glove the types come from three fixed pairs over 0, 1 and 5; with it, from a
    // draw over six. The table counts types from 1, so the pair {1, 5} looks for types 2 and 6.
    if (isHungryGloveGeted) {
        const auto seq = Utils::GetRandomSequence(6, 2);
        v[0] = seq[0];
        v[1] = seq[1];
    } else {
        static constexpr int kPairs[3][2] = {{0, 1}, {1, 5}, {0, 5}};
        const int s = random.Range(0, 3);
        v[0] = kPairs[s][0];
        v[1] = kPairs[s][1];
    }
    platform::Pool* pool = spawnBuffPool.Get();
    for (int i = 0; i < 2; ++i) {
        // The two lists are filled side by side, so the index drawn from `weights` also finds the
        // row in `candidates`.
        std::vector<const EitherDrop*> candidates;
        std::vector<int> weights;
        for (const auto& e : data.EitherDrops)
            if (e.type == v[i] + 1) {
                candidates.push_back(&e);
                weights.push_back(e.weight);
            }
        int picked = -1;
        // The draw throws when it has nothing to draw from. That side then stays empty, and the
        // loop still goes on to the other one.
        try {
            picked = Utils::weightedRandomSelection(weights);
        } catch (const std::invalid_argument&) {
            platform::Debug::LogWarning("spawn: table \"eitherDrop\" has no drawable row of type " +
                                        std::to_string(v[i] + 1) + "; no pickup there");
            continue;
        }
        const int buffId = candidates[size_t(picked)]->id;
        const BuffTable* buff = nullptr;
        for (const auto& b : data.BuffTables)
            if (b.id == buffId) {
                buff = &b;
                break;
            }
        if (!buff) {
            platform::Debug::LogError("spawn: table \"buffTable\" has no id " + std::to_string(buffId) +
                                      " (eitherDrop); no pickup there");
            continue;
        }
        platform::Transform* t = pool ? pool->Spawn(StageModelKeys::kMagicArrayEitherDrop) : nullptr;
        if (!t) {
            platform::Debug::LogWarning(std::string("spawn: \"") + StageModelKeys::kMagicArrayEitherDrop +
                                        "\" is not in the Buff pool yet");
            continue;
        }
        MagicArray* pickup = ModelPart<MagicArray>(t->gameObject(), StageModelKeys::kMagicArrayEitherDrop);
        if (!pickup) {
            pool->Despawn(t);
            continue;
        }
        t->SetLocalScale({1, 1, 1});
        // position_z does not change inside the loop, so both stand at the same distance, the
        // first at x = -1 and the second at 1.
        t->SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.6f, position_z + distanceCreateMonsters});
        pickup->SetData(*buff, eitherId, true);
    }
    // Where the second pickup stands (also when one of the two could not be made: the rhythm holds).
    position_z = position_z + distanceCreateMonsters;
}

// Ends a stage that can no longer be won: rows used up, bosses missing and no monster left on the
// track. With 20 of 21 bosses killed and the last one still spawned, it waits.
void StationManager::CheckRunOut() {
    if (isSettled || indexForEnemyCreating < int(StationManager::Tables().LevelHpConfigs.size())) return;
    if (killedBossNum >= BossCount()) return;
    platform::Pool* pool = spawnEnemyPool.Get();
    if (pool && pool->spawnedCount() > 0) return;
    platform::Debug::LogWarning("the spawn sequence is used up with " + std::to_string(BossCount() - killedBossNum) +
                                " bosses missing and nothing left on the track: the stage is lost");
    Lose();
}

// --- in-stage progress ----------------------------------------------------------------------------------

void StationManager::SetLevelTitles() {
    const std::string& title = TextOf(InGameLV.title);
    if (tittle) tittle->SetText(title);
    if (tittleText) tittleText->SetText(title);
}

// Adds the event's amount, then climbs at most one level by paying for it. Say level 1 needs 100,
// level 2 needs 120 and the last level 500: 80 plus 50 makes 130, 100 is taken off, and level 2
// begins with 30 of 120, a bar at 25%.
void StationManager::UpdateEXPinGame(Corvane::EventArgs& e) {
    ReadJson& data = StationManager::Tables();
    PlayerData& profile = *PlayerData::Instance();
    const auto& levels = data.InGameLevels;
    if (levels.empty()) throw std::runtime_error("in-stage experience: table \"inGameLv\" has no rows");
    const int amount = e.Data().ToInt32();
    profile.SetExpInGame(profile.ExpInGame() + amount);
    const int L = int(levels.size());
    auto setBar = [&](float size, const std::string& per) {
        if (_scrollbar) {
            _scrollbar->SetValue(0);
            _scrollbar->SetSize(size);
        }
        if (expPer) expPer->SetText(per);
    };
    // Above the last level's need the level goes straight to the last one with a full bar, and no
    // experience is taken off.
    if (levels[size_t(L - 1)].exp < profile.ExpInGame()) {
        ingamelv = L;
        InGameLV = levels[size_t(L - 1)];
        setBar(1, "100%");
    } else {
        ingamelv = std::clamp(ingamelv, 1, L);
        const InGameLevel r = levels[size_t(ingamelv - 1)];
        // At the last level there is nowhere further to go: the level stays (the bar then reads full).
        if (ingamelv < L && profile.ExpInGame() >= r.exp) {
            profile.SetExpInGame(profile.ExpInGame() - r.exp);
            platform::Debug::Log("升级，扣除经验+" + std::to_string(r.exp) + "剩余经验" +
                                 std::to_string(profile.ExpInGame()));
            ingamelv += 1;
            InGameLV = levels[size_t(ingamelv - 1)];
            EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("upgrade"));
            // AddBuffDic throws for an id the table lacks. Caught here, so the level, the bar and
            // the title are still brought up to date.
            try {
                profile.AddBuffDic(InGameLV.buffId);
            } catch (const std::out_of_range&) {
                platform::Debug::LogError("in-stage level " + std::to_string(ingamelv) + ": table \"buffTable\" has no id " +
                                          std::to_string(InGameLV.buffId) + " (inGameLv); no buff granted");
            }
            if (isHungryGloveGeted) OpenTriadDrop();
            RefreashHp(0);
        }
        const int need = levels[size_t(ingamelv - 1)].exp;
        // A need of 0 reads as full instead of being divided by. The rest can exceed the new
        // level's need, as 160 of 120 would, and the clamp then shows 100%.
        float size = need > 0 ? float(profile.ExpInGame()) / float(need) : 1.0f;
        size = std::clamp(size, 0.0f, 1.0f);
        setBar(size, std::to_string(int(size * 100)) + "%");
    }
    InGameLV = levels[size_t(ingamelv - 1)];
    SetLevelTitles();
}

void StationManager::OpenTriadDrop() {
    // When no modal screen may open, play goes on; otherwise the state below makes the next Update
    // pause.
    if (!CanOpenModal()) return;
    UIManager::Instance()->ShowUIPanel("UIPanel/TriadDropPanel");
    GameState = EGameState::None;
}

void StationManager::AddExp(Corvane::EventArgs& e) { expOutGame += e.Data().ToInt32(); }

void StationManager::AddCoin(Corvane::EventArgs& e) { coinOutGame += e.Data().ToInt32(); }

void StationManager::AddKilledBossNum() {
    const int B = BossCount();
    killedBossNum += 1;
    // Win only records the result, so the boss text and the rank request below still run for the
    // last boss.
    if (killedBossNum >= B) Win();
    if (StationInfo)
        StationInfo->SetComposedText(ScreenTexts::kStageBosses, {std::to_string(PlayerData::Instance()->CurrentLevel()),
                                                                 std::to_string(killedBossNum), std::to_string(B)});
    GetRanke();
}

// Adds `damage` and works the health out anew from the attributes instead of keeping a running
// value: with 50 damage in total, a maximum that rises from 100 to 120 lifts the health from 50 to
// 70. A `damage` of 0 is a plain refresh.
void StationManager::RefreashHp(int damage) {
    totalDamage += damage;
    PlayerData& profile = *PlayerData::Instance();
    profile.SetHpInGame(int(GetAttribute::GetHp()));
    playerRealHp = profile.HpInGame() - totalDamage;
    // Noted before the value is raised to 0: 120 damage against 100 health goes in as -20.
    tally.NoteHealth(damage, playerRealHp, profile.HpInGame());
    if (playerRealHp < 0) {
        playerRealHp = 0;
        // If no modal screen may open now, the state is left alone. totalDamage stays, so the next
        // call finds the health below 0 again and tries once more.
        if (CanOpenModal()) {
            UIManager::Instance()->ShowUIPanel("UIPanel/ReveivePanel");
            GameState = EGameState::None;
        }
    }
    if (hpText) hpText->SetText(std::to_string(playerRealHp));
}

void StationManager::UpdateWeaponNum() {
    auto count = [](float v) { return std::to_string(int(v)); };
    if (swordNumText) swordNumText->SetComposedText(ScreenTexts::kSwordCount, {count(GetAttribute::GetswordNum())});
    if (ftuityNumText) ftuityNumText->SetComposedText(ScreenTexts::kFruityCount, {count(GetAttribute::GetfruityNum())});
    if (lightNumText) lightNumText->SetComposedText(ScreenTexts::kLightCount, {count(GetAttribute::GetlightNum())});
    if (fireNumText) fireNumText->SetComposedText(ScreenTexts::kFireCount, {count(GetAttribute::GetfireNum())});
    if (orbText) orbText->SetComposedText(ScreenTexts::kOrbCount, {count(GetAttribute::GetorbNum())});
    // What changed the weapon counts may have changed the health as well, so that is worked out
    // again too.
    RefreashHp(0);
}

void StationManager::ShowRankUnavailable() {
    if (_rankName) _rankName->SetText(kRankUnavailable);
    if (_rank) _rank->SetText("");
}

// Asks with a count one kill ahead of the player: on stage 3 with 21 bosses and 4 killed it is 3 *
// 21 + 4 + 1 = 68, while UpdateRank sends 67.
void StationManager::GetRanke() {
    const int B = BossCount();
    PlayerData& profile = *PlayerData::Instance();
    AppInterface* app = AppInterface::Instance();
    rankAvailable = app->leardBoardAvailable();
    if (!rankAvailable) ShowRankUnavailable();
    app->GetUserInfoByCount(profile.CurrentLevel() * B + killedBossNum + 1, TextOf(profile.PId()));
}

void StationManager::UpdateRank() {
    const int B = BossCount();
    PlayerData& profile = *PlayerData::Instance();
    AppInterface::Instance()->UpdateLeardBoard(profile.CurrentLevel() * B + killedBossNum, TextOf(profile.PlayerName()),
                                               TextOf(profile.PlayerIconUrl()), TextOf(profile.PId()));
}

void StationManager::UpdateRanke(Corvane::EventArgs& e) {
    const gameRankData* record = e.Data().As<gameRankData>();
    if (!record) {
        platform::Debug::LogWarning("rank strip: the answer is not a leaderboard record; the strip stays as it is");
        return;
    }
    const int B = BossCount();
    lastPlayerName = record->Name;
    if (_rankName) _rankName->SetVerbatimText(record->Name);
    if (_rank)
        _rank->SetComposedText(ScreenTexts::kStageProgress, {std::to_string(PlayerData::Instance()->CurrentLevel()),
                                                             std::to_string(killedBossNum + 1), std::to_string(B)});
}

void StationManager::UpdateRankeIcon(Corvane::EventArgs& e) {
    const auto* texture = e.Data().As<std::shared_ptr<platform::Texture>>();
    // An empty picture leaves the strip as it is; the image is enabled only after it has been
    // given a texture.
    if (!texture || !*texture || !_rankIcon) return;
    _rankIcon->SetTexture(*texture);
    _rankIcon->SetEnabled(true);
}

// --- the revive escort --------------------------------------------------------------------------------

platform::Routine StationManager::CallZuShi() {
    // Brings in the revive escort in two passes, first showing the figures one by one, then moving
    // them one by one, with a wait of 0.1 seconds before each step. Four figures would all be
    // shown after about 0.4 seconds and moving after 0.8.
    platform::Transform* parent = zushiParent.Get();
    if (!parent) co_return;
    // Built at the first revive that has the model and kept; later revives go straight to the two
    // passes.
    if (parent->childCount() == 0) {
        if (!playerPrefab) {
            platform::Debug::LogWarning("revive escort: the player model is not ready; no escort this time");
            co_return;
        }
        const int layer = GameLayers::kZuShi;
        for (int i = 0; i < ZuShi::kCount; ++i) {
            platform::GameObject* copy = platform::GameObject::Instantiate(playerPrefab.Get(), parent);
            copy->SetActive(true);
            // Spreads the figures 0.405 apart from x = -1.226: the fourth stands at 3 * 0.405 -
            // 1.226 = -0.011.
            copy->transform()->SetLocalPosition({float(i) * 0.405f - 1.226f, 0, 0});
            copy->SetLayer(layer);  // on the object that carries the collider: layers are not inherited
            copy->AddComponent<ZuShi>();
        }
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        co_await platform::WaitForSeconds{0.1f};
        // The parent may be destroyed during the wait. `parent` is a raw pointer that cannot tell,
        // so the Ref is tested before it is used again.
        if (!zushiParent) co_return;
        if (auto* z = parent->GetChild(i)->gameObject()->GetComponent<ZuShi>()) z->Show();
    }
    while (zushiParent && zushiCalledNum < parent->childCount()) {
        co_await platform::WaitForSeconds{0.1f};
        if (!zushiParent) co_return;
        if (auto* z = parent->GetChild(zushiCalledNum)->gameObject()->GetComponent<ZuShi>()) z->Move();
        zushiCalledNum += 1;
    }
    // A member, not a local: left at its end value, it would make the next revive skip the moving
    // pass.
    zushiCalledNum = 0;
}

}  // namespace corvane
