#include "app/StageModels.h"

#include <cmath>
#include <functional>
#include <memory>

#include "app/AssetSetup.h"
#include "app/ScreenLayout.h"
#include "battle/Effect.h"
#include "battle/Enemy.h"
#include "battle/GameLayers.h"
#include "battle/HungryGlove.h"
#include "battle/IdleBob.h"
#include "battle/MagicArray.h"
#include "battle/TrunkControl.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/battle/HealthBar.h"

namespace corvane::legacy {

using namespace platform;

namespace {

// Lit monsters are drawn at "_AlbedoIntensity" 2 (4 in a hit flash): their colours are given at half.
constexpr float kMonsterShade = 0.5f;

Matrix4x4 At(Vector3 p, Vector3 euler = {}, Vector3 s = Vector3::one()) {
    return Matrix4x4::TRS(p, Quaternion::Euler(euler), s);
}

Color Rgb(int hex, float a = 1) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f, a};
}

GameObject* Child(const std::string& name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    return go;
}

MeshRenderer* Show(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// A mesh built once per model key, on its first instance, and shared by every later one.
class MeshCache {
public:
    explicit MeshCache(std::function<std::shared_ptr<Mesh>()> build) : build_(std::move(build)) {}
    const std::shared_ptr<Mesh>& Get() {
        if (!mesh_) mesh_ = build_();
        return mesh_;
    }

private:
    std::function<std::shared_ptr<Mesh>()> build_;
    std::shared_ptr<Mesh> mesh_;
};

// A label facing the camera, above or below a figure (a small canvas in world units).
Text* WorldLabel(Transform* parent, const std::string& name, Vector3 local, Vector2 size, int fontSize,
                 Color color, Image** background = nullptr) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas units = 1 world unit
    go->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);  // drawn in the scene, not on the screen
    auto* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    if (background) {
        // A dark plate: whatever colour the game tints it with (a pickup's quality colour, which its
        // name also wears) comes out as a deep shade of it, so the name stays readable on it.
        std::vector<uint8_t> rgba(4 * 4 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 64, rgba[i + 3] = 215;
        *background = go->AddComponent<Image>();
        (*background)->SetSprite(Sprite::Create(std::make_shared<Texture>("labelPlate", 4, 4, std::move(rgba))));
        (*background)->SetColor({0, 0, 0, 0.45f});
    }
    GameObject* textGo = GameObject::Create<RectTransform>("Text");
    textGo->transform()->SetParent(go->transform(), false);
    RectTransform::Of(textGo)->Stretch();
    auto* text = textGo->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(color);
    text->SetRaycastTarget(false);  // a label over the track never takes the pointer
    if (background) (*background)->SetRaycastTarget(false);
    return text;
}

// A health bar facing the camera: the trough, the fill (filled from the left) in `fillArt`, and the
// health left written on it. Canvas units at 100 to the world unit.
// Canvases read from the front, looking along +z as the camera does.
HealthBar* WorldHealthBar(Transform* parent, Vector3 local, Vector2 size, const std::string& fillArt) {
    GameObject* go = GameObject::Create<RectTransform>("HealthBar");
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    go->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(go)->SetSizeDelta(size);
    auto* bar = go->AddComponent<HealthBar>();
    auto* back = go->AddComponent<Image>();
    back->SetSprite(SpriteOf(InterfaceArtKey("bar_back")));
    back->SetRaycastTarget(false);
    GameObject* fillGo = GameObject::Create<RectTransform>("Fill");
    fillGo->transform()->SetParent(go->transform(), false);
    RectTransform::Of(fillGo)->Stretch();
    auto* fill = fillGo->AddComponent<Image>();
    fill->SetSprite(SpriteOf(InterfaceArtKey(fillArt)));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    bar->fill = fill;
    {  // the health left, written on the bar
        GameObject* textGo = GameObject::Create<RectTransform>("Number");
        textGo->transform()->SetParent(go->transform(), false);
        auto* rt = RectTransform::Of(textGo);
        rt->Stretch();
        auto* text = textGo->AddComponent<Text>();
        text->SetFontSize(int(size.y * 0.9f));
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color::white());
        text->SetRaycastTarget(false);
        bar->caption = text;
    }
    return bar;
}

