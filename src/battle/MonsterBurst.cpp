/*
 * Plays a short burst at a point and parks it for the next call. Play takes an inactive burst
 * under the holder or makes one from the model, places it and has Start reset it. Update then ages
 * it and lets Show pose shards, ring and flash from the elapsed share, until it switches the
 * object off. Being inactive is what marks a burst as free.
 */
#include "battle/MonsterBurst.h"

#include <algorithm>

#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace corvane {

using namespace platform;

namespace {

constexpr const char* kShards = "Shards";
constexpr const char* kRing = "Ring";
constexpr const char* kFlash = "Flash";
constexpr float kRingFrom = 0.4f, kRingTo = 2.0f;  // the ring's scale over the burst
constexpr float kFlashFrom = 0.6f, kFlashTo = 1.6f;

void Tint(Transform* t, Color c) {
    if (!t) return;
    if (auto* r = t->gameObject()->GetComponent<MeshRenderer>()) r->material()->SetColor(c);
}

}  // namespace

void MonsterBurst::Play(const Vector3& at, float size, Color shards, Color trim) {
    GameObject* holder = GameObject::Find(kHolder);
    if (!holder) holder = GameObject::Create(kHolder);
    MonsterBurst* burst = nullptr;
    Transform* h = holder->transform();
    for (int i = 0; i < h->childCount() && !burst; ++i) {
        GameObject* child = h->GetChild(i)->gameObject();
        if (!child->activeSelf()) burst = child->GetComponent<MonsterBurst>();
    }
    if (!burst) {
        auto& catalogue = AssetCatalogue::Get();
        if (!catalogue.Contains(kModel, AssetKind::Model)) return;
        auto model = catalogue.LoadNow<ModelAsset>(kModel);
        GameObject* go = model ? model->Instantiate(h) : nullptr;
        burst = go ? go->GetComponent<MonsterBurst>() : nullptr;
        if (!burst) return;
    }
    Transform* t = burst->transform();
    t->SetPosition(at);
    t->SetLocalScale({size, size, size});
    // Reset before activation, so a reused burst appears in its first pose and not in the last one
    // of its previous run.
    burst->Start(shards, trim);
    burst->gameObject()->SetActive(true);
}

void MonsterBurst::Start(Color shards, Color trim) {
    // Read once, before Show first moves the shards; on a reused burst their places would be the
    // flown-out ones.
    if (shardRest_.empty())
        if (Transform* s = transform()->Find(kShards))
            for (int i = 0; i < s->childCount(); ++i) shardRest_.push_back(s->GetChild(i)->localPosition());
    age_ = 0;
    shards_ = shards;
    trim_ = trim;
    if (Transform* s = transform()->Find(kShards))
        for (int i = 0; i < s->childCount(); ++i) Tint(s->GetChild(i), shards);
    Show(0);
}

void MonsterBurst::Update() {
    age_ += Time::deltaTime();
    // Ending here keeps the share passed to Show below 1, and a `seconds` of 0 does not reach the
    // division.
    if (age_ >= seconds) {
        gameObject()->SetActive(false);
        return;
    }
    Show(age_ / seconds);
}

void MonsterBurst::Show(float t) {
    const float out = 1 - (1 - t) * (1 - t);  // fast at first, then settling
    if (Transform* s = transform()->Find(kShards))
        for (int i = 0; i < s->childCount() && size_t(i) < shardRest_.size(); ++i) {
            Transform* shard = s->GetChild(i);
            const Vector3 rest = shardRest_[size_t(i)];
            // Halfway, at t = 0.5, `out` is 0.75: with the default settings a shard is 0.675 out
            // along its rest direction and 0.35 up, the top of its arc.
            shard->SetLocalPosition(rest + rest.normalized() * (spread * out) + Vector3{0, rise * 4 * t * (1 - t), 0});
            const float k = std::max(0.0f, 1 - t);
            shard->SetLocalScale({k, k, k});
        }
    if (Transform* ring = transform()->Find(kRing)) {
        const float k = kRingFrom + (kRingTo - kRingFrom) * out;
        ring->SetLocalScale({k, 1, k});
        Tint(ring, {trim_.r, trim_.g, trim_.b, trim_.a * (1 - t)});
    }
    if (Transform* flash = transform()->Find(kFlash)) {
        const float k = kFlashFrom + (kFlashTo - kFlashFrom) * out;
        flash->SetLocalScale({k, k, k});
        // Fades faster than the ring: at t = 0.5 the ring has half of the trim's alpha left, the
        // flash a quarter.
        Tint(flash, {trim_.r, trim_.g, trim_.b, trim_.a * (1 - t) * (1 - t)});
    }
}

}  // namespace corvane
