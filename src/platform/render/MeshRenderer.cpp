/*
 * Keeps the scene's shared list of enabled mesh renderers and gives a renderer its own material on
 * demand. Disabling leaves a null hole, so the other slot numbers stay valid; All() closes the
 * holes before it returns the list.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/SceneRenderList.h"

namespace corvane::platform {

Material* MeshRenderer::material() {
    if (!ownMaterial_) {
        material_ = material_ ? material_->Clone() : Material::Create(ShaderKind::Lit);
        ownMaterial_ = true;
    }
    return material_.get();
}

namespace {
void CloseHoles(SceneRenderList& list) {
    size_t w = 0;
    for (MeshRenderer* r : list.renderers)
        if (r) list.renderers[w++] = r;
    list.renderers.resize(w);
    list.rendererHoles = 0;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    SceneRenderList& list = SceneRenderList::Get();
    if (list.rendererHoles) {
        CloseHoles(list);
        // Slots have moved: with a stale listedAt_, OnDisable would not find itself and would
        // leave its pointer in the list.
        for (size_t i = 0; i < list.renderers.size(); ++i) list.renderers[i]->listedAt_ = i;
    }
    return list.renderers;
}

void MeshRenderer::OnEnable() {
    SceneRenderList& list = SceneRenderList::Get();
    if (listedAt_ < list.renderers.size() && list.renderers[listedAt_] == this) return;
    // Packs once half the slots are holes (5 of 10, not 4), before the new slot number is taken.
    if (list.rendererHoles && list.rendererHoles * 2 >= list.renderers.size()) All();
    listedAt_ = list.renderers.size();
    list.renderers.push_back(this);
}

void MeshRenderer::OnDisable() {
    SceneRenderList& list = SceneRenderList::Get();
    if (listedAt_ < list.renderers.size() && list.renderers[listedAt_] == this) {
        list.renderers[listedAt_] = nullptr;
        ++list.rendererHoles;
    }
    listedAt_ = kNotListed;
}

}  // namespace corvane::platform