// --- the avatar -----------------------------------------------------------------------------------------

std::shared_ptr<Mesh> PlayerMesh() {
    MeshBuilder b;
    const Color robe = Rgb(0x2f6fd8), trim = Rgb(0xf2c14e), skin = Rgb(0xf1c9a5), hair = Rgb(0x3a2a1e);
    b.Add(*Mesh::Capsule(0.22f, 0.75f), At({0, 0.42f, 0}), robe);
    b.Add(*Mesh::Cylinder(0.26f, 0.08f), At({0, 0.22f, 0}), trim);  // hem
    b.Add(*Mesh::Box({0.46f, 0.06f, 0.3f}), At({0, 0.55f, 0}), trim);  // belt
    b.Add(*Mesh::Sphere(0.17f), At({0, 0.93f, 0}), skin);
    b.Add(*Mesh::Sphere(0.18f), At({0, 0.99f, -0.03f}, {}, {1, 0.7f, 1}), hair);
    b.Add(*Mesh::Capsule(0.06f, 0.42f), At({-0.27f, 0.55f, 0}, {0, 0, 15}), robe);  // arms
    b.Add(*Mesh::Capsule(0.06f, 0.42f), At({0.27f, 0.55f, 0}, {0, 0, -15}), robe);
    b.Add(*Mesh::Box({0.3f, 0.42f, 0.03f}), At({0, 0.56f, -0.2f}, {8, 0, 0}), Rgb(0xb83232));  // cape
    return b.Build("player");
}

// The avatar's figure; its collider sits on the root, which the avatar (or an escort copy) is.
GameObject* MakePlayer(const std::shared_ptr<Mesh>& mesh) {
    GameObject* go = GameObject::Create("PlayerModel");
    Show(go, mesh, Material::Create(ShaderKind::Lit, Color::white()));
    go->AddComponent<SphereCollider>(0.25f, Vector3{0, 0.5f, 0});
    return go;
}

// --- monsters -------------------------------------------------------------------------------------------

enum class Shape { Blob, Walker, Flyer, Brute, Caster };
struct Look {
    const char* key;
    int color;
    Shape shape;
};
constexpr Look kLooks[] = {
    {"Monster_Slime", 0x4fc45a, Shape::Blob},         {"Monster_Mushroom", 0xc8403c, Shape::Blob},
    {"Monster_Bat", 0x5a4a7a, Shape::Flyer},          {"Monster_Wolf", 0x8a8f99, Shape::Walker},
    {"Monster_Goblin", 0x6f9a3a, Shape::Walker},      {"Monster_Skeleton", 0xe4e0d0, Shape::Walker},
    {"Monster_Ghost", 0xbfd6f0, Shape::Flyer},        {"Monster_Frog", 0x3fa37a, Shape::Blob},
    {"Monster_Maneater", 0x9ad13a, Shape::Caster},    {"Monster_Sandworm", 0xc9a35a, Shape::Brute},
    {"Monster_FireLizard", 0xe0622a, Shape::Walker},  {"Monster_FrostSprite", 0x7fd3f5, Shape::Flyer},
    {"Monster_Gargoyle", 0x6c6f78, Shape::Brute},     {"Monster_Thunderbird", 0xf0d23a, Shape::Flyer},
    {"Monster_LavaGolem", 0xa8361e, Shape::Brute},    {"Monster_Necromancer", 0x5b3f8f, Shape::Caster},
    {"Monster_Assassin", 0x303848, Shape::Walker},    {"Monster_FallenKnight", 0x50607a, Shape::Brute},
    {"Monster_AbyssEye", 0x8a2f8f, Shape::Flyer},     {"Monster_ChaosBeast", 0x9a2040, Shape::Brute},
    {"Boss_TreantElder", 0x5e8a3a, Shape::Brute},     {"Boss_SkeletonKing", 0xe8e2c8, Shape::Walker},
    {"Boss_SwampSerpent", 0x3a7a5a, Shape::Blob},     {"Boss_DesertKing", 0xd4a640, Shape::Caster},
    {"Boss_FrostGiant", 0x8fc8ee, Shape::Brute},      {"Boss_FlameDemon", 0xe0481e, Shape::Caster},
    {"Boss_ThunderDragon", 0xe8c83a, Shape::Flyer},   {"Boss_UnderworldLord", 0x4a2a6a, Shape::Caster},
    {"Boss_VoidDevourer", 0x2a1a4a, Shape::Blob},     {"Boss_ChaosGod", 0xb01a3a, Shape::Brute},
};

