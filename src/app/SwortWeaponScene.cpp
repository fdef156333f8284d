/*
 * Registers and builds a small demo scene in which a weapon fires along +z at a post. Registration
 * only stores a factory, and the build runs when the scene is loaded. The build places camera,
 * light, ground, post and turret first, then instantiates the shot model and gives it to the
 * weapon as its template. The weapon exists before the model is looked up, so a missing model
 * still yields a scene and a non-null weapon, only without a template set here.
 */
#include "app/SwortWeaponScene.h"

#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/SwortWeapon.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace corvane {

using namespace platform;

namespace {

// The scene's settings for the weapon and its shot.
constexpr float kSpanTime = 0.5f;
// Read as seconds and units per second, these give a reach of 1.5 * 6 = 9, past the target at z =
// 6.
constexpr float kShotSeconds = 1.5f;
constexpr float kShotSpeed = 6.0f;
constexpr float kShotDamage = 10.0f;
constexpr float kTargetZ = 6.0f;

// Adds no collider, so a shape that must be hit needs one added by the caller, as the post does.
GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, Color colour, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(Material::Create(ShaderKind::Lit, colour));
    return go;
}

}  // namespace

void RegisterSwortWeaponScene(AssetCatalogue& catalogue) {
    catalogue.RegisterScene("SwortWeaponScene", [] { BuildSwortWeaponScene(); });
}

SwortWeapon* BuildSwortWeaponScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 3, -4});
    cam->transform()->LookAt({0, 0.5f, 3});
    GameObject::Create("Light")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, -30, 0));

    // The box is 0.1 thick and centred at y = -0.05, so its top lies at y = 0, where the post and
    // the turret stand.
    Shape("Ground", Mesh::Box({3, 0.1f, 12}), {0.3f, 0.35f, 0.3f}, {0, -0.05f, 3});
    // The target post stops the shots that reach it (a shot ends on touching anything).
    GameObject* post = Shape("Target", Mesh::Cylinder(0.4f, 2), {0.7f, 0.2f, 0.2f}, {0, 1, kTargetZ});
    // Matches the cylinder: 0.8 is twice its radius of 0.4, and 2 is its height.
    post->AddComponent<BoxCollider>(Vector3{0.8f, 2, 0.8f});

    GameObject* turret = Shape("SwortWeapon", Mesh::Box({0.5f, 0.5f, 0.5f}), {0.4f, 0.4f, 0.5f}, {0, 0.25f, 0});
    auto* weapon = turret->AddComponent<SwortWeapon>();
    weapon->spanTime = kSpanTime;
    weapon->bulletParent = GameObject::Create("Shots")->transform();

    // The template is an instance of the registered model, kept inactive so it never flies itself.
    auto model = AssetCatalogue::Get().LoadNow<ModelAsset>("SwortBullet");
    if (!model) {
        Debug::LogError("SwortWeaponScene: the model \"SwortBullet\" is not registered");
        return weapon;
    }
    GameObject* shot = model->Instantiate();
    if (!shot) return weapon;
    shot->SetName("SwortBulletTemplate");
    shot->SetActive(false);
    // Changes this instance only, before the weapon receives it; a model without the component
    // keeps its own settings.
    if (auto* settings = shot->GetComponent<SwortBullet>()) {
        settings->durationTime = kShotSeconds;
        settings->speed = kShotSpeed;
        settings->damage = kShotDamage;
    }
    weapon->bullet = shot;
    return weapon;
}

}  // namespace corvane
