// The scene pass: every enabled mesh renderer seen from a camera, depth-tested, in batches of one
// mesh, shader kind and texture (each instance brings its matrix, its material's colour and
// "_AlbedoIntensity") drawn instanced, so a material copied for one monster's flash does not split
// its batch. Opaque batches first, then additive glow without depth writes. Closed meshes (every
// edge shared by two faces wound alike: boxes, spheres, capsules and what is built of them) show
// their outer faces only; open ones (quads, rings) show both sides. Unlit kinds use a program without
// normals, which keeps software GL's per-vertex work down. Renderers whose bounds lie outside the
// view are skipped. Meshes are uploaded once.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Material.h"
#include "platform/sdl/GlProgram.h"

namespace corvane::platform {
class Camera;
class Mesh;
class Texture;
}  // namespace corvane::platform

namespace corvane::platform::sdl {

class GlTextureCache;

class SceneRenderer {
public:
    explicit SceneRenderer(GlTextureCache& textures);
    ~SceneRenderer();
    bool Init();

    // Clears to the camera's colour and draws the scene; returns the camera's view-projection.
    Matrix4x4 Draw(const Camera& camera, int width, int height);
    int drawCalls() const { return drawCalls_; }
    int instances() const { return instances_; }  // drawn in the last frame
    int culled() const { return culled_; }        // outside the view in the last frame, not drawn
    int batches() const { return int(order_.size()); }
    size_t meshUploads() const { return meshUploads_; }
    void ResetCounters() { drawCalls_ = 0; }
    // Frees the uploads of meshes nobody holds any more.
    void Sweep();

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;
        bool closed = false;
        std::weak_ptr<Mesh> owner;
    };
    struct Instance {
        float mvp[16];
        float normal[12];  // the model's 3 x 3 columns, each padded to 4
        float color[4];
        float params[4];  // x: albedo intensity
    };
    struct BatchKey {
        uint64_t mesh;
        const Texture* texture;
        ShaderKind kind;
        bool operator==(const BatchKey&) const = default;
    };
    struct KeyHash {
        size_t operator()(const BatchKey& k) const {
            return std::hash<uint64_t>()(k.mesh) ^ (std::hash<const void*>()(k.texture) << 1) ^ (size_t(k.kind) << 7);
        }
    };
    struct Batch {
        BatchKey key;
        const GpuMesh* mesh = nullptr;
        std::shared_ptr<Texture> texture;
        std::vector<Instance> instances;
        size_t offset = 0;
    };
    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);

public:
    // True when every edge between distinct points is met by exactly as many faces running it the
    // other way: a closed, consistently wound surface whose inside is never seen.
    static bool IsClosed(const Mesh& mesh);

    GlTextureCache& textures_;
    struct Variant {
        GlProgram program;
        GLint uTex = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1;
    };
    Variant programs_[2];  // unlit, lit
    GLuint instanceVbo_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<BatchKey, size_t, KeyHash> batchIndex_;
    std::vector<Batch> batches_;
    std::vector<size_t> order_;
    std::vector<Instance> staging_;
    int drawCalls_ = 0;
    int instances_ = 0;
    int culled_ = 0;
    size_t meshUploads_ = 0;
};

}  // namespace corvane::platform::sdl
