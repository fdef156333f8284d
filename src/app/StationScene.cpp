#include "app/StationScene.h"

#include "app/AssetSetup.h"

#include "app/UiKit.h"

#include <string>

#include "app/StageModels.h"
#include "app/bot/RunReportOverlay.h"
#include "battle/GameLayers.h"
#include "battle/SceneLoader.h"
#include "battle/TrunkControl.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "core/DevControls.h"
#include "core/ResourcesManager.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "ui/battle/StageFeedback.h"

namespace corvane {

using namespace platform;

namespace {

// Catalogue keys of the models the stage instantiates at start.
constexpr const char* kBgMusicKey = "StationBgMusic";
constexpr const char* kPlayerKey = StageModelKeys::kPlayer;
constexpr const char* kPreparePanelKey = "UIPanel/PreparePanel";
constexpr const char* kGMPanelKey = "UIPanel/GMPanel";

// Another branch's model, made by key when it is registered; nothing otherwise.
GameObject* ModelIfRegistered(const std::string& key, Transform* parent) {
    auto& catalogue = AssetCatalogue::Get();
    if (!catalogue.Contains(key, AssetKind::Model)) return nullptr;
    auto model = catalogue.LoadNow<ModelAsset>(key);
    return model ? model->Instantiate(parent) : nullptr;
}

using uikit::Box;
using uikit::Stretched;

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& text,
            int fontSize = 40, Vector2 size = {420, 70}) {
    GameObject* go = Box(name, parent, anchor, size, pos);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(Color::white());  // over the sky, the track and the dark buttons: light text reads on all
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& caption) {
    GameObject* go = Box(name, parent, anchor, {220, 100}, pos);
    auto* image = go->AddComponent<Image>();
    image->SetColor({0.2f, 0.2f, 0.25f, 0.9f});
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    Text* label = Label("Text", go->transform(), {0.5f, 0.5f}, {0, 0}, caption, 36, {200, 80});
    label->SetRaycastTarget(false);
    return button;
}

}  // namespace

