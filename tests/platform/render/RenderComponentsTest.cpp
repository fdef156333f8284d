// Scene drawing components, headless: shared and own materials, the procedural shapes, the render
// list following activation, and the camera's projection of world points to the screen.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

using namespace corvane::platform;

namespace {

// Checks scene components by their data, with no drawing: materials and meshes are read back, and
// the renderer list and the camera's projection are queried directly. The engine is stepped in
// just one test, to let a destroyed object go; the other changes show as soon as the call returns.
// A new engine per test keeps one test's renderers, cameras and lights out of the static lookups
// the next one uses.
class RenderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    Engine engine{5};
};

TEST_F(RenderComponentsTest, AMaterialIsSharedUntilOneRendererAsksForItsOwn) {
    auto shared = Material::Create(ShaderKind::Lit, Color::red());
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_FLOAT_EQ(a->sharedMaterial()->GetFloat(Material::kAlbedoIntensity), 1.0f);

    // The first material() call gives the renderer its own copy and later calls return that same
    // copy, so the change stays with a.
    a->material()->SetFloat(Material::kAlbedoIntensity, 3.0f);  // a's hit flash
    EXPECT_FLOAT_EQ(a->material()->GetFloat(Material::kAlbedoIntensity), 3.0f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat(Material::kAlbedoIntensity), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(Material::kAlbedoIntensity), 1.0f);
    EXPECT_EQ(a->material(), a->material());  // copied once, then kept
    EXPECT_EQ(a->material()->color(), Color::red());
    EXPECT_NE(a->material()->id(), shared->id());
}

TEST_F(RenderComponentsTest, ShapesHaveTheirSizeAndOutwardFrontFaces) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        Vector3 min, max;
    };
    // The box and quad take full sizes, so 2 becomes -1 to 1. The capsule's 1.2 is its height with
    // both caps included: 0.6 each way, not 0.6 plus the radius.
    const Case cases[] = {
        {Mesh::Box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}},
        {Mesh::Sphere(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Mesh::Capsule(0.3f, 1.2f), {-0.3f, -0.6f, -0.3f}, {0.3f, 0.6f, 0.3f}},
        {Mesh::Cylinder(0.5f, 2.0f), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Mesh::Ring(1, 2), {-2, 0, -2}, {2, 0, 2}},
        {Mesh::Quad({2, 1}), {-1, -0.5f, 0}, {1, 0.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh->name());
        ASSERT_GT(c.mesh->triangleCount(), 0u);
        EXPECT_NEAR(c.mesh->boundsMin().x, c.min.x, 1e-4f);
        EXPECT_NEAR(c.mesh->boundsMin().y, c.min.y, 1e-4f);
        EXPECT_NEAR(c.mesh->boundsMax().z, c.max.z, 1e-4f);
        EXPECT_NEAR(c.mesh->boundsMax().y, c.max.y, 1e-4f);
        // Every triangle's winding agrees with its vertex normals.
        const auto& v = c.mesh->vertices();
        const auto& ix = c.mesh->indices();
        for (size_t t = 0; t < ix.size(); t += 3) {
            // The cross product of two edges points to the side given by the vertex order;
            // swapping two indices would flip it.
            Vector3 n = Vector3::Cross(v[ix[t + 1]].position - v[ix[t]].position, v[ix[t + 2]].position - v[ix[t]].position);
            if (n.sqrMagnitude() < 1e-12f) continue;  // degenerate at a pole
            // The normals are summed because on a curved surface no single one need match the flat
            // triangle's direction.
            EXPECT_GT(Vector3::Dot(n, v[ix[t]].normal + v[ix[t + 1]].normal + v[ix[t + 2]].normal), 0) << "triangle " << t / 3;
        }
    }
}

TEST_F(RenderComponentsTest, ABuilderPlacesAndTintsItsParts) {
    MeshBuilder b;
    // The unit box is centred on its origin, so lifting it by 0.5 stands it on y 0; the sphere
    // added next reaches 1.25 + 0.25 = 1.5.
    b.Add(*Mesh::Box({1, 1, 1}), Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), Vector3::one()), Color::blue());
    b.Add(*Mesh::Sphere(0.25f), Matrix4x4::TRS({0, 1.25f, 0}, Quaternion::identity(), Vector3::one()), Color::red());
    auto m = b.Build("doll");
    EXPECT_NEAR(m->boundsMin().y, 0.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMax().y, 1.5f, 1e-4f);
    // Parts keep the order in which they were added: the first vertex is the box's, the last the
    // sphere's.
    EXPECT_EQ(m->vertices().front().color, Color::blue());
    EXPECT_EQ(m->vertices().back().color, Color::red());
}

TEST_F(RenderComponentsTest, TheRenderListFollowsActivationAndDestruction) {
    GameObject* go = GameObject::Create("monster");
    go->AddComponent<MeshRenderer>()->SetMesh(Mesh::Box());
    EXPECT_EQ(MeshRenderer::All().size(), 1u);
    go->SetActive(false);
    EXPECT_TRUE(MeshRenderer::All().empty());
    go->SetActive(true);
    EXPECT_EQ(MeshRenderer::All().size(), 1u);
    GameObject::Destroy(go);
    // Destroy waits for the end of a frame, unlike SetActive above, so the list is checked after a
    // step.
    engine.Step(1);
    EXPECT_TRUE(MeshRenderer::All().empty());
}

TEST_F(RenderComponentsTest, TheCameraProjectsWhatItLooksAtToTheScreenCentre) {
    GameObject* rig = GameObject::Create("camera");
    auto* cam = rig->AddComponent<Camera>();
    rig->transform()->SetPosition({0, 3, -4});
    // LookRotation wants a direction, target minus eye: (0, -3, 14).
    rig->transform()->SetRotation(Quaternion::LookRotation(Vector3{0, 0, 10} - Vector3{0, 3, -4}));
    EXPECT_EQ(Camera::main(), cam);

    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10}, 540, 960);
    EXPECT_NEAR(centre.x, 270, 0.5f);
    EXPECT_NEAR(centre.y, 480, 0.5f);
    EXPECT_GT(centre.z, 0);
    // Right of the track is right on screen; above is up; behind the camera reads negative.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}, 540, 960).x, 270);
    EXPECT_GT(cam->WorldToScreenPoint({0, 2, 10}, 540, 960).y, 480);
    // The offset from the camera is (0, 0, -6); its dot product with the view direction (0, -3,
    // 14) is -84, so the point is behind.
    EXPECT_LT(cam->WorldToScreenPoint({0, 3, -10}, 540, 960).z, 0);

    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>();
    // A quarter turn about x tips the forward axis straight down, which makes the light's y -1.
    sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    EXPECT_NEAR(Light::main()->direction().y, -1.0f, 1e-4f);
}

}  // namespace
