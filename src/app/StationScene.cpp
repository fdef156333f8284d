#include "app/StationScene.h"

#include <string>

#include "battle/StationManager.h"
#include "core/ResourcesManager.h"
#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace corvane {

using namespace platform;

namespace {

// Catalogue keys of the models the stage instantiates at start.
constexpr const char* kBgMusicKey = "StationBgMusic";
constexpr const char* kPlayerKey = "Player";

GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* Stretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    RectTransform::Of(go)->Stretch();
    return go;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& text,
            int fontSize = 40) {
    GameObject* go = Box(name, parent, anchor, {420, 70}, pos);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& caption) {
    GameObject* go = Box(name, parent, anchor, {220, 100}, pos);
    auto* image = go->AddComponent<Image>();
    image->SetColor({0.2f, 0.2f, 0.25f, 0.9f});
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    Text* label = Label("Text", go->transform(), {0.5f, 0.5f}, {0, 0}, caption, 36);
    label->SetRaycastTarget(false);
    return button;
}

}  // namespace

void RegisterStationScene(AssetCatalogue& catalogue) {
    catalogue.RegisterScene("StationScene", [] { BuildStationScene(); });
}

StationManager* BuildStationScene() {
    // Screen: the HUD below, then the ordinary panel layer, then the upper one (siblings draw in order).
    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    Transform* hud = Stretched("HUD", canvas)->transform();
    Transform* normal = Stretched("Normal", canvas)->transform();
    Transform* top = Stretched("Top", canvas)->transform();
    auto* ui = canvasGo->AddComponent<UIManager>();
    ui->normal = normal;
    ui->top = top;

    GameObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();

    GameObject* stationGo = GameObject::Create("StationManager");
    auto* sm = stationGo->AddComponent<StationManager>();

    // Stage head: title, stage text, experience bar with its percentage.
    const Vector2 upper{0.5f, 1.0f};
    sm->tittle = Label("tittle", hud, upper, {0, -60}, "");
    sm->tittleText = Label("tittleText", hud, upper, {0, -130}, "", 32);
    sm->StationInfo = Label("StationInfo", hud, upper, {0, -200}, "");
    GameObject* barGo = Box("_scrollbar", hud, upper, {700, 30}, {0, -260});
    barGo->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
    GameObject* handle = Stretched("Handle", barGo->transform());
    handle->AddComponent<Image>()->SetColor({0.3f, 0.8f, 0.3f, 1});
    auto* bar = barGo->AddComponent<Scrollbar>();
    bar->SetHandleRect(RectTransform::Of(handle));
    bar->SetInteractable(false);  // it only shows progress
    bar->SetValue(0);
    bar->SetSize(0);
    sm->_scrollbar = bar;
    sm->expPer = Label("expPer", hud, upper, {420, -260}, "0%", 32);

    // Health and the weapon counts on the left.
    const Vector2 left{0.0f, 1.0f};
    sm->hpText = Label("hpText", hud, left, {230, -340}, "0");
    sm->swordNumText = Label("swordNumText", hud, left, {230, -420}, "", 32);
    sm->ftuityNumText = Label("ftuityNumText", hud, left, {230, -480}, "", 32);
    sm->lightNumText = Label("lightNumText", hud, left, {230, -540}, "", 32);
    sm->fireNumText = Label("fireNumText", hud, left, {230, -600}, "", 32);
    sm->orbText = Label("orbText", hud, left, {230, -660}, "", 32);

    // The rank strip on the right: the next player's head, name and the score to reach.
    const Vector2 right{1.0f, 1.0f};
    GameObject* iconGo = Box("_rankIcon", hud, right, {100, 100}, {-380, -380});
    sm->_rankIcon = iconGo->AddComponent<RawImage>();
    sm->_rankName = Label("_rankName", hud, right, {-200, -360}, "", 30);
    sm->_rank = Label("_rank", hud, right, {-200, -410}, "", 30);

    // Buttons: settle at once (win, lose) and the console panel opener.
    const Vector2 lower{0.5f, 0.0f};
    sm->winBtn = MakeButton("winBtn", hud, lower, {-260, 90}, "胜利");
    sm->loseBtn = MakeButton("loseBtn", hud, lower, {0, 90}, "失败");
    sm->gmBtn = MakeButton("gmBtn", hud, lower, {260, 90}, "GM");

    // The console panel: hidden until opened, its own full-screen image is its dimmed background.
    GameObject* gmPanel = Stretched("GMPanel", top);
    gmPanel->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    gmPanel->SetActive(false);
    sm->GMPanelObj = gmPanel;

    sm->zushiParent = GameObject::Create("ZuShiParent")->transform();
    for (const char* pool : {"Enemy", "Buff", "OrbManager", "BulletDamage", "Bullet"}) Pool::Create(pool);

    sm->stationsceneBgMusic = kBgMusicKey;
    sm->addressPlayerPrefab = kPlayerKey;
    return sm;
}

}  // namespace corvane
