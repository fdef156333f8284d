#include "app/MainScene.h"

#include <string>

#include "app/HomeModels.h"
#include "app/ScreenLayout.h"
#include "battle/Effect.h"
#include "battle/GameManager.h"
#include "battle/SceneLoader.h"
#include "core/ResourcesManager.h"
#include "core/UIManager.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/battle/StationPanel.h"
#include "ui/home/SetPanel.h"

namespace corvane {

using namespace platform;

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
    GameObject* go = GameObject::Create<RectTransform>(emptyName);
    go->transform()->SetParent(parent, false);
    RectTransform::Of(go)->Stretch();
    go->SetActive(false);
    return go;
}

}  // namespace

void RegisterHomeScene(AssetCatalogue& catalogue) {
    LayoutLibrary::Get().Require(SceneLoader::kHomeScene);
    RegisterHomeModels(catalogue);
    catalogue.RegisterScene(SceneLoader::kHomeScene, [] {
        // Tables edited while the game ran are taken here, when the old scene is gone and nothing of the
        // new one has read the old lists.
        if (ReadJson* data = ReadJson::Existing()) data->TakeStagedTables();
        BuildMainScene();
    });
}

GameManager* BuildMainScene() {
    // Back to front: the backdrop, the tab contents, the ordinary panel layer (the home panel), the
    // upper layer (the stage select's sub-panels), the banner.
    GameObject* canvasGo = BuildScreenLayout(SceneLoader::kHomeScene);
    Transform* content = WidgetAt(canvasGo, "Content")->transform();
    Transform* top = WidgetAt(canvasGo, "Top")->transform();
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

    // The banner: shrunk to nothing until a tip pops it; its three looks by importance.
    auto* banner = WidgetAt(canvasGo, "Banner")->GetComponent<Effect>();
    banner->bgs = {StyleSprite("banner_1"), StyleSprite("banner_3"), StyleSprite("banner_5")};
    gm->effect = banner;
    return gm;
}

}  // namespace corvane
