// The scene pass: every enabled mesh renderer seen from a camera, depth-tested, in batches of one
// mesh, shader kind and texture (each instance brings its matrix, its material's colour and
// "_AlbedoIntensity") drawn instanced, so a material copied for one monster's flash does not split
// its batch. Opaque batches first, then additive glow without depth writes. Closed meshes (every
// edge shared by two faces wound alike: boxes, spheres, capsules and what is built of them) show
// their outer faces only; open ones (quads, rings) show both sides. Unlit kinds use a program without
// normals, which keeps software GL's per-vertex work down. Renderers whose bounds lie outside the
// view are skipped. Meshes are uploaded once.
#pragma once
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Material.h"
#include "platform/gl/GlProgram.h"

namespace corvane::platform {
class Camera;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace corvane::platform

namespace corvane::platform::gl {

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
    // The six planes of the view volume: a renderer whose bounding sphere lies wholly outside one
    // is not drawn.
    struct ViewVolume {
        explicit ViewVolume(const Matrix4x4& viewProjection);
        bool Outside(const Mesh& mesh, const Matrix4x4& world) const;
        float planes[6][4];
        float length[6];
    };
    // What the pass has set so far, so a batch changes only what differs from the one before.
    struct PassState {
        int program = -1;
        bool culling = false;
        bool additive = false;
    };
    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);

    // The steps of a frame, in order.
    Matrix4x4 ClearView(const Camera& camera, int width, int height);
    void Gather(const Matrix4x4& viewProjection);  // cull, then one batch per mesh, texture and kind
    void AddInstance(const Material* material, const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model,
                     const Matrix4x4& viewProjection);
    void SortBatches();
    bool UploadInstances();  // false when nothing is to be drawn
    void SetLighting();
    void BeginPass();
    void DrawBatch(const Batch& b);
    void EndPass();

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
    PassState pass_;
    int drawCalls_ = 0;
    int instances_ = 0;
    int culled_ = 0;
    size_t meshUploads_ = 0;
};

}  // namespace corvane::platform::gl
