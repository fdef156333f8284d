#include "app/WeaponModels.h"

#include "app/SwortWeaponScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameLayers.h"
#include "battle/weapons/BulletDamage.h"
#include "battle/weapons/Fire.h"
#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/Lightning.h"
#include "battle/weapons/Orb.h"
#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/Symbol.h"
#include "battle/weapons/WeaponStage.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace corvane::legacy {

using namespace platform;

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;

Matrix4x4 At(Vector3 pos, Quaternion rot = Quaternion::identity(), Vector3 scale = Vector3::one()) {
    return Matrix4x4::TRS(pos, rot, scale);
}

// A flat part seen from both sides (effects are drawn without culling on some backends, not all).
void AddBothSides(MeshBuilder& b, const Mesh& flat, const Matrix4x4& place, const Color& tint) {
    b.Add(flat, place, tint);
    b.Add(flat, place * At({}, Quaternion::AngleAxis(180, Vector3::right())), tint);
}

// A thin box from a to b in the x-y plane (a bolt segment).
void AddSegment(MeshBuilder& b, Vector3 from, Vector3 to, float width, const Color& tint) {
    const Vector3 d = to - from;
    const float length = d.magnitude();
    const float turn = -platform::Mathf::Atan2(d.x, d.y) * kRad2Deg;  // the box's y axis onto the segment
    b.Add(*Mesh::Box({width, length, width}), At((from + to) * 0.5f, Quaternion::AngleAxis(turn, Vector3::forward())),
          tint);
}

GameObject* Picture(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return go;
}

// A projectile's root: on the "Bullet" layer, with its trigger.
GameObject* ProjectileRoot(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(GameLayers::kBullet);
    return go;
}

// The art of every model, made once at registration and shared by all instances.
struct WeaponArt {
    MaterialPtr lit = Material::Create(ShaderKind::Lit);
    MaterialPtr unlit = Material::Create(ShaderKind::Unlit);
    MaterialPtr glow = Material::Create(ShaderKind::Additive);
    MaterialPtr shotCoreColour = Material::Create(ShaderKind::Unlit, {0.92f, 0.8f, 1.0f});
    MaterialPtr shotGlowColour = Material::Create(ShaderKind::Additive, {0.6f, 0.2f, 1.0f, 0.6f});
    MaterialPtr orbBodyColour = Material::Create(ShaderKind::Lit, {0.35f, 0.1f, 0.5f});

    MeshPtr sword, swordGlow, talisman, talismanHalo, bolt, flame, flameGlow, shotCore, shotGlow, orbBody, orbRing,
        straightShot;

