#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/GameObject.h"

namespace corvane::platform {

Transform::~Transform() = default;

void Transform::MarkDirty() {
    if (Engine* e = Engine::Current()) e->NoteTransformChanged();  // once for the whole subtree
    MarkSubtreeDirty();
}

// A dirty transform's subtree is dirty already (reading a world matrix cleans its ancestors too), and
// its version has moved since anyone last read it: nothing below needs telling again.
void Transform::MarkSubtreeDirty() {
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkSubtreeDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

namespace {

bool IsIdentity(const Matrix4x4& m) {
    static constexpr float kId[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool same = true;
    for (int i = 0; i < 16; ++i) same &= m.m[i] == kId[i];
    return same;
}

// No entry is an infinity or a NaN (their exponent bits are all set).
bool AllFinite(const Matrix4x4& m) {
    uint32_t special = 0;
    for (float v : m.m) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        special |= uint32_t((bits & 0x7f800000u) == 0x7f800000u);
    }
    return !special;
}

}  // namespace

const Matrix4x4& Transform::LocalToWorld() const {
    if (dirty_) {
        world_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            const Matrix4x4& pw = parent_->LocalToWorld();
            // Children of a container at the origin (pools) are the common case: under an identity
            // parent a finite local matrix is its own world matrix (the product would turn a negative
            // zero positive, and so does adding zero), so the 64 multiplications are skipped; anything
            // else takes the product.
            if (parent_->WorldIsIdentity() && AllFinite(world_)) {
                for (float& v : world_.m) v += 0.0f;
            } else {
                world_ = pw * world_;
            }
        }
        worldIdentity_ = -1;
        dirty_ = false;
    }
    return world_;
}

// Asked by each child whose world matrix is recomputed, so the answer is kept until this one changes.
bool Transform::WorldIsIdentity() const {
    const Matrix4x4& w = LocalToWorld();
    if (worldIdentity_ < 0) worldIdentity_ = int8_t(IsIdentity(w));
    return worldIdentity_ == 1;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).normalized() : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    // A local offset is turned by the world rotation but not scaled, so d keeps its length in
    // world units.
    if (worldSpace) SetPosition(position() + d);
    else SetPosition(position() + rotation() * d);
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    // A world turn multiplies on the left of the world rotation, a local turn on the right of the
    // local one; swapping the order would change the axes.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation((localRotation_ * q).normalized());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPosition(point + q * (position() - point));
    SetRotation((q * rotation()).normalized());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* p, bool keepWorldPosition) {
    if (p == parent_) return;
    // Starting at p itself also rejects making an object its own parent.
    for (Transform* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // World values must be read before the link changes, since rotation and scale walk the parent
    // chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (keepWorldPosition) {
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis
        // where the parent's scale is 0 cannot be divided and takes the world value.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        localRotation_ = p ? (p->rotation().Inverse() * wr).normalized() : wr;
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    }
    // Comes before the hook, so world values read there are rebuilt under the new parent.
    MarkDirty();
    OnParentChanged(keepWorldPosition);
    // With no parent the object counts as being under an active one.
    gameObject()->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return c;
        // Sibling names may repeat, so when the rest of the path is missing here the search goes
        // on with the next child of that name.
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index refers to the list without this child, hence the clamp after the removal.
    // SetAsLastSibling passes the full count, one too many, and relies on it.
    i = std::clamp(i, 0, int(s.size()));
    s.insert(s.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

}  // namespace corvane::platform
