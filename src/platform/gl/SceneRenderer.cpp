/*
 * Draws the visible meshes with one instanced call per batch of equal mesh, texture and shader
 * kind. Draw clears the view, then Gather drops what lies outside it and sorts the rest into
 * batches through AddInstance, which uploads a mesh when it is first needed. The batches are
 * ordered, their instances packed into one shared buffer, and each batch is drawn from its own
 * offset there. Batches and uploads are kept between frames, and Sweep, run between frames, frees
 * the meshes that are gone.
 */
#include "platform/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstring>
#include <string>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Afterimages.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderList.h"
#include "platform/gl/GlTextureCache.h"

namespace corvane::platform::gl {

namespace {
// One source, two programs: lit, and unlit (no normal, so less per-vertex work for software GL).
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 9) in vec4 aParams;
#if LIT
layout(location = 1) in vec3 aNormal;
out vec3 vNormal;
out float vAlbedo;
#endif
layout(location = 4) in mat4 aMVP;  // projection x view x model, made per instance on the CPU
layout(location = 8) in vec4 aTint;
#if LIT
layout(location = 10) in vec3 aN0;   // the model's 3 x 3 part, for normals
layout(location = 11) in vec3 aN1;
layout(location = 12) in vec3 aN2;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = aMVP * vec4(aPos, 1.0);
    vColor = aColor * aTint;
#if LIT
    vNormal = mat3(aN0, aN1, aN2) * aNormal;
    vAlbedo = aParams.x;
#endif
    vUv = aUv;
}
)";
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
#if LIT
in vec3 vNormal;
in float vAlbedo;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
#endif
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
#if LIT
    float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
    c.rgb *= vAlbedo * (uAmbient + (1.0 - uAmbient) * d) * uLightColor;
#endif
    fragColor = c;
}
)";
}  // namespace

// Neighbouring triangles wound the same way run along their shared edge in opposite directions. So
// a mesh counts as closed when each directed edge occurs as often as its reverse; a single quad
// fails, because its border edges have no reverse. DrawBatch hides back faces only for closed
// meshes, as an open one would show holes from behind.
bool SceneRenderer::IsClosed(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& ix = mesh.indices();
    if (ix.empty()) return false;
    // Points are compared on a 1e-4 grid, so seams of duplicated vertices (flat faces, texture
    // seams) still join.
    using Point = std::array<int32_t, 3>;
    // 0.5 and 0.50001 both round to 5000 and count as one point.
    auto at = [&](uint32_t i) {
        const Vector3 p = v[i].position;
        return Point{int32_t(std::lround(p.x * 1e4f)), int32_t(std::lround(p.y * 1e4f)), int32_t(std::lround(p.z * 1e4f))};
    };
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
        const Point a = at(ix[t]), b = at(ix[t + 1]), c = at(ix[t + 2]);
        if (a == b || b == c || c == a) continue;  // degenerate (a pole of a sphere)
        ++edges[{a, b}];
        ++edges[{b, c}];
        ++edges[{c, a}];
    }
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != n) return false;
    }
    // With only degenerate triangles no edge was counted, and the mesh is treated as open.
    return !edges.empty();
}

