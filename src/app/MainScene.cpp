#include "app/MainScene.h"

#include <string>

#include "app/HomeModels.h"
#include "app/UiKit.h"
#include "battle/Effect.h"
#include "battle/GameManager.h"
#include "battle/SceneLoader.h"
#include "core/ResourcesManager.h"
#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/battle/StationPanel.h"
#include "ui/home/SetPanel.h"

namespace corvane {

using namespace platform;
using namespace uikit;

namespace {

// A content or sub-panel from its model when the catalogue has one; otherwise (the screen is not in
// this build yet) an empty panel object, so the indexes stay where the tabs expect them. Inactive.
GameObject* PanelOrEmpty(const char* key, const std::string& emptyName, Transform* parent) {
    auto& catalogue = AssetCatalogue::Get();
    if (catalogue.Contains(key, AssetKind::Model))
        if (auto model = catalogue.LoadNow<ModelAsset>(key))
            if (GameObject* go = model->Instantiate(parent)) {
                go->SetActive(false);
                if (auto* rt = RectTransform::Of(go)) rt->Stretch();
                return go;
            }
    if (emptyName.empty()) return nullptr;
    GameObject* go = Stretched(emptyName, parent);
    go->SetActive(false);
    return go;
}

}  // namespace

void RegisterHomeScene(AssetCatalogue& catalogue) {
    RegisterHomeModels(catalogue);
    catalogue.RegisterScene(SceneLoader::kHomeScene, [] { BuildMainScene(); });
}

GameManager* BuildMainScene() {
    // Back to front: the backdrop, the tab contents, the ordinary panel layer (the home panel), the
    // upper layer (the stage select's sub-panels), the banner.
    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    Stretched("Background", canvas)->AddComponent<Image>()->SetColor({0.17f, 0.13f, 0.2f, 1});
    Transform* content = Stretched("Content", canvas)->transform();
    Transform* normal = Stretched("Normal", canvas)->transform();
    Transform* top = Stretched("Top", canvas)->transform();
    auto* ui = canvasGo->AddComponent<UIManager>();
    ui->normal = normal;
    ui->top = top;
    GameObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();

    GameObject* managerGo = GameObject::Create("GameManager");
    auto* gm = managerGo->AddComponent<GameManager>();
    gm->mainsceneBgMusic = homekeys::kHomeMusic;

    gm->Panels.emplace_back(PanelOrEmpty(homekeys::kEquipPanel, "EquipPanel", content));
    gm->Panels.emplace_back(PanelOrEmpty(homekeys::kBoxPanel, "BoxPanel", content));
    GameObject* station = PanelOrEmpty(homekeys::kStationPanel, "StationPanel", content);
    gm->Panels.emplace_back(station);
    gm->Panels.emplace_back(PanelOrEmpty(homekeys::kRankPanel, "RankPanel", content));
    gm->Panels.emplace_back(PanelOrEmpty("", "TalentPanel", content));  // talents: a tip only, for now

    // The stage select's sub-panels pop over everything but the banner.
    if (auto* select = station->GetComponent<StationPanel>()) {
        select->blessPanel = PanelOrEmpty(homekeys::kBlessPanel, "", top);
        select->signinPanel = PanelOrEmpty(homekeys::kSignInPanel, "", top);
        select->setPanel = PanelOrEmpty(homekeys::kSetPanel, "", top);
        if (select->setPanel)
            if (auto* settings = select->setPanel->GetComponent<SetPanel>()) settings->_StationPanel = station;
    }

    // The banner: shrunk to nothing until a tip pops it.
    GameObject* bannerGo = Box("Banner", canvas, {0.5f, 1.0f}, {540, 120}, {0, -420});
    auto* bannerBg = bannerGo->AddComponent<Image>();
    bannerBg->SetRaycastTarget(false);
    auto* banner = bannerGo->AddComponent<Effect>();
    banner->bg = bannerBg;
    banner->bgs = {FlatSprite("banner_1", {0.25f, 0.25f, 0.28f, 0.92f}, {0.55f, 0.55f, 0.6f, 1}, 64, 32, 3),
                   FlatSprite("banner_3", {0.42f, 0.24f, 0.1f, 0.92f}, {0.99f, 0.82f, 0.62f, 1}, 64, 32, 3),
                   FlatSprite("banner_5", {0.45f, 0.12f, 0.1f, 0.92f}, {1, 0.9f, 0.39f, 1}, 64, 32, 3)};
    bannerBg->SetSprite(banner->bgs[0]);
    banner->text = Label("Text", bannerGo->transform(), {0.5f, 0.5f}, {520, 100}, {0, 0}, "", 44);
    gm->effect = banner;
    return gm;
}

}  // namespace corvane
