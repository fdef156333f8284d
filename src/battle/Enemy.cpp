/*
 * Runs a monster from Init to its return to the pool. Contacts arrive in OnTriggerEnter, which
 * turns them into damage or into Death; Death picks the drop, counts the kill, sends the rewards
 * and ends in ReturnToPool. Health is kept twice: realHp changes at once, while hp glides after it
 * for the display. Whether the object is still active serves as the sign of life, so code that
 * follows a possible death checks it before going on.
 */
#include "battle/Enemy.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/GameLayers.h"
#include "battle/HungryGlove.h"
#include "battle/MagicArray.h"
#include "battle/Player.h"
#include "battle/StageModelKeys.h"
#include "battle/StationManager.h"
#include "battle/weapons/Bullet.h"
#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/ModelPart.h"
#include "core/Utils.h"
#include "data/ReadJson.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/render/MeshRenderer.h"

namespace corvane {

using platform::Vector3;

namespace {
const Vector3 kDropLift{0, 0.6f, 0};
}

void Enemy::Init(int type, int hp_, int coin_, int exp_) {
    if (!hpText) hpText = gameObject()->GetComponentInChildren<platform::Text>(true);
    hp = realHp = maxHp = hp_;
    isBoss = type;
    coin = coin_;
    exp = exp_;
    isShakeing = false;
    ShowHp();
    // The material copy is made once and kept, so a later Init on the same instance reuses it.
    if (!_mat)
        if (auto* r = gameObject()->GetComponentInChildren<platform::MeshRenderer>(true)) {
            r->material();  // makes the renderer's own copy
            _mat = r->sharedMaterial();
        }
    SetIntensity(kNormalIntensity);
}

void Enemy::ShowHp() {
    // An empty label is written even when the number is unchanged.
    if (!hpText || (hp == shownHp_ && !hpText->text().empty())) return;
    shownHp_ = hp;
    hpText->SetText(std::to_string(hp));
}

void Enemy::SetIntensity(float v) {
    if (_mat) _mat->SetFloat(platform::Material::kAlbedoIntensity, v);
}

void Enemy::Update() {
    ShowHp();
    Player* player = Player::Existing();
    if (!player) return;
    // With the monster at z 12 and the avatar at 18 the difference is -6, below -5, so the monster
    // leaves.
    if (transform()->position().z - player->transform()->position().z < kPassedBy && gameObject()->activeInHierarchy())
        ReturnToPool();  // passed by: no coins, no drop
}

void Enemy::OnTriggerEnter(platform::Collider* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    const int layer = other->gameObject()->layer();
    if (layer == GameLayers::kBullet) {
        // A hit during a running shake starts no second shake or flash, but its damage below still
        // counts.
        if (!isShakeing) {
            isShakeing = true;
            _sequence = platform::Sequence::Create(this);
            _sequence.Append(platform::Tween::ShakeScale(transform(), 0.05f, 0.3f, 0, 0, true))
                .AppendCallback([this] {
                    isShakeing = false;
                    _sequence.Kill();
                });
            StartCoroutine(hitFlash());
        }
        if (auto* bullet = other->gameObject()->GetComponent<Bullet>()) {
            // Taken before the hit so that overkill is not tallied: 80 damage on 50 health leaves
            // realHp at 0 and adds 50. The sum still works after a death, because returning to the
            // pool leaves realHp alone.
            const int before = hp;
            TakeDamage(bullet->damage);
            if (StationManager* sm = StationManager::Existing())
                sm->tally.AddDamage(*bullet, before - std::max(realHp, 0));
        }
    }
    if (!gameObject()->activeInHierarchy()) return;  // died of the hit
    if (layer == GameLayers::kPlayer) {
        // The avatar is charged the monster's remaining health first, and playerRealHp is read
        // afterwards. If that is 0 or less, the monster stays on the track and pays nothing.
        if (Player* player = Player::Existing()) player->TakeDamage(realHp);
        StationManager* sm = StationManager::Instance();
        if (sm->playerRealHp <= 0) platform::Debug::Log("碰到玩家，玩家血量不足，玩家死亡");
        else Death();
    }
    if (!gameObject()->activeInHierarchy()) return;
    if (layer == GameLayers::kZuShi) Death();
}

void Enemy::TakeDamage(float damage) {
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("shouji"));
    // The fraction is cut off: 12.9 takes 12 health, and anything below 1 takes none.
    const int d = int(damage);
    const int a = hp - d;  // from the health on display, which may still be above realHp
    realHp = a > 0 ? a : 0;
    if (a <= 0) {
        Death();
        return;
    }
    // The previous glide must stop first, or two tweens would write hp towards different targets.
    // The new one starts from the health now on display.
    hpTween_.Kill();
    hpTween_ = platform::Tween::To(this, [this] { return hp; }, [this](int v) { hp = v; }, realHp, 0.3f).OnUpdate([this] { ShowHp(); });
}

