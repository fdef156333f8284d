// The first scene of every run: it registers the game's assets, places the file log and the data hub
// (both kept for the whole run), and shows the loading screen while the tables and icon textures
// load. Then it hands over to the login scene, which waits for the same data itself and whose
// account step puts the stored save into the live record (once, also when playing offline) before
// anything can store the profile; the login then loads the home scene.
#include "app/FirstScene.h"

#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "battle/GameLayers.h"
#include "app/LoginScene.h"
#include "app/MainScene.h"
#include "app/StationScene.h"
#include "app/UiKit.h"
#include "battle/LoadPanel.h"
#include "battle/SceneLoader.h"
#include "core/LogManager.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace corvane {

using namespace platform;
using namespace uikit;

namespace {

void RegisterGameAssets() {
    AssetCatalogue& catalogue = AssetCatalogue::Get();
    // What the program (or a test) registered already stays as it is.
    if (!catalogue.Contains("box", AssetKind::Text)) RegisterShippedAssets(catalogue);
    ApplyShippedSettings(catalogue);
    if (!catalogue.Contains(kLoginSceneKey, AssetKind::Scene)) RegisterLoginScene(catalogue);
    if (!catalogue.Contains(SceneLoader::kHomeScene, AssetKind::Scene)) RegisterHomeScene(catalogue);
    if (!catalogue.Contains(SceneLoader::kStationScene, AssetKind::Scene)) RegisterStationScene(catalogue);
}

void PlaceFileLog() {
    if (LogManager::Instance()) return;
    GameObject* go = GameObject::Create("LogManager");
    GameObject::KeepAcrossScenes(go);
    go->AddComponent<LogManager>();
}

void PlaceDataHub() {
    if (ReadJson::Existing()) return;
    GameObject* go = GameObject::Create("ReadJson");
    go->SetActive(false);
    auto* data = go->AddComponent<ReadJson>();
    // The audio object's model, when this build has one (its absence is not an error: no sound).
    if (AssetCatalogue::Get().Contains(kAudioPoolModelKey, AssetKind::Model)) data->audioPool = kAudioPoolModelKey;
    data->qualityImage = LoadQualityImages(AssetCatalogue::Get());
    go->SetActive(true);
}

void BuildLoadingScreen() {
    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    Stretched("Background", canvas)->AddComponent<Image>()->SetColor({0.12f, 0.1f, 0.16f, 1});
    Label("Title", canvas, {0.5f, 0.5f}, {900, 160}, {0, 300}, "Corvane", 120);

    GameObject* panelGo = Stretched("LoadPanel", canvas);
    panelGo->SetActive(false);
    auto* panel = panelGo->AddComponent<LoadPanel>();
    GameObject* bar = Box("Bar", panelGo->transform(), {0.5f, 0.5f}, {820, 44}, {0, -560});
    bar->AddComponent<Image>()->SetColor({0.06f, 0.05f, 0.08f, 1});
    GameObject* fill = Box("process", bar->transform(), {0.5f, 0.5f}, {800, 28}, {0, 0});
    auto* process = fill->AddComponent<Image>();
    process->SetColor({0.95f, 0.75f, 0.3f, 1});
    process->SetType(Image::Type::Filled);
    process->SetFillMethod(Image::FillMethod::Horizontal);
    process->SetFillAmount(0);
    panel->process = process;
    panel->tips = Label("tips", panelGo->transform(), {0.5f, 0.5f}, {960, 140}, {0, -660}, "", 40);
    panel->retryBtn = MakeButton("retryBtn", panelGo->transform(), {0.5f, 0.5f}, {320, 120}, {0, -820}, "重试", 48);
    panel->retryBtn->gameObject()->SetActive(false);  // only after a failed load
    panel->sceneName = kLoginSceneKey;
    panel->waitForStartupData = true;
    panelGo->SetActive(true);
}

}  // namespace

void LoadFirstScene() {
    GameLayers::Register(Engine::Get());
    RegisterGameAssets();
    PlaceFileLog();
    PlaceDataHub();
    BuildLoadingScreen();
}

}  // namespace corvane
