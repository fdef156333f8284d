/*
 * Enabled lights enter a shared list and leave it when disabled; the front entry is the main
 * light, and its direction follows the transform's current rotation.
 */
#include "platform/render/Light.h"

#include "platform/Transform.h"
#include "platform/render/SceneRenderList.h"

namespace corvane::platform {

Light* Light::main() {
    auto& l = SceneRenderList::Get().lights;
    return l.empty() ? nullptr : l.front();
}

Vector3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() { SceneRenderList::Add(SceneRenderList::Get().lights, this); }
void Light::OnDisable() { SceneRenderList::Remove(SceneRenderList::Get().lights, this); }

}  // namespace corvane::platform
