/*
 * Registers renderers with the scene list while they are enabled, and gives a renderer its own
 * material on demand.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/SceneRenderList.h"

namespace corvane::platform {

Material* MeshRenderer::material() {
    // SetSharedMaterial clears the flag, so the next call clones again. Without any material, a
    // new Lit one is made.
    if (!ownMaterial_) {
        material_ = material_ ? material_->Clone() : Material::Create(ShaderKind::Lit);
        ownMaterial_ = true;
    }
    return material_.get();
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return SceneRenderList::Get().renderers; }

void MeshRenderer::OnEnable() { SceneRenderList::Add(SceneRenderList::Get().renderers, this); }
void MeshRenderer::OnDisable() { SceneRenderList::Remove(SceneRenderList::Get().renderers, this); }

}  // namespace corvane::platform