bool IsBossKey(const std::string& key) { return key.rfind("Boss_", 0) == 0; }

const Look* FindLook(const std::string& key) {
    for (const Look& l : kLooks)
        if (key == l.key) return &l;
    return nullptr;
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

std::shared_ptr<Mesh> MonsterMesh(const std::string& key) {
    const Look* look = FindLook(key);
    const Color body = Shade(look ? Rgb(look->color) : Rgb(0x888888), kMonsterShade);
    const Color dark = Shade(body, 0.6f);
    const Color eye = Shade(Rgb(0xffffff), kMonsterShade), pupil = Shade(Rgb(0x111111), kMonsterShade);
    const Shape shape = look ? look->shape : Shape::Blob;
    MeshBuilder b;
    // The figure faces +z, as every model does; the spawner turns it about to face the player.
    float eyeY = 0.5f, eyeZ = 0.22f;
    switch (shape) {
        case Shape::Blob:
            b.Add(*Mesh::Sphere(0.3f), At({0, 0.28f, 0}, {}, {1, 0.85f, 1}), body);
            b.Add(*Mesh::Cylinder(0.28f, 0.06f), At({0, 0.04f, 0}), dark);
            eyeY = 0.36f, eyeZ = 0.25f;
            break;
        case Shape::Walker:
            b.Add(*Mesh::Capsule(0.2f, 0.6f), At({0, 0.5f, 0}), body);
            b.Add(*Mesh::Sphere(0.17f), At({0, 0.88f, 0}), body);
            b.Add(*Mesh::Capsule(0.07f, 0.35f), At({-0.1f, 0.17f, 0}), dark);
            b.Add(*Mesh::Capsule(0.07f, 0.35f), At({0.1f, 0.17f, 0}), dark);
            eyeY = 0.9f, eyeZ = 0.15f;
            break;
        case Shape::Flyer:
            b.Add(*Mesh::Sphere(0.22f), At({0, 0.62f, 0}), body);
            b.Add(*Mesh::Box({0.34f, 0.04f, 0.22f}), At({-0.3f, 0.68f, 0}, {0, 0, 20}), dark);
            b.Add(*Mesh::Box({0.34f, 0.04f, 0.22f}), At({0.3f, 0.68f, 0}, {0, 0, -20}), dark);
            b.Add(*Mesh::Cylinder(0.05f, 0.3f), At({0, 0.3f, 0}), dark);
            eyeY = 0.66f, eyeZ = 0.19f;
            break;
        case Shape::Brute:
            b.Add(*Mesh::Box({0.5f, 0.55f, 0.36f}), At({0, 0.5f, 0}), body);
            b.Add(*Mesh::Box({0.3f, 0.24f, 0.26f}), At({0, 0.9f, 0}), body);
            b.Add(*Mesh::Box({0.14f, 0.45f, 0.16f}), At({-0.33f, 0.5f, 0}), dark);
            b.Add(*Mesh::Box({0.14f, 0.45f, 0.16f}), At({0.33f, 0.5f, 0}), dark);
            b.Add(*Mesh::Box({0.16f, 0.24f, 0.18f}), At({-0.13f, 0.12f, 0}), dark);
            b.Add(*Mesh::Box({0.16f, 0.24f, 0.18f}), At({0.13f, 0.12f, 0}), dark);
            eyeY = 0.92f, eyeZ = 0.14f;
            break;
        case Shape::Caster:
            b.Add(*Mesh::Cylinder(0.24f, 0.7f), At({0, 0.35f, 0}, {}, {1, 1, 0.8f}), body);
            b.Add(*Mesh::Sphere(0.16f), At({0, 0.82f, 0}), body);
            b.Add(*Mesh::Cylinder(0.03f, 0.95f), At({0.3f, 0.48f, 0}), dark);  // staff
            b.Add(*Mesh::Sphere(0.07f), At({0.3f, 0.98f, 0}), Shade(Rgb(0x9ff0ff), kMonsterShade));
            eyeY = 0.84f, eyeZ = 0.14f;
            break;
    }
    for (float side : {-1.0f, 1.0f}) {
        b.Add(*Mesh::Sphere(0.05f), At({side * 0.07f, eyeY, eyeZ}), eye);
        b.Add(*Mesh::Sphere(0.025f), At({side * 0.07f, eyeY, eyeZ + 0.04f}), pupil);
    }
    if (IsBossKey(key)) {
        // A crown of gold spikes and red shoulder plates: a boss reads as one at a glance.
        const Color gold = Shade(Rgb(0xffc83a), kMonsterShade), red = Shade(Rgb(0xd02020), kMonsterShade);
        const float top = 1.05f;
        b.Add(*Mesh::Cylinder(0.17f, 0.06f), At({0, top, 0}), gold);
        for (int i = 0; i < 5; ++i) {
            const float a = float(i) * 1.2566371f;
            b.Add(*Mesh::Box({0.05f, 0.14f, 0.05f}), At({0.14f * platform::Mathf::Cos(a), top + 0.09f, 0.14f * platform::Mathf::Sin(a)}), gold);
        }
        b.Add(*Mesh::Box({0.2f, 0.06f, 0.22f}), At({-0.3f, 0.78f, 0}, {0, 0, 20}), red);
        b.Add(*Mesh::Box({0.2f, 0.06f, 0.22f}), At({0.3f, 0.78f, 0}, {0, 0, -20}), red);
    }
    return b.Build(key);
}

GameObject* MakeMonster(const std::string& key, const std::shared_ptr<Mesh>& mesh) {
    const bool boss = IsBossKey(key);
    GameObject* go = GameObject::Create(key);
    go->SetLayer(GameLayers::kEnemy);
    auto material = Material::Create(ShaderKind::Lit, Color::white());
    material->SetFloat(Material::kAlbedoIntensity, Enemy::kNormalIntensity);
    // The figure is a child that bobs; the object itself (collider, position, the game's tweens) stays.
    GameObject* body = Child("Body", go->transform());
    Show(body, mesh, material);
    body->AddComponent<IdleBob>()->height = boss ? 0.03f : 0.06f;
    // A boss stands across the whole track (spawned at scale 3): it cannot be walked past.
    go->AddComponent<BoxCollider>(boss ? Vector3{0.8f, 1.1f, 0.5f} : Vector3{0.6f, 1.0f, 0.5f},
                                  Vector3{0, 0.5f, 0});
    go->AddComponent<Enemy>();
    // The health above the head. Labels read from the front (looking along +z); the spawner turns the
    // figure about, so the label is turned about here to read right once the monster faces the player.
    // Just over the figure's head, whatever its height (a blob is half as tall as a walker).
    const float top = mesh ? mesh->boundsMax().y : 1.0f;
    Text* hp = WorldLabel(go->transform(), "HpLabel", {0, top + (boss ? 0.3f : 0.22f), 0}, {160, 56}, boss ? 30 : 40,
                          boss ? Rgb(0xffd24a) : Color::white());
    hp->transform()->parent()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    return go;
}

// --- pickups --------------------------------------------------------------------------------------------

Color QualityLight(int quality) {
    if (ReadJson* data = ReadJson::Existing())
        for (const auto& c : data->ExpColors)
            if (c.id == quality) return ReadJson::GetColor(TextOf(c.lightColor));
    return Color::white();
}

GameObject* MakeMagicArray(bool pair) {
    GameObject* go = GameObject::Create(pair ? StageModelKeys::kMagicArrayEitherDrop : StageModelKeys::kMagicArray);
    auto* pickup = go->AddComponent<MagicArray>();
    go->AddComponent<BoxCollider>(Vector3{0.8f, 1.0f, 0.8f}, Vector3{0, 0, 0});
    auto ring = Mesh::Ring(0.3f, 0.42f, 40);
    auto disc = Mesh::Ring(0.0f, 0.3f, 40);
    auto icon = Mesh::Quad({0.42f, 0.42f});
    auto beam = Mesh::Cylinder(0.36f, 1.4f, 24);
    for (int q = 1; q <= 5; ++q) {
        const Color light = QualityLight(q);
        GameObject* visual = Child("tx" + std::to_string(q), go->transform());
        // Children in this order: the icon is child number particalindex (2).
        Show(Child("Glow", visual->transform(), {0, -0.55f, 0}), ring, Material::Create(ShaderKind::Additive, light));
        Show(Child("Disc", visual->transform(), {0, -0.56f, 0}), disc,
             Material::Create(ShaderKind::Unlit, Color{light.r * 0.35f, light.g * 0.35f, light.b * 0.35f, 1}));
        GameObject* iconGo = Child("Icon", visual->transform(), {0, -0.05f, 0});
        Show(iconGo, icon, Material::Create(ShaderKind::Unlit, Color::white()));
        if (pair)  // a pair's pickups stand in a column of light: only one of the two can be taken
            Show(Child("Beam", visual->transform(), {0, 0.1f, 0}), beam,
                 Material::Create(ShaderKind::Additive, Color{light.r, light.g, light.b, 0.25f}));
        visual->SetActive(q == 1);
        pickup->tx.push_back(visual);
    }
    Image* bg = nullptr;
    // Wide enough for a nine-character name, narrow enough not to touch the pair's other label (2 apart).
    Text* name = WorldLabel(go->transform(), "Label", {0, -0.42f, -0.5f}, {190, 36}, 20, Color::white(), &bg);
    pickup->buffName = name;
    pickup->bg = bg;
    return go;
}

std::shared_ptr<Mesh> GloveMesh() {
    const Color gold = Rgb(0xe8b830), band = Rgb(0x8a3a1a);
    MeshBuilder b;
    b.Add(*Mesh::Box({0.34f, 0.32f, 0.12f}), At({0, 0, 0}), gold);
    for (int i = 0; i < 4; ++i)
        b.Add(*Mesh::Capsule(0.045f, 0.24f), At({-0.12f + 0.08f * float(i), 0.24f, 0}), gold);
    b.Add(*Mesh::Capsule(0.05f, 0.22f), At({0.22f, 0.04f, 0}, {0, 0, -50}), gold);
    b.Add(*Mesh::Cylinder(0.2f, 0.1f), At({0, -0.2f, 0}, {}, {1, 1, 0.5f}), band);
    return b.Build("glove");
}

// --- the track ------------------------------------------------------------------------------------------

std::shared_ptr<Mesh> TrunkMesh() {
    const float length = TrunkControl::kSegmentLength;
    MeshBuilder b;
    b.Add(*Mesh::Box({2.8f, 0.2f, length}), At({0, -0.1f, 0}), Rgb(0x6b5a45));
    b.Add(*Mesh::Box({0.2f, 0.3f, length}), At({-1.5f, 0.0f, 0}), Rgb(0x3e4a2c));
    b.Add(*Mesh::Box({0.2f, 0.3f, length}), At({1.5f, 0.0f, 0}), Rgb(0x3e4a2c));
    // Cross stripes every 2 units, so walking shows.
    for (float z = -length * 0.5f + 1.0f; z < length * 0.5f; z += 2.0f)
        b.Add(*Mesh::Box({2.6f, 0.01f, 0.3f}), At({0, 0.005f, z}), Rgb(0x7d6a52));
    // Grass on both sides.
    b.Add(*Mesh::Box({6.0f, 0.1f, length}), At({-4.6f, -0.2f, 0}), Rgb(0x3f7a36));
    b.Add(*Mesh::Box({6.0f, 0.1f, length}), At({4.6f, -0.2f, 0}), Rgb(0x3f7a36));
    return b.Build("trunk");
}

}  // namespace

