// Shows a mesh with a material at its object's transform. Inactive objects and disabled renderers
// are not drawn. Every renderer is in the engine's SceneRenderList while enabled, so the window backend
// walks only what is drawable.
#pragma once
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace corvane::platform {

class MeshRenderer final : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

    // The material as given (shared with other renderers).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); ownMaterial_ = false; }
    // This renderer's own material: copied from the shared one on first call, then kept.
    Material* material();

    // Renderers enabled on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Enabling and disabling cost a constant (projectiles come and go by the hundred): a disabled
    // renderer leaves a hole in the list, and the holes are closed when the list is next read.
    static constexpr size_t kNotListed = ~size_t(0);
    size_t listedAt_ = kNotListed;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

}  // namespace corvane::platform
