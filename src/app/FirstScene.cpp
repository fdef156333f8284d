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
#include "app/ScreenLayout.h"
#include "battle/LoadPanel.h"
#include "battle/SceneLoader.h"
#include "core/LogManager.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/ComfortSettings.h"
#include "profile/LanguageSetting.h"

namespace corvane {

using namespace platform;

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

constexpr const char* kLoadingScreen = "FirstScene";

void BuildLoadingScreen() {
    LayoutLibrary::Get().Require(kLoadingScreen);
    BuildScreenLayout(kLoadingScreen, [](GameObject* root) {
        auto* panel = root->GetComponentInChildren<LoadPanel>(true);
        panel->sceneName = kLoginSceneKey;
        panel->waitForStartupData = true;
    });
}

}  // namespace

void LoadFirstScene() {
    GameLayers::Register(Engine::Get());
    RegisterGameAssets();
    ComfortSettings::Get().largeText();  // the stored text size from the first screen on
    LanguageSetting::Get().Apply();      // and the stored language
    PlaceFileLog();
    PlaceDataHub();
    BuildLoadingScreen();
}

}  // namespace corvane