    WeaponArt() {
        // Flying sword: a silver blade along +z (its flight), a gold guard, a dark grip; a cyan glow.
        {
            MeshBuilder b;
            const Color steel{0.82f, 0.9f, 1.0f}, gold{1.0f, 0.78f, 0.2f}, grip{0.35f, 0.2f, 0.12f};
            b.Add(*Mesh::Box({0.1f, 0.03f, 0.72f}), At({0, 0, 0.1f}), steel);
            b.Add(*Mesh::Box({0.07f, 0.03f, 0.07f}), At({0, 0, 0.46f}, Quaternion::AngleAxis(45, Vector3::up())), steel);
            b.Add(*Mesh::Box({0.3f, 0.05f, 0.06f}), At({0, 0, -0.28f}), gold);
            b.Add(*Mesh::Box({0.05f, 0.05f, 0.2f}), At({0, 0, -0.41f}), grip);
            b.Add(*Mesh::Sphere(0.04f, 8, 6), At({0, 0, -0.53f}), gold);
            sword = b.Build("FlyingSword");
            MeshBuilder g;
            g.Add(*Mesh::Box({0.2f, 0.06f, 1.0f}), At({0, 0, 0.02f}), {0.25f, 0.75f, 1.0f, 0.55f});
            swordGlow = g.Build("FlyingSwordGlow");
        }
        // Symbol: a yellow paper talisman standing upright, red strokes on the side the camera sees
        // (-z), inside a golden halo.
        {
            MeshBuilder b;
            const Color paper{1.0f, 0.86f, 0.3f}, ink{0.85f, 0.08f, 0.05f};
            b.Add(*Mesh::Box({0.3f, 0.45f, 0.015f}), At({}), paper);
            b.Add(*Mesh::Box({0.04f, 0.32f, 0.006f}), At({0, -0.02f, -0.01f}), ink);
            b.Add(*Mesh::Box({0.2f, 0.035f, 0.006f}), At({0, 0.13f, -0.01f}), ink);
            b.Add(*Mesh::Box({0.16f, 0.03f, 0.006f}), At({0, 0.02f, -0.01f}), ink);
            b.Add(*Mesh::Box({0.22f, 0.03f, 0.006f}), At({0, -0.1f, -0.01f}, Quaternion::AngleAxis(20, Vector3::forward())),
                  ink);
            talisman = b.Build("Symbol");
            MeshBuilder g;
            AddBothSides(g, *Mesh::Ring(0.26f, 0.34f, 24), At({}, Quaternion::AngleAxis(-90, Vector3::right())),
                         {1.0f, 0.75f, 0.2f, 0.7f});
            talismanHalo = g.Build("SymbolHalo");
        }
        // Lightning: a jagged white-blue bolt from the sky down to a ring where it strikes. The bolt
        // object stands at height 0.5, so the picture reaches from the ground (-0.5) to 3.1 up.
        {
            MeshBuilder b;
            const std::vector<Vector3> zig = {{0, 2.6f, 0},       {0.28f, 2.1f, 0}, {-0.16f, 1.65f, 0}, {0.22f, 1.15f, 0},
                                              {-0.2f, 0.62f, 0}, {0.12f, 0.1f, 0}, {0, -0.45f, 0}};
            for (size_t i = 0; i + 1 < zig.size(); ++i) {
                AddSegment(b, zig[i], zig[i + 1], 0.09f, {0.92f, 0.97f, 1.0f, 1.0f});
                AddSegment(b, zig[i], zig[i + 1], 0.26f, {0.35f, 0.55f, 1.0f, 0.45f});
            }
            AddSegment(b, {0.22f, 1.15f, 0}, {0.5f, 0.8f, 0}, 0.06f, {0.8f, 0.9f, 1.0f, 0.9f});  // a fork
            AddBothSides(b, *Mesh::Ring(0.2f, 0.6f, 24), At({0, -0.47f, 0}), {0.45f, 0.7f, 1.0f, 0.8f});
            bolt = b.Build("Lightning");
        }
        // Fire: a wall of flame tongues across the whole track. The fire is laid flat when it starts
        // (turned 90 degrees about x), which turns its own -z up and its own +y forward: the tongues are
        // drawn along -z so that they stand, rising from 0.6 below the fire's height to 0.7 above it.
        {
            MeshBuilder b, g;
            for (int i = 0; i < 5; ++i) {
                const float x = -0.88f + 0.44f * float(i);
                const float tall = i % 2 == 0 ? 1.3f : 1.05f;
                const float mid = 0.6f - tall / 2;  // the tongue's centre along -z
                b.Add(*Mesh::Sphere(0.5f, 10, 8), At({x, 0, -mid}, Quaternion::identity(), {0.42f, 0.34f, tall}),
                      {1.0f, 0.36f, 0.06f, 1.0f});
                b.Add(*Mesh::Sphere(0.5f, 10, 8), At({x, -0.03f, -(mid - 0.12f)}, Quaternion::identity(), {0.24f, 0.2f, tall * 0.6f}),
                      {1.0f, 0.9f, 0.35f, 1.0f});
            }
            flame = b.Build("Fire");
            g.Add(*Mesh::Box({2.3f, 1.0f, 0.06f}), At({0, 0, 0.55f}), {0.9f, 0.22f, 0.02f, 0.55f});  // embers on the ground
            flameGlow = g.Build("FireGlow");
        }
        // Orb shot: a small violet-white core in a purple glow.
        shotCore = Mesh::Sphere(0.09f, 10, 8);
        shotGlow = Mesh::Sphere(0.18f, 10, 8);
        // Orb carrier: a dark purple ball with a magenta ring (the carrier is laid flat, which turns the
        // ring toward the camera).
        orbBody = Mesh::Sphere(0.14f, 14, 10);
        {
            MeshBuilder g;
            AddBothSides(g, *Mesh::Ring(0.18f, 0.25f, 24), At({}), {0.95f, 0.3f, 1.0f, 0.8f});
            orbRing = g.Build("OrbRing");
        }
        // Straight shot: a short golden bolt along +z.
        {
            MeshBuilder b;
            b.Add(*Mesh::Capsule(0.06f, 0.5f, 10), At({}, Quaternion::AngleAxis(90, Vector3::right())),
                  {1.0f, 0.85f, 0.3f, 1.0f});
            straightShot = b.Build("SwortBullet");
        }
    }
};

GameObject* BuildFlyingSword(const WeaponArt& art) {
    GameObject* go = ProjectileRoot("FlyingSword");
    go->AddComponent<BoxCollider>(Vector3{0.38f, 0.22f, 1.4f});
    go->AddComponent<FlyingSword>();
    // A little larger than life, so it reads on a phone.
    Picture("Blade", go->transform(), art.sword, art.lit)->transform()->SetLocalScale({1.25f, 1.25f, 1.25f});
    Picture("Glow", go->transform(), art.swordGlow, art.glow)->transform()->SetLocalScale({1.25f, 1.25f, 1.25f});
    return go;
}

GameObject* BuildSymbol(const WeaponArt& art) {
    GameObject* go = ProjectileRoot("Symbol");
    go->AddComponent<BoxCollider>(Vector3{0.5f, 0.6f, 0.3f});
    go->AddComponent<Symbol>();
    Picture("Paper", go->transform(), art.talisman, art.unlit);
    Picture("Halo", go->transform(), art.talismanHalo, art.glow);
    return go;
}

