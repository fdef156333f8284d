#include "app/FirstScene.h"

#include <string>

#include "app/AudioModels.h"
#include "core/AudioManager.h"
#include "core/PlayTapMusic.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Ui.h"

namespace corvane {

using namespace platform;

namespace {

GameObject* Widget(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

Text* Label(GameObject* go, const std::string& text, int size, Color color) {
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return t;
}

GameObject* BuildHero() {
    MeshBuilder b;
    const Quaternion none = Quaternion::identity();
    b.Add(*Mesh::Capsule(0.35f, 1.3f), Matrix4x4::TRS({0, 0.65f, 0}, none, Vector3::one()), {0.25f, 0.45f, 0.9f});
    b.Add(*Mesh::Sphere(0.28f), Matrix4x4::TRS({0, 1.55f, 0}, none, Vector3::one()), {1.0f, 0.85f, 0.7f});
    b.Add(*Mesh::Box({0.08f, 0.9f, 0.08f}), Matrix4x4::TRS({0.5f, 0.9f, 0.1f}, Quaternion::Euler(0, 0, -20), Vector3::one()),
          {0.85f, 0.9f, 1.0f});
    GameObject* hero = GameObject::Create("Hero");
    GameObject* body = GameObject::Create("body");
    body->transform()->SetParent(hero->transform(), false);
    auto* r = body->AddComponent<MeshRenderer>();
    r->SetMesh(b.Build("hero"));
    r->SetSharedMaterial(Material::Create(ShaderKind::Lit));

    auto* anim = hero->AddComponent<Animator>();
    auto idle = std::make_shared<AnimationClip>("idle", true);
    idle->AddPosition("body", {{0, {0, 0, 0}}, {0.6f, {0, 0.08f, 0}}, {1.2f, {0, 0, 0}}});
    anim->AddClip(idle);
    auto jump = std::make_shared<AnimationClip>("jump");
    jump->AddPosition("body", {{0, {0, 0, 0}}, {0.25f, {0, 1.2f, 0}}, {0.5f, {0, 0, 0}}});
    jump->AddRotation("body", {{0, Quaternion::identity()}, {0.25f, Quaternion::Euler(0, 180, 0)}, {0.5f, Quaternion::Euler(0, 359.9f, 0)}});
    jump->AddMaterialFloat("body", Material::kAlbedoIntensity, {{0, 1}, {0.25f, 1.8f}, {0.5f, 1}});
    anim->AddClip(jump);
    anim->Play("idle");

    // The name label over the figure, turned to the camera every frame.
    GameObject* tag = GameObject::Create<RectTransform>("nameCanvas");
    tag->transform()->SetParent(hero->transform(), false);
    tag->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(tag)->SetSizeDelta({300, 70});
    tag->transform()->SetLocalPosition({0, 2.3f, 0});
    tag->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* name = GameObject::Create<RectTransform>("name");
    name->transform()->SetParent(tag->transform(), false);
    RectTransform::Of(name)->Stretch();
    Label(name, "剑士 <color=#FFD14D>Lv.1</color>", 34, Color::white());
    return hero;
}

}  // namespace

void LoadFirstScene() {
    // The data hub loads the tables and makes the audio object, as at every start.
    GameObject* hub = GameObject::Create("ReadJson");
    hub->SetActive(false);
    hub->AddComponent<ReadJson>()->audioPool = AudioManager::kModelKey;
    hub->SetActive(true);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 4.2f, -6.5f});
    camGo->transform()->LookAt({0, 1.0f, 3});
    camGo->AddComponent<Camera>()->clearColor = {0.55f, 0.72f, 0.92f, 1};
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.1f, 10});
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->SetMesh(Mesh::Box({6, 0.2f, 30}));
    gr->SetSharedMaterial(Material::Create(ShaderKind::Lit, {0.42f, 0.62f, 0.36f}));
    auto stripe = Material::Create(ShaderKind::Unlit, {0.95f, 0.95f, 0.85f});
    for (int i = 0; i < 8; ++i) {
        GameObject* s = GameObject::Create("Stripe");
        s->transform()->SetPosition({0, 0.01f, 2.0f + float(i) * 3.0f});
        auto* sr = s->AddComponent<MeshRenderer>();
        sr->SetMesh(Mesh::Box({0.15f, 0.02f, 1.2f}));
        sr->SetSharedMaterial(stripe);
    }
    GameObject* hero = BuildHero();
    auto* ring = GameObject::Create("MagicCircle");
    ring->transform()->SetParent(hero->transform(), false);
    ring->transform()->SetLocalPosition({0, 0.02f, 0});
    auto* rr = ring->AddComponent<MeshRenderer>();
    rr->SetMesh(Mesh::Ring(0.7f, 0.85f));
    rr->SetSharedMaterial(Material::Create(ShaderKind::Additive, {0.4f, 0.8f, 1.0f, 0.8f}));

    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* title = Widget("title", canvas->transform(), {0.5f, 1}, {1000, 140}, {0, -150});
    Label(title, "剑影试炼", 96, Color::white());
    GameObject* hint = Widget("hint", canvas->transform(), {0.5f, 1}, {1000, 80}, {0, -260});
    Text* counter = Label(hint, "点击按钮开始", 48, {1, 1, 1, 0.9f});

    GameObject* btn = Widget("startBtn", canvas->transform(), {0.5f, 0}, {460, 150}, {0, 260});
    btn->AddComponent<Image>()->SetColor({0.95f, 0.55f, 0.15f, 1});
    auto* button = btn->AddComponent<Button>();
    btn->AddComponent<PlayTapMusic>();
    GameObject* caption = GameObject::Create<RectTransform>("caption");
    caption->transform()->SetParent(btn->transform(), false);
    RectTransform::Of(caption)->Stretch();
    Label(caption, "开 始", 64, Color::white())->SetRaycastTarget(false);

    auto presses = std::make_shared<int>(0);
    Ref<Text> counterRef(counter);
    Ref<Animator> anim(hero->GetComponent<Animator>());
    button->onClick.AddListener([presses, counterRef, anim] {
        ++*presses;
        if (Text* t = counterRef.Get()) t->SetText("按下了 <color=#FFD14D>" + std::to_string(*presses) + "</color> 次");
        if (Animator* a = anim.Get()) a->Play("jump", Animator::Mode::Once, [anim] {
            if (Animator* again = anim.Get()) again->Play("idle");
        });
    });

    AssetHandle music = Assets::Instantiate(kHomeMusicKey);
    music->Completed += [](const AssetHandle& h) {
        if (h->Succeeded() && h->Instance())
            if (auto* au = h->Instance()->GetComponent<AudioSource>()) au->SetVolume(0.5f);
    };
}

}  // namespace corvane