std::vector<std::string> StageMonsterKeys() {
    std::vector<std::string> v;
    for (const Look& l : kLooks) v.emplace_back(l.key);
    return v;
}

GameObject* BuildPlayerModel() { return MakePlayer(PlayerMesh()); }

void AttachAvatarHealthBar(GameObject* avatar) {
    // Over the head: the avatar is seen from behind and above, so the bar sits just above the hair.
    WorldHealthBar(avatar->transform(), {0, 1.2f, 0}, {70, 11}, "bar_hp")->avatar = true;
}

GameObject* BuildMonsterModel(const std::string& key) { return MakeMonster(key, MonsterMesh(key)); }

GameObject* BuildMagicArrayModel(bool pair) { return MakeMagicArray(pair); }

GameObject* BuildHungryGloveModel() {
    GameObject* go = GameObject::Create(StageModelKeys::kHungryGlove);
    go->AddComponent<BoxCollider>(Vector3{0.8f, 1.0f, 0.8f}, Vector3{0, 0, 0});
    go->AddComponent<HungryGlove>();
    GameObject* glove = Child("Glove", go->transform(), {0, 0.05f, 0});
    glove->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});
    Show(glove, GloveMesh(), Material::Create(ShaderKind::Lit, Color::white()));
    Show(Child("Glow", go->transform(), {0, -0.55f, 0}), Mesh::Ring(0.3f, 0.5f, 40),
         Material::Create(ShaderKind::Additive, QualityLight(5)));
    return go;
}

