#include "app/StationScene.h"

#include "app/ScreenLayout.h"

#include "app/AssetSetup.h"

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
#include "platform/ui/LayoutLibrary.h"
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

}  // namespace

void RegisterStationScene(AssetCatalogue& catalogue) {
    LayoutLibrary::Get().Require(SceneLoader::kStationScene);
    // The head's plate, the console cog and the button faces are interface pictures the layout names.
    catalogue.RegisterFolder("art/ui", AssetKind::Texture, ".png", InterfaceArtKey(""));
    RegisterStageModels(catalogue);
    catalogue.RegisterScene(SceneLoader::kStationScene, [] { BuildStationScene(); });
}

StationManager* BuildStationScene() {
    // Screen: the HUD below, then the ordinary panel layer, then the upper one (siblings draw in order).
    GameObject* canvasGo = BuildScreenLayout(SceneLoader::kStationScene);
    auto* ui = canvasGo->GetComponent<UIManager>();
    Transform* canvas = canvasGo->transform();
    Transform* hud = WidgetAt(canvasGo, "HUD")->transform();
    Transform* normal = ui->normal.Get();
    Transform* top = ui->top.Get();
    GameObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();

    GameObject* stationGo = GameObject::Create("StationManager");
    auto* sm = stationGo->AddComponent<StationManager>();

    // The stage head, the health and weapon counts, the rank strip and the buttons; settling at once
    // (win, lose) is for the development controls only.
    BindLayout(*sm, canvasGo, LayoutLibrary::Get().Document(SceneLoader::kStationScene)->file());
    GameObject* headStrip = WidgetAt(canvasGo, "headStrip");
    sm->_rankIcon->SetEnabled(false);  // drawn once a leaderboard answer brings the head: no blank square before
    const bool dev = DevControls::Enabled();
    sm->devControls = dev;
    sm->winBtn->gameObject()->SetActive(dev);
    sm->loseBtn->gameObject()->SetActive(dev);
    Button* copyBtn = WidgetAt(canvasGo, "HUD/copyBtn")->GetComponent<Button>();
    Text* copyNum = WidgetAt(canvasGo, "HUD/copyNum")->GetComponent<Text>();

    // The console panel: the console's own model when it is there, else an empty panel whose
    // full-screen image is its dimmed background; hidden until opened.
    GameObject* gmPanel = ModelIfRegistered(kGMPanelKey, top);
    if (!gmPanel) {
        gmPanel = GameObject::Create<RectTransform>("GMPanel");
        gmPanel->transform()->SetParent(top, false);
        RectTransform::Of(gmPanel)->Stretch();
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
