// Trigger colliders: a box or a sphere in the object's local space, placed, turned and scaled by its transform.
#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class PhysicsWorld;

// Every collider is a trigger: it pushes nothing, it only reports contacts (OnTriggerEnter on every
// component of both objects, see PhysicsWorld) and answers ray casts. A collider takes part while it
// is enabled and its object is active in the hierarchy; disabling or deactivating it drops its contacts,
// so enabling it again over something it touches counts as a new contact.
//
// Shapes in world space: a sphere's radius is scaled by the largest axis scale of the transform; a box
// is oriented (it turns with its transform). A box under a non-uniformly scaled, rotated parent would be
// sheared; the box keeps the directions of its transformed axes and their lengths instead.
class Collider : public Component {
public:
    enum class Shape : uint8_t { Box, Sphere };

    ~Collider() override;

    Shape shape() const { return shape_; }
    bool isTrigger() const { return true; }
    // Centre in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider(Shape s) : shape_(s) {}
    void ShapeChanged();  // size or radius changed: the world recomputes it

private:
    friend class PhysicsWorld;
    Shape shape_;
    Vector3 center_{};
    PhysicsWorld* world_ = nullptr;  // set while registered
    uint32_t slot_ = 0;              // index in the world while registered
    uint32_t id_ = 0;                // this registration; 0 when not registered
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(const Vector3& size, const Vector3& center = {}) : Collider(Shape::Box), size_(size) {
        SetCenter(center);
    }
    // Full edge lengths in the object's local space.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    explicit SphereCollider(float radius, const Vector3& center = {}) : Collider(Shape::Sphere), radius_(radius) {
        SetCenter(center);
    }
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

}  // namespace corvane::platform