SceneRenderer::SceneRenderer(GlTextureCache& textures) : textures_(textures) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool SceneRenderer::Init() {
    for (int v = 0; v < 2; ++v) {
        // The define lands between the version line that Build adds and the shared source. Slot 0
        // is the unlit program and slot 1 the lit one, which is how DrawBatch picks them.
        const std::string defs = std::string("#define LIT ") + (v ? "1" : "0") + "\n";
        Variant& p = programs_[v];
        if (!p.program.Build("scene", defs + kVertex, defs + kFragment)) return false;
        p.uTex = p.program.Uniform("uTex");
        // The unlit program has no light uniforms, so these lookups give -1 there, which
        // SetLighting tests for.
        p.uLightDir = p.program.Uniform("uLightDir");
        p.uLightColor = p.program.Uniform("uLightColor");
        p.uAmbient = p.program.Uniform("uAmbient");
    }
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// A mesh id found in meshes_ is returned as it stands, so new vertices under an old id are not
// sent again. Init must have run, since the instance buffer is bound here.
const SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes_.find(mesh->id());
    if (it != meshes_.end()) return &it->second;
    GpuMesh g;
    g.owner = mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    // Bound before the buffers, because the vertex array records the attribute pointers and the
    // index buffer set while it is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Position 3, normal 3, uv 2 and colour 4 make the 12 floats.
    static_assert(sizeof(MeshVertex) == 12 * sizeof(float), "MeshVertex is uploaded as it lies in memory");
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices().size() * sizeof(MeshVertex)), mesh->vertices().data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // 16-bit indices where they fit: less for the GL to fetch per vertex.
    if (mesh->vertices().size() <= 65536) {
        // 65536 vertices still fit, as their highest index is 65535.
        std::vector<uint16_t> shortIndices(mesh->indices().begin(), mesh->indices().end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shortIndices.size() * sizeof(uint16_t)), shortIndices.data(),
                     GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices().size() * sizeof(uint32_t)),
                     mesh->indices().data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    // The per-instance attributes come from the shared instance buffer, pointed at per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Locations 4 to 7 hold the matrix columns, 8 the tint, 9 the parameters and 10 to 12 the
    // normal columns. Divisor 1 moves them on once per instance instead of once per vertex.
    for (GLuint i = 4; i <= 12; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    g.indexCount = GLsizei(mesh->indices().size());
    g.closed = IsClosed(*mesh);
    ++meshUploads_;
    return &meshes_.emplace(mesh->id(), g).first->second;
}

// The steps depend on their order: instance offsets follow the sorted batches, and drawing needs
// the uploaded buffer. With nothing visible the pass is skipped, but the view is still cleared and
// its matrix returned for the world-space canvases.
Matrix4x4 SceneRenderer::Draw(const Camera& camera, int width, int height) {
    const Matrix4x4 vp = ClearView(camera, width, height);
    Gather(vp);
    SortBatches();
    if (UploadInstances()) {
        SetLighting();
        BeginPass();
        for (size_t i : order_) DrawBatch(batches_[i]);
        EndPass();
    }
    // Batches keep a texture alive only while drawn.
    for (size_t i : order_) batches_[i].texture.reset();
    return vp;
}

Matrix4x4 SceneRenderer::ClearView(const Camera& camera, int width, int height) {
    const Color cc = camera.clearColor;
    glViewport(0, 0, width, height);
    // The depth clear below only works with depth writes on.
    glDepthMask(GL_TRUE);
    glClearColor(cc.r, cc.g, cc.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A height of 0 falls back to a square aspect instead of dividing by zero.
    return camera.ProjectionMatrix(height > 0 ? float(width) / float(height) : 1.0f) * camera.ViewMatrix();
}

SceneRenderer::ViewVolume::ViewVolume(const Matrix4x4& vp) {
    // Rows of vp combined, each plane as (normal, d) with the inside positive and the normal's length
    // folded into d's comparison below.
    const float* m = vp.m;
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            float* p = planes[i * 2 + sign];
            const float k = sign ? -1.0f : 1.0f;
            // A point is in view when -w <= x <= w, and likewise for y and z, so each plane is the
            // w row plus or minus one axis row. Matrices are stored by column, so m[c * 4 + 3] is
            // the w row; for i = 0 the two planes are w + x >= 0 and w - x >= 0.
            for (int c = 0; c < 4; ++c) p[c] = m[c * 4 + 3] + k * m[c * 4 + i];
            length[i * 2 + sign] = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        }
}