void RegisterStationScene(AssetCatalogue& catalogue) {
    RegisterStageModels(catalogue);
    catalogue.RegisterScene(SceneLoader::kStationScene, [] { BuildStationScene(); });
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

    // Stage head: title, stage text, experience bar with its percentage, in the upper left corner: the
    // middle of the screen's top is where a boss comes down the track, and nothing may hide it.
    const Vector2 corner{0.0f, 1.0f};
    // (Laid out for the 1080 x 1920 reference; no two elements cover each other.)
    // A dark plate behind the head texts (the sky behind them is light); a backdrop drawn before the
    // HUD, not one of its elements.
    GameObject* headStrip = Box("headStrip", canvas, corner, {380, 270}, {190, -135});
    headStrip->transform()->SetAsFirstSibling();
    auto* stripImage = headStrip->AddComponent<Image>();
    stripImage->SetSprite(uikit::SpriteOf(InterfaceArtKey("panel")));
    stripImage->SetColor({1, 1, 1, 0.75f});
    stripImage->SetRaycastTarget(false);
    sm->tittle = Label("tittle", hud, corner, {190, -48}, "", 44, {360, 64});
    sm->tittleText = Label("tittleText", hud, corner, {190, -106}, "", 32, {360, 50});
    sm->StationInfo = Label("StationInfo", hud, corner, {190, -162}, "", 38, {360, 56});
    GameObject* barGo = Box("_scrollbar", hud, corner, {250, 26}, {150, -222});
    barGo->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
    GameObject* handle = Stretched("Handle", barGo->transform());
    handle->AddComponent<Image>()->SetColor({0.3f, 0.8f, 0.3f, 1});
    auto* bar = barGo->AddComponent<Scrollbar>();
    bar->SetHandleRect(RectTransform::Of(handle));
    bar->SetInteractable(false);  // it only shows progress
    bar->SetValue(0);
    bar->SetSize(0);
    sm->_scrollbar = bar;
    sm->expPer = Label("expPer", hud, corner, {325, -222}, "0%", 30, {90, 44});

    // Health and the weapon counts on the left.
    const Vector2 left{0.0f, 1.0f};
    Label("hpCaption", hud, left, {80, -320}, "生命", 36, {120, 60});
    sm->hpText = Label("hpText", hud, left, {230, -320}, "0", 44, {180, 60});
    const Vector2 countSize{300, 50};
    sm->swordNumText = Label("swordNumText", hud, left, {170, -400}, "", 32, countSize);
    sm->ftuityNumText = Label("ftuityNumText", hud, left, {170, -456}, "", 32, countSize);
    sm->lightNumText = Label("lightNumText", hud, left, {170, -512}, "", 32, countSize);
    sm->fireNumText = Label("fireNumText", hud, left, {170, -568}, "", 32, countSize);
    sm->orbText = Label("orbText", hud, left, {170, -624}, "", 32, countSize);

    // The rank strip on the right: the next player's head, name and the score to reach.
    const Vector2 right{1.0f, 1.0f};
    GameObject* iconGo = Box("_rankIcon", hud, right, {100, 100}, {-440, -342});
    sm->_rankIcon = iconGo->AddComponent<RawImage>();
    sm->_rankIcon->SetEnabled(false);  // drawn once a leaderboard answer brings the head: no blank square before
    sm->_rankName = Label("_rankName", hud, right, {-200, -315}, "", 30, {340, 50});
    sm->_rank = Label("_rank", hud, right, {-200, -370}, "", 30, {340, 50});

    // Buttons: settle at once (win, lose: development controls only) and the console panel opener.
    const Vector2 lower{0.5f, 0.0f};
    const bool dev = DevControls::Enabled();
    sm->devControls = dev;
    sm->winBtn = MakeButton("winBtn", hud, lower, {-260, 90}, "胜利");
    sm->loseBtn = MakeButton("loseBtn", hud, lower, {0, 90}, "失败");
    sm->winBtn->gameObject()->SetActive(dev);
    sm->loseBtn->gameObject()->SetActive(dev);
    sm->gmBtn = MakeButton("gmBtn", hud, {1.0f, 1.0f}, {-130, -540}, "GM");
    {  // drawn as a cog, its caption beneath it
        auto* rt = RectTransform::Of(sm->gmBtn->gameObject());
        rt->SetSizeDelta({120, 120});
        auto* face = sm->gmBtn->gameObject()->GetComponent<Image>();
        face->SetSprite(uikit::SpriteOf(InterfaceArtKey("console")));
        face->SetColor(Color::white());
        auto* caption = RectTransform::Of(sm->gmBtn->transform()->Find("Text")->gameObject());
        caption->SetAnchoredPosition({0, -80});
        caption->SetSizeDelta({160, 50});
        caption->gameObject()->GetComponent<Text>()->SetFontSize(30);
    }

    // The clone button with its charges (or the cool-down seconds), lower right.
    Button* copyBtn = MakeButton("copyBtn", hud, {1.0f, 0.0f}, {-150, 260}, "秘偶");
    Text* copyNum = Label("copyNum", hud, {1.0f, 0.0f}, {-150, 170}, "秘偶x0", 34, {280, 50});

    // The console panel: the console's own model when it is there, else an empty panel whose
    // full-screen image is its dimmed background; hidden until opened.
    GameObject* gmPanel = ModelIfRegistered(kGMPanelKey, top);
    if (!gmPanel) {
        gmPanel = Stretched("GMPanel", top);
        gmPanel->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    }
    gmPanel->SetActive(false);
    sm->GMPanelObj = gmPanel;

    // Boss warnings, hit flashes and sparks, the level-up glow, the steering hint: over the HUD, under
    // the panels.
    StageFeedback::Build(canvas, RectTransform::Of(headStrip))->transform()->SetSiblingIndex(
        hud->GetSiblingIndex() + 1);

    // F4: the run report over the HUD; it belongs to the stage and goes with it.
    bot::RunReportOverlay::Place();

    // The toast banner, above the panels.
    GameObject* banner = BuildBannerModel();
    banner->transform()->SetParent(top, false);

    // --- the world ---
    GameObject* lightGo = GameObject::Create("Directional Light");
    lightGo->transform()->SetLocalRotation(Quaternion::Euler(50, -30, 0));
    lightGo->AddComponent<Light>();

    // The avatar first: the ground segments look it up by its tag, and stage setup reads its speed.
    GameObject* avatar = BuildPlayerModel();
    avatar->SetName("Player");
    avatar->SetTag("Player");
    avatar->SetLayer(GameLayers::kPlayer);
    AttachAvatarHealthBar(avatar);
    GameObject* copyParent = GameObject::Create("CopyParent");
    copyParent->transform()->SetParent(avatar->transform(), false);
    copyParent->SetActive(false);
    GameObject* rig = BuildCameraRigModel();
    auto* player = avatar->AddComponent<Player>();
    player->CopyParent = copyParent->transform();
    player->camera = rig->transform();
    player->copyBtn = copyBtn;
    player->copyNum = copyNum;
    player->addressPlayerPrefab = kPlayerKey;
    for (int i = 0; i < 2; ++i) {
        GameObject* segment = BuildTrunkModel();
        segment->transform()->SetPosition({0, 0, float(i) * TrunkControl::kSegmentLength});
    }

    // The escort parent shares the avatar's parent (the scene root) and follows it.
    Transform* zushi = GameObject::Create("ZuShiParent")->transform();
    sm->zushiParent = zushi;
    player->zushiParent = zushi;
    for (const char* pool : {"Enemy", "Buff", "OrbManager", "BulletDamage", "Bullet"}) Pool::Create(pool);

    // The music object is the sound work's model: asked for only when it is registered.
    if (AssetCatalogue::Get().Contains(kBgMusicKey, AssetKind::Model)) sm->stationsceneBgMusic = kBgMusicKey;
    sm->addressPlayerPrefab = kPlayerKey;

    // The prepare screen is part of the stage: made by its key when that model is there.
    if (GameObject* prepare = ModelIfRegistered(kPreparePanelKey, normal)) {
        if (auto* rt = RectTransform::Of(prepare)) rt->Stretch();
        if (auto* panel = prepare->GetComponent<UIBase>()) ui->AddUI(panel);
    }
    return sm;
}

}  // namespace corvane
