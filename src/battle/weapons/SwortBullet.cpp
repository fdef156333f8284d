/*
 * Moves a shot by frame time and destroys it on expiry or on contact, logging a different line for
 * each.
 */
#include "battle/weapons/SwortBullet.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace corvane {

void SwortBullet::Update() {
    const float dt = platform::Time::deltaTime();
    transform()->Translate({0, 0, speed * dt});  // along its own forward
    // The frame that brings the lifetime to zero or below still returns; the next Update destroys
    // the shot.
    if (durationTime > 0) {
        durationTime -= dt;
        return;
    }
    platform::Debug::Log(kExpiredLine);
    platform::GameObject::Destroy(gameObject());
}

void SwortBullet::OnTriggerEnter(platform::Collider* /*other*/) {
    // A shot already being destroyed can still touch something; this avoids a second log line and
    // Destroy.
    if (gameObject()->IsDestroying()) return;
    platform::Debug::Log(kTouchedLine);
    platform::GameObject::Destroy(gameObject());
}

}  // namespace corvane