// Tests a sphere around the mesh's box, scaled by the longest model axis. A 2 x 2 x 2 box has
// radius 1.73, and with scales 1, 3, 1 it becomes 5.2. The sphere is larger than the box, so a
// mesh just out of view may still be drawn.
bool SceneRenderer::ViewVolume::Outside(const Mesh& mesh, const Matrix4x4& world) const {
    const Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    const Vector3 c = world.MultiplyPoint((lo + hi) * 0.5f);
    const float sx = Vector3{world.m[0], world.m[1], world.m[2]}.magnitude();
    const float sy = Vector3{world.m[4], world.m[5], world.m[6]}.magnitude();
    const float sz = Vector3{world.m[8], world.m[9], world.m[10]}.magnitude();
    const float radius = ((hi - lo) * 0.5f).magnitude() * std::max({sx, sy, sz});
    for (int i = 0; i < 6; ++i) {
        const float* p = planes[i];
        // The planes are not normalised, so the radius is multiplied by the normal's length to
        // compare like with like.
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius * length[i]) return true;
    }
    return false;
}

void SceneRenderer::Gather(const Matrix4x4& vp) {
    // Storage is kept from frame to frame.
    for (Batch& b : batches_) b.instances.clear();
    // Together with the emptied instance lists this starts a new frame: AddInstance takes an empty
    // list as a sign that the batch is not yet in order_.
    order_.clear();
    instances_ = 0;
    culled_ = 0;
    const ViewVolume view(vp);
    for (MeshRenderer* r : MeshRenderer::All()) {
        const std::shared_ptr<Mesh>& mesh = r->mesh();
        // Renderers with nothing to draw or switched off are passed over without counting as
        // culled.
        if (!mesh || mesh->indices().empty() || !r->gameObject()->activeInHierarchy()) continue;
        const Matrix4x4& model = r->transform()->LocalToWorld();
        if (view.Outside(*mesh, model)) {
            ++culled_;
            continue;
        }
        AddInstance(r->sharedMaterial().get(), mesh, model, vp);
    }
    for (const Afterimages* trail : SceneRenderList::Get().trails) {
        const std::shared_ptr<Mesh>& mesh = trail->mesh();
        if (!mesh || mesh->indices().empty()) continue;
        // Each shown copy is tested and counted on its own, and shares a batch with ordinary
        // renderers when the key matches.
        trail->ForEachShown([&](const Matrix4x4& world, const Material* material) {
            if (view.Outside(*mesh, world)) ++culled_;
            else AddInstance(material, mesh, world, vp);
        });
    }
}

// Colour and albedo travel with the instance and are not part of the key, so 50 crates with one
// mesh, texture and shader kind but five colours still make one draw call.
void SceneRenderer::AddInstance(const Material* material, const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model,
                                const Matrix4x4& vp) {
    static const std::shared_ptr<Material> kDefault = Material::Create(ShaderKind::Lit);
    const Material& mat = material ? *material : *kDefault;
    const BatchKey key{mesh->id(), mat.mainTexture().get(), mat.shader()};
    // The index stored is the size before the push below, which is the place the new batch will
    // take.
    auto [it, fresh] = batchIndex_.try_emplace(key, batches_.size());
    if (fresh) {
        batches_.push_back({});
        batches_.back().key = key;
    }
    Batch& b = batches_[it->second];
    // First instance of this frame. The mesh pointer is looked up afresh because Sweep may have
    // erased the old upload since, and the texture because Draw let go of it.
    if (b.instances.empty()) {
        b.mesh = Upload(mesh);
        b.texture = mat.mainTexture();
        order_.push_back(it->second);
    }
    Instance inst;
    const Matrix4x4 mvp = vp * model;
    std::memcpy(inst.mvp, mvp.m, sizeof inst.mvp);
    // Three columns padded to four floats each; DrawBatch steps over the padding.
    for (int c = 0; c < 3; ++c) {
        inst.normal[c * 4 + 0] = model.m[c * 4 + 0];
        inst.normal[c * 4 + 1] = model.m[c * 4 + 1];
        inst.normal[c * 4 + 2] = model.m[c * 4 + 2];
        inst.normal[c * 4 + 3] = 0;
    }
    const Color c = mat.color();
    inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
    inst.params[0] = mat.GetFloat(Material::kAlbedoIntensity);
    inst.params[1] = inst.params[2] = inst.params[3] = 0;
    b.instances.push_back(inst);
    ++instances_;
}