GameObject* BuildLightning(const WeaponArt& art) {
    GameObject* go = ProjectileRoot("Lightning");
    // From the ground to 2.5 up and 1.2 across: it reaches a monster whose centre is 0.5 beyond it.
    go->AddComponent<BoxCollider>(Vector3{1.2f, 3.0f, 1.2f}, Vector3{0, 1.0f, 0});
    go->AddComponent<Lightning>();
    Transform* bolt = Picture("Bolt", go->transform(), art.bolt, art.glow)->transform();  // the first child: what flashes
    // "fx1_3": the bolt strikes thin, swells past its size, settles, holds, then collapses to a line.
    const Vector3 s = bolt->localScale();
    auto strike = std::make_shared<AnimationClip>(Lightning::kClip, false);
    strike->AddScale("Bolt", {{0.0f, {s.x * 0.2f, s.y, s.z * 0.2f}},
                              {0.06f, s * 1.15f},
                              {0.14f, s},
                              {0.36f, s},
                              {Lightning::kClipSeconds, {0, s.y, 0}}});
    go->AddComponent<Animator>()->AddClip(std::move(strike));
    return go;
}

GameObject* BuildFire(const WeaponArt& art) {
    GameObject* go = ProjectileRoot("Fire");
    // In the fire's own space before it is laid flat: 2.3 across the track, 1.0 along it, 1.3 high.
    go->AddComponent<BoxCollider>(Vector3{2.3f, 1.0f, 1.3f}, Vector3{0, 0, -0.05f});
    go->AddComponent<Fire>();
    Picture("Flames", go->transform(), art.flame, art.glow);
    Picture("Heat", go->transform(), art.flameGlow, art.glow);
    return go;
}

GameObject* BuildOrbBullet(const WeaponArt& art) {
    GameObject* go = ProjectileRoot("OrbBullet");
    go->AddComponent<SphereCollider>(0.18f);
    go->AddComponent<OrbBullet>();
    Picture("Core", go->transform(), art.shotCore, art.shotCoreColour);
    Picture("Glow", go->transform(), art.shotGlow, art.shotGlowColour);
    return go;
}

GameObject* BuildOrb(const WeaponArt& art) {
    GameObject* go = GameObject::Create("Orb");  // a carrier touches nothing: no trigger
    go->AddComponent<Orb>();
    Picture("Body", go->transform(), art.orbBody, art.orbBodyColour);
    Picture("Ring", go->transform(), art.orbRing, art.glow);
    return go;
}

GameObject* BuildBulletDamage() {
    GameObject* go = GameObject::Create(BulletDamage::kItemName);
    auto* number = go->AddComponent<BulletDamage>();
    // The label in canvas units on a small canvas drawn in the scene, facing the camera; the number's
    // scale (0.007) makes 100 units 0.7 world units.
    GameObject* board = GameObject::Create<RectTransform>("Canvas");
    board->transform()->SetParent(go->transform(), false);
    board->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(board)->SetSizeDelta({260, 120});
    GameObject* label = GameObject::Create<RectTransform>("Text");
    label->transform()->SetParent(board->transform(), false);
    auto* rt = RectTransform::Of(label);
    rt->SetSizeDelta({260, 120});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(96);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor({1.0f, 0.86f, 0.2f, 1.0f});
    text->SetRaycastTarget(false);
    number->text = text;
    return go;
}

GameObject* BuildSwortBullet(const WeaponArt& art) {
    GameObject* go = ProjectileRoot("SwortBullet");
    go->AddComponent<BoxCollider>(Vector3{0.16f, 0.16f, 0.62f});
    auto* shot = go->AddComponent<SwortBullet>();
    shot->damage = 10;
    shot->durationTime = 2;
    shot->speed = 6;
    Picture("Bolt", go->transform(), art.straightShot, art.unlit);
    return go;
}

}  // namespace

int RegisterWeaponModels(AssetCatalogue& catalogue) {
    auto art = std::make_shared<const WeaponArt>();
    catalogue.RegisterModel("FlyingSword", [art] { return BuildFlyingSword(*art); });
    catalogue.RegisterModel("Symbol", [art] { return BuildSymbol(*art); });
    catalogue.RegisterModel("Lightning", [art] { return BuildLightning(*art); });
    catalogue.RegisterModel("Fire", [art] { return BuildFire(*art); });
    catalogue.RegisterModel("OrbBullet", [art] { return BuildOrbBullet(*art); });
    catalogue.RegisterModel("Orb", [art] { return BuildOrb(*art); });
    catalogue.RegisterModel(BulletDamage::kItemName, [] { return BuildBulletDamage(); });
    catalogue.RegisterModel("SwortBullet", [art] { return BuildSwortBullet(*art); });
    RegisterSwortWeaponScene(catalogue);
    return 9;
}

}  // namespace corvane::legacy
