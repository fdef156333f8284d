#include "platform/Collider.h"

#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"

namespace corvane::platform {

Collider::~Collider() {
    // OnDisable runs before every destruction; this only covers a collider freed some other way.
    if (world_) world_->Unregister(this);
}

void Collider::OnEnable() { Engine::Get().System<PhysicsWorld>().Register(this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->ShapeChanged(this);
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

}  // namespace corvane::platform
