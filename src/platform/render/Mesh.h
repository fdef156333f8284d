// Triangle meshes for the scene: positions, normals, texture coordinates and per-vertex colours,
// with the procedural shapes the game's models are built from.
//
//   auto box = Mesh::Box({1, 2, 1});                 // centred on the origin
//   auto pill = Mesh::Capsule(0.3f, 1.2f);            // along y, total height 1.2
//   MeshBuilder b;                                    // a composite model: one mesh, one draw
//   b.Add(*Mesh::Sphere(0.4f), Matrix4x4::TRS({0, 1.4f, 0}, Quaternion::identity(), Vector3::one()), skin);
//   b.Add(*box, Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), Vector3::one()), shirt);
//   std::shared_ptr<Mesh> body = b.Build("player");
//
// Meshes are immutable once built and shared by every renderer that shows them; the window backend
// uploads each one once, keyed by its id.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace corvane::platform {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color = Color::white();  // multiplied with the material's colour
};

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }  // unique per mesh in the process
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }  // triangles; (b-a) x (c-a) points out of the front face
    size_t triangleCount() const { return indices_.size() / 3; }
    // Axis-aligned bounds of the vertices (both zero for an empty mesh).
    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }

    // Procedural shapes, centred on the origin. Segment counts are clamped to sane minimums.
    static std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1});  // in the x-y plane, facing -z
    static std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // Along y, its point up (a horn, a spike, a hat).
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A flat ring in the x-z plane, facing +y (a magic circle on the ground).
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments = 32);

private:
    std::string name_;
    uint64_t id_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    Vector3 min_{}, max_{};
};

// Joins several meshes, each placed by a matrix and tinted by a colour, into one mesh.
class MeshBuilder {
public:
    MeshBuilder& Add(const Mesh& part, const Matrix4x4& place, const Color& tint = Color::white());
    size_t vertexCount() const { return vertices_.size(); }
    std::shared_ptr<Mesh> Build(std::string name) const;

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace corvane::platform
