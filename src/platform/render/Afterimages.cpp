#include "platform/render/Afterimages.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderList.h"

namespace corvane::platform {

namespace {

// Closer than this to the part (world units) a copy would only brighten the part itself.
constexpr float kStillDistance = 0.05f;

}  // namespace

uint8_t Afterimages::FramePhases() const {
    return ForTheEye(kLateUpdatePhase);
}

void Afterimages::OnEnable() {
    posed_ = 0;
    sinceLast_ = 0;
    if (!TakesPart(kLateUpdatePhase)) return;
    if (!renderer_) renderer_ = gameObject()->GetComponent<MeshRenderer>();
    SceneRenderList& list = SceneRenderList::Get();
    listedAt_ = list.trails.size();
    list.trails.push_back(this);
}

void Afterimages::OnDisable() {
    posed_ = 0;
    Engine* e = Engine::Current();
    if (!e || listedAt_ == kNotListed) return;
    // Out of the list by moving the last trail into this one's place: a constant, however many there are.
    if (auto* list = e->GetSystem<SceneRenderList>(); list && listedAt_ < list->trails.size() && list->trails[listedAt_] == this) {
        Afterimages* last = list->trails.back();
        list->trails[listedAt_] = last;
        last->listedAt_ = listedAt_;
        list->trails.pop_back();
    }
    listedAt_ = kNotListed;
}

const std::shared_ptr<Mesh>& Afterimages::mesh() const {
    static const std::shared_ptr<Mesh> kNone;
    const MeshRenderer* r = renderer_.Get();
    return r ? r->mesh() : kNone;
}

void Afterimages::LateUpdate() {
    if (count <= 0 || !mesh()) return;
    sinceLast_ += Engine::Get().deltaTime();
    if (posed_ > 0 && sinceLast_ < every) return;
    sinceLast_ = 0;
    const size_t ring = size_t(count) + 1;
    if (poses_.size() != ring) {
        poses_.assign(ring, Matrix4x4{});
        newest_ = 0;
        posed_ = 0;
    }
    newest_ = (newest_ + ring - 1) % ring;
    poses_[newest_] = transform()->LocalToWorld();
    if (posed_ < int(ring)) ++posed_;
}

Vector3 Afterimages::PartPosition() const { return transform()->position(); }

const Matrix4x4* Afterimages::Shown(int i, const Vector3& here) const {
    // Copy i stands where the part was i + 1 poses ago (the newest pose is where it is about now).
    const int at = i + 1;
    if (at >= posed_) return nullptr;
    const Matrix4x4& pose = PoseAgo(at);
    if ((pose.GetPosition() - here).magnitude() <= kStillDistance) return nullptr;
    return &pose;
}

const Material* Afterimages::MaterialOf(int i) const {
    if (i < int(materials.size()) && materials[size_t(i)]) return materials[size_t(i)].get();
    const MeshRenderer* r = renderer_.Get();
    return r ? r->sharedMaterial().get() : nullptr;
}

Matrix4x4 Afterimages::Scaled(const Matrix4x4& pose, float size) {
    Matrix4x4 m = pose;
    for (int i = 0; i < 12; ++i) m.m[i] *= size;  // the three axis columns; the position stays
    return m;
}

int Afterimages::shownCount() const {
    if (!gameObject()->activeInHierarchy() || !enabled()) return 0;
    int n = 0;
    ForEachShown([&n](const Matrix4x4&, const Material*) { ++n; });
    return n;
}

}  // namespace corvane::platform
