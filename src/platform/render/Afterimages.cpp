#include "platform/render/Afterimages.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace corvane::platform {

namespace {

// Closer than this to the part (world units) a copy would only brighten the part itself.
constexpr float kStillDistance = 0.05f;

}  // namespace

void Afterimages::OnEnable() {
    poses_.clear();
    sinceLast_ = 0;
}

void Afterimages::OnDisable() { Hide(); }

void Afterimages::OnDestroy() {
    for (auto& c : copies_)
        if (c) GameObject::Destroy(c.Get());
    copies_.clear();
}

void Afterimages::Hide() {
    for (auto& c : copies_)
        if (c && c->activeSelf()) c->SetActive(false);
}

int Afterimages::shownCount() const {
    int n = 0;
    for (const auto& c : copies_)
        if (c && c->activeSelf()) ++n;
    return n;
}

void Afterimages::LateUpdate() {
    auto* own = gameObject()->GetComponent<MeshRenderer>();
    if (!own || !own->mesh() || count <= 0) return;
    Transform* t = transform();
    const Pose now{t->position(), t->rotation(), t->lossyScale()};
    sinceLast_ += Engine::Get().deltaTime();
    if (poses_.empty() || sinceLast_ >= every) {
        poses_.push_front(now);
        sinceLast_ = 0;
        while (int(poses_.size()) > count + 1) poses_.pop_back();
    }
    if (copies_.empty()) {
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create(gameObject()->name() + "Afterimage" + std::to_string(i));
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetMesh(own->mesh());
            r->SetSharedMaterial(i < int(materials.size()) ? materials[size_t(i)] : own->sharedMaterial());
            go->SetActive(false);
            copies_.emplace_back(go);
        }
    }
    float size = 1;
    for (int i = 0; i < count; ++i) {
        size *= shrink;
        GameObject* copy = copies_[size_t(i)].Get();
        if (!copy) continue;
        // Copy i stands where the part was i + 1 steps ago (the newest pose is where it is now).
        const size_t at = size_t(i) + 1;
        const bool show = at < poses_.size() && (poses_[at].position - now.position).magnitude() > kStillDistance;
        if (show) {
            Transform* ct = copy->transform();
            ct->SetPosition(poses_[at].position);
            ct->SetRotation(poses_[at].rotation);
            ct->SetLocalScale(poses_[at].scale * size);
        }
        if (copy->activeSelf() != show) copy->SetActive(show);
    }
}

}  // namespace corvane::platform
