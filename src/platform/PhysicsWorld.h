// The physics service: trigger contacts after each fixed step, and ray casts, over box and sphere colliders.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace corvane::platform {

class Collider;

// Contacts. After each fixed step every pair of colliders that overlaps now but did not at the previous
// pass gets OnTriggerEnter(other): first on every component of one object, then on every component of
// the other (disabled components included, as in the engine this imitates). A pair reports once, until
// it separates. Colliders on the same object never pair. Every layer touches every layer unless
// IgnoreLayerCollision says otherwise.
//
// Handlers may deactivate, disable or destroy anything. Later in the same pass:
//   - a pair whose collider has been disabled, deactivated or destroyed (or is on a dying object)
//     reports nothing, so a projectile that returns itself to its pool on its first hit touches
//     nothing else that step;
//   - within one pair, the second side still hears of the first even if the first side's handler
//     deactivated or destroyed its own object (an enemy takes the damage of a projectile that was
//     returned to its pool the moment it hit); a side that is itself inactive, dying or gone is skipped.
//
// Queries always see the scene as it is at the call: colliders refresh from their transforms when a
// transform or a layer changed since the last look (see Engine::transformRevision), per layer, so a ray
// on one layer does not pay for what moves on another. A ray that starts inside a collider does not hit
// that collider.
//
// How it is fast (a stage can hold thousands of projectiles):
//   - colliders are kept sorted along z, the stage axis, by an insertion sort from pass to pass (a
//     collider that jumps far is merged in instead); the pass sweeps along z inside strips across x,
//     first collecting the pairs whose boxes overlap in z and x (eight neighbours at a time), then
//     running the exact tests over that list in the same order;
//   - every collider remembers its shape as the last pass saw it, so a pair is new exactly when it
//     touches now and did not then: no table of pairs to keep or look up;
//   - spheres and unturned boxes are tested as rounded boxes, without branches; turned boxes take a
//     separating-axis test;
//   - a ray looks only at the layers in its mask, each layer's boxes sorted by z, and walks them along
//     the ray until nothing left can be nearer than its best hit.
// Buffers are kept between passes: once they have grown to the scene, a pass allocates nothing.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void AfterFixedStep() override;  // the contact pass

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit& hit);
    // Whether the box around some collider on a layer in layerMask comes within radius of point. False
    // promises that every ray from point no longer than radius misses on those layers, so a caller
    // about to cast a whole fan of short rays can ask once instead.
    bool AnyBoxWithin(const Vector3& point, float radius, int layerMask);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    int colliderCount() const;
    int overlapCount() const;     // pairs overlapping at the last contact pass
    int newContactCount() const;  // of those, the pairs that began to touch there

    // Bookkeeping, called by Collider.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace corvane::platform
