// Physics queries of the running engine (ray casts, layer collision settings), and the ray hit record.
#pragma once
#include <limits>

#include "platform/Math.h"

namespace corvane::platform {

class Collider;
class Transform;
class PhysicsWorld;

// What a ray cast hit. The pointers are valid until the end of the frame (destroys are deferred);
// keep a Ref if you need it longer.
struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's transform
    Vector3 point{};                 // where the ray enters the collider, in world space
    Vector3 normal{};                // the surface normal there
    float distance = 0;              // from the ray's origin to point
};

// Shorthand for PhysicsWorld of the running engine (see PhysicsWorld.h for the semantics).
class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider (triggers included) on a layer in layerMask that the ray enters within
    // maxDistance. direction need not be unit length.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);

    // See PhysicsWorld::AnyBoxWithin: false means no ray from point within radius can hit those layers.
    static bool AnyBoxWithin(const Vector3& point, float radius, int layerMask);

    // Contacts between two layers (all pairs of layers touch unless told otherwise).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static PhysicsWorld& world();
};

}  // namespace corvane::platform
