/*
 * Builds triangle meshes from code: the box from separate quads, round shapes by turning a profile
 * about the y axis. The shape functions fill local vertex and index lists and hand them to the
 * Mesh constructor, which gives an id, measures the bounds and repairs the indices. MeshBuilder
 * gathers placed copies of finished meshes and ends in the same constructor. The winding decides
 * which side is the front, so a changed index order must still agree with the normals.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

namespace corvane::platform {

namespace {
std::atomic<uint64_t> nextMeshId{1};

void Face(std::vector<MeshVertex>& v, std::vector<uint32_t>& idx, Vector3 c, Vector3 u, Vector3 w, Vector3 n) {
    // A quad centred at c spanning ±u and ±w, facing n (wound counter-clockwise seen from n).
    const uint32_t base = uint32_t(v.size());
    v.push_back({c - u - w, n, {0, 0}});
    v.push_back({c + u - w, n, {1, 0}});
    v.push_back({c + u + w, n, {1, 1}});
    v.push_back({c - u + w, n, {0, 1}});
    Vector3 cross = Vector3::Cross(u, w);
    // The sign tells which order faces n. In Quad, u is +x, w is +y and n is -z, so the product is
    // negative and the second order is used.
    if (Vector3::Dot(cross, n) >= 0)
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// A surface of revolution about y: profile points (radius, height, normal r, normal y).
std::shared_ptr<Mesh> Lathe(std::string name, const std::vector<std::array<float, 4>>& profile, int segments) {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    // One column more than segments: the last repeats the first position but has u = 1 instead of
    // 0, so a texture does not run backwards across the seam.
    const int cols = segments + 1;
    for (size_t r = 0; r < profile.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float ca = Mathf::Cos(a), sa = Mathf::Sin(a);
            const auto& p = profile[r];
            v.push_back({{p[0] * ca, p[1], p[0] * sa},
                         Vector3{p[2] * ca, p[3], p[2] * sa}.normalized(),
                         {float(s) / float(segments), float(r) / float(std::max<size_t>(1, profile.size() - 1))}});
        }
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = uint32_t(r * cols + s), b = a + 1, c = uint32_t((r + 1) * cols + s), d = c + 1;
            // The profile must run from bottom to top. At angle 0, a to c then points up and a to
            // b along +z, and their cross product is +x, outward; a profile listed from the top
            // down would turn the surface inside out.
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    }
    return std::make_shared<Mesh>(std::move(name), std::move(v), std::move(idx));
}
}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), id_(nextMeshId++), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (!vertices_.empty()) {
        // Start from a real vertex, not zero, or a mesh lying away from the origin would have the
        // origin in its bounds.
        min_ = max_ = vertices_[0].position;
        for (const auto& vx : vertices_) {
            min_ = {std::min(min_.x, vx.position.x), std::min(min_.y, vx.position.y), std::min(min_.z, vx.position.z)};
            max_ = {std::max(max_.x, vx.position.x), std::max(max_.y, vx.position.y), std::max(max_.z, vx.position.z)};
        }
    }
    // Drop a trailing partial triangle and any index past the vertices, so a backend never reads out of range.
    indices_.resize(indices_.size() / 3 * 3);
    // An index too high is pulled to the last vertex, not removed, which keeps the groups of three
    // aligned: with 4 vertices, 9 becomes 3.
    for (auto& i : indices_) i = std::min<uint32_t>(i, vertices_.empty() ? 0 : uint32_t(vertices_.size() - 1));
    if (vertices_.empty()) indices_.clear();
}

std::shared_ptr<Mesh> Mesh::Quad(Vector2 size) {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    Face(v, idx, {0, 0, 0}, {size.x / 2, 0, 0}, {0, size.y / 2, 0}, {0, 0, -1});
    return std::make_shared<Mesh>("Quad", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 s) {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    const Vector3 h = s / 2;
    // Each side has its own four vertices, 24 in all, because the three sides meeting at a corner
    // need different normals.
    Face(v, idx, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
    Face(v, idx, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
    Face(v, idx, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
    Face(v, idx, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
    Face(v, idx, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    Face(v, idx, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    return std::make_shared<Mesh>("Box", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<std::array<float, 4>> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * float(r) / float(rings) - kPi / 2;  // -90° .. 90°
        float c = Mathf::Cos(phi), s = Mathf::Sin(phi);
        profile.push_back({radius * c, radius * s, c, s});
    }
    auto m = Lathe("Sphere", profile, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // Half the length of the straight part. Radius 0.3 and height 1.2 give 0.3, so the ends lie at
    // ±0.6. When height is below twice the radius this is 0 and the shape is a full sphere, taller
    // than height.
    const float half = std::max(0.0f, height / 2 - radius);
    std::vector<std::array<float, 4>> profile;
    const int caps = std::max(2, segments / 4);
    for (int r = 0; r <= caps; ++r) {
        float phi = (kPi / 2) * float(r) / float(caps) - kPi / 2;
        profile.push_back({radius * Mathf::Cos(phi), -half + radius * Mathf::Sin(phi), Mathf::Cos(phi), Mathf::Sin(phi)});
    }
    // Starts again at full radius, now at +half, so the strip Lathe puts between the two halves is
    // the straight side.
    for (int r = 0; r <= caps; ++r) {
        float phi = (kPi / 2) * float(r) / float(caps);
        profile.push_back({radius * Mathf::Cos(phi), half + radius * Mathf::Sin(phi), Mathf::Cos(phi), Mathf::Sin(phi)});
    }
    return Lathe("Capsule", profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height / 2;
    // Side, then the two caps as fans.
    auto side = Lathe("side", {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    // The side goes first, so its indices hold unchanged. The caps add rim vertices of their own,
    // since their normals differ from the side's.
    std::vector<MeshVertex> v = side->vertices();
    std::vector<uint32_t> idx = side->indices();
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const Vector3 n{0, cap ? 1.0f : -1.0f, 0};
        const uint32_t centre = uint32_t(v.size());
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            v.push_back({{radius * Mathf::Cos(a), y, radius * Mathf::Sin(a)}, n, {0.5f + 0.5f * Mathf::Cos(a), 0.5f + 0.5f * Mathf::Sin(a)}});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
            // From the centre, a lies along +x and b is turned towards +z, and x cross z is -y, so
            // centre, a, b faces down; the top cap swaps them to face up.
            if (cap) idx.insert(idx.end(), {centre, b, a});
            else idx.insert(idx.end(), {centre, a, b});
        }
    }
    return std::make_shared<Mesh>("Cylinder", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height / 2;
    // The slanted side leans out by the slope: its normal is (height, radius) turned about y.
    auto side = Lathe("side", {{radius, -h, height, radius}, {0, h, height, radius}}, segments);
    // The tip is a whole row of vertices at one point, each with the slant normal of its own
    // direction, so the shading stays round up to the top.
    std::vector<MeshVertex> v = side->vertices();
    std::vector<uint32_t> idx = side->indices();
    const uint32_t centre = uint32_t(v.size());
    v.push_back({{0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        v.push_back({{radius * Mathf::Cos(a), -h, radius * Mathf::Sin(a)}, {0, -1, 0}, {0.5f + 0.5f * Mathf::Cos(a), 0.5f + 0.5f * Mathf::Sin(a)}});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
        idx.insert(idx.end(), {centre, a, b});
    }
    return std::make_shared<Mesh>("Cone", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        float c = Mathf::Cos(a), sn = Mathf::Sin(a);
        float u = float(s) / float(segments);
        v.push_back({{innerRadius * c, 0, innerRadius * sn}, {0, 1, 0}, {u, 0}});
        v.push_back({{outerRadius * c, 0, outerRadius * sn}, {0, 1, 0}, {u, 1}});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = uint32_t(2 * s), b = a + 1, c = a + 2, d = a + 3;
        // a and c are inner points, b and d outer. At angle 0, a to c runs along +z and a to b
        // along +x, and z cross x is +y, so the ring faces up while innerRadius is the smaller.
        idx.insert(idx.end(), {a, c, b, c, d, b});
    }
    return std::make_shared<Mesh>("Ring", std::move(v), std::move(idx));
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4x4& place, const Color& tint) {
    // Taken before any vertex is added: the part's indices count from 0 and must move past the
    // earlier parts. After a 24-vertex box, index 0 becomes 24.
    const uint32_t base = uint32_t(vertices_.size());
    for (MeshVertex vx : part.vertices()) {
        vx.position = place.MultiplyPoint(vx.position);
        Vector3 n = place.MultiplyVector(vx.normal);
        // A matrix that flattens the normal to zero length leaves it as it was, since there is no
        // direction to normalise.
        vx.normal = n.sqrMagnitude() > 0 ? n.normalized() : vx.normal;
        vx.color = {vx.color.r * tint.r, vx.color.g * tint.g, vx.color.b * tint.b, vx.color.a * tint.a};
        vertices_.push_back(vx);
    }
    for (uint32_t i : part.indices()) indices_.push_back(base + i);
    return *this;
}

// Copies the lists instead of moving them, so the builder can go on adding and build again; each
// result has its own id.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    return std::make_shared<Mesh>(std::move(name), vertices_, indices_);
}

}  // namespace corvane::platform
