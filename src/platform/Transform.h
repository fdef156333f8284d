// Position, rotation and scale of an object, relative to its parent, with a cached world matrix.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // keepWorldPosition keeps the world position, rotation and (as far as possible) scale.
    void SetParent(Transform* p, bool keepWorldPosition = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    Transform* Find(const std::string& path) const;  // "a/b/c" by child names, inactive included
    Transform* root();

    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const { return LocalToWorld().GetPosition(); }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDeg, bool worldSpace = false);
    // Turns the object by angleDeg about the world axis through the world point: its position swings
    // around the point and its rotation turns with it (a carrier orbiting its owner).
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3::up());

    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorld().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return LocalToWorld().AffineInverse().MultiplyPoint(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }

    const Matrix4x4& LocalToWorld() const;
    // Bumped on every change of this transform or an ancestor; cheap change detection for physics.
    uint32_t version() const { return version_; }


protected:
    // Runs at the end of SetParent, once the new parent is linked (and, with keepWorldPosition, the
    // local values recomputed). RectTransform re-derives its layout position here.
    virtual void OnParentChanged(bool /*keepWorldPosition*/) {}

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void MarkSubtreeDirty();
    bool WorldIsIdentity() const;
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 world_;
    mutable bool dirty_ = true;
    mutable int8_t worldIdentity_ = -1;  // world_ is the identity: 1 yes, 0 no, -1 not looked at since it changed
    uint32_t version_ = 0;
};

}  // namespace corvane::platform
