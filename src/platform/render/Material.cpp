/*
 * Stores shading properties under a unique id and a revision that the setters raise, so that a
 * pair of the two identifies one state of one material.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace corvane::platform {

namespace {
std::atomic<uint64_t> nextMaterialId{1};
}

Material::Material(ShaderKind kind, Color color) : shader_(kind), color_(color), id_(nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(ShaderKind kind, Color color) {
    return std::make_shared<Material>(kind, color);
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    if (it != floats_.end()) return it->second;
    return name == kAlbedoIntensity ? 1.0f : 0.0f;
}

void Material::SetFloat(const std::string& name, float v) {
    floats_[name] = v;
    Touch();
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : Color::white();
}

void Material::SetColor(const std::string& name, Color c) {
    colors_[name] = c;
    Touch();
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The copy takes over the source's id and revision, so without a new id the two would look
    // like the same material to the backend even after their values differ. The texture stays
    // shared.
    m->id_ = nextMaterialId++;
    m->revision_ = 0;
    return m;
}

}  // namespace corvane::platform