platform::Routine Enemy::hitFlash() {
    SetIntensity(kFlashIntensity);
    co_await platform::WaitForSeconds{0.1f};
    SetIntensity(kNormalIntensity);
}

void Enemy::Death() {
    // Several contacts can arrive in one step; this check keeps the drop, the kill and the coins
    // from being given twice.
    if (!gameObject()->activeInHierarchy()) return;  // already dead this step
    StationManager* sm = StationManager::Instance();
    if (isBoss != 1) {
        // The drop is chosen before DispatchEvent sends EVENT_BOSS_KILL, so killedBossNum does not
        // yet include this boss and is 0 for the first. It also has to precede ReturnToPool, since
        // the pickup is placed from this monster's position.
        CreatDrop();
    } else if (sm->killedBossNum != 0) {
        // A later boss opens the three-choice screen, except the last one: its death settles the stage.
        if (!sm->IsLastBoss()) sm->OpenTriadDrop();
    } else {
        CreatHungryGlove();
    }
    if (StationManager* tallySm = StationManager::Existing()) tallySm->tally.AddKill();
    DispatchEvent();
    ReturnToPool();
}

void Enemy::CreatDrop() {
    ReadJson& data = StationManager::Tables();
    std::vector<int> weights;
    weights.reserve(data.MonsterDrops.size());
    for (const auto& d : data.MonsterDrops) weights.push_back(d.weight);
    int index = -1;
    // A table with nothing to draw costs only the drop: Death carries on, so the kill is still
    // counted and paid.
    try {
        index = Utils::weightedRandomSelection(weights);
    } catch (const std::invalid_argument&) {
        platform::Debug::LogWarning("monster drop: table \"monsterDrop\" has no drawable row; no drop");
        return;
    }
    // The draw gives a row position, not an id. That row's id then leads to the buff of the same
    // id.
    const int id = data.MonsterDrops[size_t(index)].id;
    const BuffTable* buff = nullptr;
    for (const auto& b : data.BuffTables)
        if (b.id == id) {
            buff = &b;
            break;
        }
    if (!buff) {
        platform::Debug::LogError("monster drop: table \"buffTable\" has no id " + std::to_string(id) +
                                  " (monsterDrop); no drop");
        return;
    }
    platform::Pool* pool = platform::Pool::Find("Buff");
    platform::Transform* t = pool ? pool->Spawn(StageModelKeys::kMagicArray) : nullptr;
    if (!t) return;
    MagicArray* pickup = ModelPart<MagicArray>(t->gameObject(), StageModelKeys::kMagicArray);
    // Without its component the pickup could never be collected, so the instance goes straight
    // back.
    if (!pickup) {
        pool->Despawn(t);
        return;
    }
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition(transform()->localPosition() + kDropLift);
    pickup->SetData(*buff, "", false);
}

void Enemy::CreatHungryGlove() {
    platform::Pool* pool = platform::Pool::Find("Buff");
    platform::Transform* t = pool ? pool->Spawn(StageModelKeys::kHungryGlove) : nullptr;
    if (!t) return;
    if (!ModelPart<HungryGlove>(t->gameObject(), StageModelKeys::kHungryGlove)) {
        pool->Despawn(t);
        return;
    }
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition(transform()->localPosition() + kDropLift);
}

void Enemy::DispatchEvent() {
    auto& bus = EventDispatcher::Instance();
    if (isBoss == 1) {
        bus.Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("GWsiwang"));
        bus.Dispatch(EventDefine::EVENT_GET_EXP_OUT_GAME, Boxed(exp));
        bus.Dispatch(EventDefine::EVENT_BOSS_KILL);
    }
    bus.Dispatch(EventDefine::EVENT_GET_COIN_OUT_GAME, Boxed(coin));
}

void Enemy::ReturnToPool() {
    // What runs on the instance ends with it, so a reused one starts from its fresh pose.
    platform::Tween::KillOn(this);
    // The health glide is tied to the component but the shake to the transform, so both targets
    // need clearing.
    platform::Tween::KillOn(transform());
    _sequence.Kill();
    // The killed sequence can no longer run the callback that clears this flag.
    isShakeing = false;
    // The monster may leave in the middle of a flash, with the material still at 4.0.
    SetIntensity(kNormalIntensity);
    // An instance the pool did not hand out is only switched off.
    if (platform::Pool* pool = platform::Pool::Find("Enemy"); pool && pool->IsSpawned(gameObject())) pool->Despawn(gameObject());
    else gameObject()->SetActive(false);
}

}  // namespace corvane