GameObject* BuildTrunkModel() {
    GameObject* go = GameObject::Create(StageModelKeys::kTrunk);
    Show(go, TrunkMesh(), Material::Create(ShaderKind::Lit, Color::white()));
    go->AddComponent<TrunkControl>();
    return go;
}

GameObject* BuildCameraRigModel() {
    GameObject* go = GameObject::Create(StageModelKeys::kCameraRig);
    go->transform()->SetLocalPosition({0, 3.2f, -3.39f});
    go->transform()->SetLocalRotation(Quaternion::Euler(32, 0, 0));  // the whole track width in view at the avatar
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->clearColor = Rgb(0x8ec5e8);
    return go;
}

GameObject* BuildBannerModel() {
    GameObject* go = GameObject::Create<RectTransform>("Effect");
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({540, 120});
    rt->SetAnchoredPosition({0, 420});
    auto* effect = go->AddComponent<Effect>();
    auto* bg = go->AddComponent<Image>();
    bg->SetColor({1, 1, 1, 0.92f});
    bg->SetRaycastTarget(false);
    effect->bg = bg;
    // The three styles' backgrounds: the shipped quality frames of 1, 3 and 5.
    auto& catalogue = AssetCatalogue::Get();
    for (int q : {1, 3, 5}) {
        const std::string key = QualityImageKey(q);
        std::shared_ptr<Texture> texture;
        if (catalogue.Contains(key, AssetKind::Texture)) texture = catalogue.LoadNow<Texture>(key);
        effect->bgs.push_back(Sprite::Create(texture));
    }
    if (!effect->bgs.empty()) bg->SetSprite(effect->bgs[0]);
    GameObject* textGo = GameObject::Create<RectTransform>("Text");
    textGo->transform()->SetParent(go->transform(), false);
    RectTransform::Of(textGo)->Stretch();
    auto* text = textGo->AddComponent<Text>();
    text->SetFontSize(46);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    effect->text = text;
    return go;
}

int RegisterStageModels(AssetCatalogue& catalogue) {
    int n = 0;
    auto player = std::make_shared<MeshCache>(PlayerMesh);
    catalogue.RegisterModel(StageModelKeys::kPlayer, [player] { return MakePlayer(player->Get()); });
    ++n;
    for (const std::string& key : StageMonsterKeys()) {
        auto mesh = std::make_shared<MeshCache>([key] { return MonsterMesh(key); });
        catalogue.RegisterModel(key, [key, mesh] { return MakeMonster(key, mesh->Get()); });
        ++n;
    }
    catalogue.RegisterModel(StageModelKeys::kMagicArray, [] { return BuildMagicArrayModel(false); });
    catalogue.RegisterModel(StageModelKeys::kMagicArrayEitherDrop, [] { return BuildMagicArrayModel(true); });
    catalogue.RegisterModel(StageModelKeys::kHungryGlove, BuildHungryGloveModel);
    catalogue.RegisterModel(StageModelKeys::kTrunk, BuildTrunkModel);
    catalogue.RegisterModel(StageModelKeys::kCameraRig, BuildCameraRigModel);
    catalogue.RegisterModel(StageModelKeys::kBanner, BuildBannerModel);
    return n + 6;
}

}  // namespace corvane::legacy
