/*
 * Waits for the avatar's touch, then announces the glove, marks it as taken on the stage manager
 * and destroys itself.
 */
#include "battle/HungryGlove.h"

#include "battle/GameLayers.h"
#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace corvane {

void HungryGlove::OnTriggerEnter(platform::Collider* other) {
    if (taken_ || !other || other->gameObject()->layer() != GameLayers::kPlayer) return;
    // Set before the event goes out, so a further contact cannot announce it twice.
    taken_ = true;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_SHOW_HUNGRY_GLOVE);
    if (StationManager* sm = StationManager::Existing()) sm->isHungryGloveGeted = true;
    platform::GameObject::Destroy(gameObject());
}

}  // namespace corvane
