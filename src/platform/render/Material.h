// How a mesh is shaded: a shader kind, a main texture, a colour and named float and colour
// properties (the lit shader reads "_AlbedoIntensity", a brightness factor, 1 by default).
//
// A material is shared by every renderer given it; MeshRenderer::material() makes the renderer's own
// copy on first use, so changing one monster's flash leaves the others alone.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/Math.h"

namespace corvane::platform {

class Texture;

enum class ShaderKind : uint8_t {
    Unlit,     // texture x colour, no light
    Lit,       // texture x colour x "_AlbedoIntensity", lit by the scene's directional light
    Additive,  // glow for effects: added to what is behind, no depth write
};

class Material {
public:
    static constexpr const char* kAlbedoIntensity = "_AlbedoIntensity";

    explicit Material(ShaderKind kind = ShaderKind::Lit, Color color = Color::white());
    static std::shared_ptr<Material> Create(ShaderKind kind, Color color = Color::white());

    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind k) { shader_ = k; Touch(); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; Touch(); }
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); Touch(); }

    // Named properties; a missing float reads as its default (1 for "_AlbedoIntensity", else 0), a
    // missing colour as white.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color c);

    // Bumped by every change: the backend batches renderers whose material and revision agree.
    uint64_t revision() const { return revision_; }
    uint64_t id() const { return id_; }

    std::shared_ptr<Material> Clone() const;

private:
    void Touch() { ++revision_; }
    ShaderKind shader_;
    Color color_;
    std::shared_ptr<Texture> mainTexture_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    uint64_t revision_ = 0;
    uint64_t id_;
};

}  // namespace corvane::platform
