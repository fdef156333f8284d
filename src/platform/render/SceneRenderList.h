// What the running engine can draw: the enabled renderers, trails, cameras and lights on active objects.
// Kept per engine (an engine system), so every test starts with an empty list.
#pragma once
#include <algorithm>
#include <vector>

#include "platform/Engine.h"

namespace corvane::platform {

class MeshRenderer;
class Afterimages;
class Camera;
class Light;

class SceneRenderList : public EngineSystem {
public:
    static SceneRenderList& Get() { return Engine::Get().System<SceneRenderList>(); }

    // In the order they were enabled, with holes where one was disabled: read it through
    // MeshRenderer::All(), which closes them.
    std::vector<MeshRenderer*> renderers;
    size_t rendererHoles = 0;
    std::vector<Afterimages*> trails;  // enabled on active objects, in no particular order
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace corvane::platform
