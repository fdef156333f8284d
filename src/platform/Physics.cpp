/*
 * Forwards each static physics call to the PhysicsWorld of the running engine, looked up anew
 * every time, so nothing is cached here and the layer settings live in that world.
 */
#include "platform/Physics.h"

#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"

namespace corvane::platform {

PhysicsWorld& Physics::world() { return Engine::Get().System<PhysicsWorld>(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    return world().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    // The world's ray cast needs a record to fill, so a local one takes the details and only the
    // yes or no is returned.
    RaycastHit hit;
    return world().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::AnyBoxWithin(const Vector3& point, float radius, int layerMask) {
    return world().AnyBoxWithin(point, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    world().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return world().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace corvane::platform