void SceneRenderer::SortBatches() {
    // Opaque kinds first, additive glow last; otherwise in the order first met.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        return (batches_[a].key.kind == ShaderKind::Additive) < (batches_[b].key.kind == ShaderKind::Additive);
    });
}

bool SceneRenderer::UploadInstances() {
    staging_.clear();
    for (size_t i : order_) {
        Batch& b = batches_[i];
        // Counted in instances: batches of 2, 3 and 1 start at 0, 2 and 5.
        b.offset = staging_.size();
        staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
    }
    if (staging_.empty()) return false;
    // This buffer must stay bound until the last DrawBatch, because glVertexAttribPointer there
    // takes whichever array buffer is bound at the time.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(Instance)), staging_.data(), GL_STREAM_DRAW);
    return true;
}

void SceneRenderer::SetLighting() {
    // Used when the scene has no main light.
    Vector3 dir{0.3f, -1.0f, 0.45f};
    Color lc = Color::white();
    float ambient = 0.35f;
    if (Light* l = Light::main()) {
        dir = l->direction();
        lc = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        ambient = l->ambient;
    }
    dir = dir.normalized();
    // Uniforms belong to a program, so each program has to be in use while its own are set.
    for (Variant& p : programs_) {
        p.program.Use();
        glUniform1i(p.uTex, 0);
        if (p.uLightDir >= 0) {
            glUniform3f(p.uLightDir, dir.x, dir.y, dir.z);
            glUniform3f(p.uLightColor, lc.r, lc.g, lc.b);
            glUniform1f(p.uAmbient, ambient);
        }
    }
}

void SceneRenderer::BeginPass() {
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Closed meshes show their outer faces only. The world is left-handed and the view flips z, so a
    // face whose (b-a) x (c-a) points at the camera comes out clockwise on the screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    // DrawBatch compares against pass_ to skip needless state changes, so it is reset along with
    // the GL state above.
    pass_ = PassState{};
}

void SceneRenderer::DrawBatch(const Batch& b) {
    if (b.key.kind == ShaderKind::Additive && !pass_.additive) {
        pass_.additive = true;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // Glow is still hidden by nearer solid faces but writes no depth, so overlapping glows add
        // up whatever their order.
        glDepthMask(GL_FALSE);
    }
    const int variant = b.key.kind == ShaderKind::Lit ? 1 : 0;
    if (variant != pass_.program) {
        programs_[size_t(variant)].program.Use();
        pass_.program = variant;
    }
    if (b.mesh->closed != pass_.culling) {
        pass_.culling = b.mesh->closed;
        if (pass_.culling) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }
    // Get gives the white texture for a batch without one, leaving the plain vertex colour and
    // tint.
    glBindTexture(GL_TEXTURE_2D, textures_.Get(b.texture));
    glBindVertexArray(b.mesh->vao);
    const GLsizei stride = sizeof(Instance);
    // GL ES 3.0 has no call to start at a given instance, so the pointers are moved to the batch's
    // first byte instead.
    const size_t base = b.offset * sizeof(Instance);
    // A mat4 attribute takes four locations, one per column, 16 bytes apart.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, params)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(10 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, b.mesh->indexType, nullptr, GLsizei(b.instances.size()));
    ++drawCalls_;
}

// Undoes what would leak into later drawing: culling could hide widgets, and depth writes left off
// would spoil the next depth clear.
void SceneRenderer::EndPass() {
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneRenderer::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The owner is weak, so the upload does not keep the mesh alive; its GL objects go once
        // the last holder lets go.
        if (it->second.owner.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Batches of meshes and textures that are gone would only grow the index.
    if (batches_.size() > 512) {
        // Both go together, because the index holds positions in batches_. Live batches are built
        // again by the next Gather, which empties order_ before anything uses its old positions.
        batches_.clear();
        batchIndex_.clear();
    }
}

}  // namespace corvane::platform::gl
