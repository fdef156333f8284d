// The first scene, until the login scene exists: it registers the game's assets, places the file log
// and the data hub (both kept for the whole run), and shows the loading screen. The bar follows the
// tables and icon textures; when they are in, the stored save becomes the live record (as the login's
// account step does: without it the first profile change would store the default record over the
// player's progress); then the home scene is loaded and the bar follows that load.
#include "app/FirstScene.h"

#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "app/MainScene.h"
#include "app/StationScene.h"
#include "app/UiKit.h"
#include "app/bot/RunReportOverlay.h"
#include "battle/LoadPanel.h"
#include "core/LogManager.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;
using namespace uikit;

namespace {

// The audio object's model, when this build has one (its absence is not an error: no sound).
constexpr const char* kAudioPoolKey = "AudioPool";

void RegisterGameAssets() {
    AssetCatalogue& catalogue = AssetCatalogue::Get();
    // What the program (or a test) registered already stays as it is.
    if (!catalogue.Contains("box", AssetKind::Text)) RegisterShippedAssets(catalogue);
    if (!catalogue.Contains("MainScene", AssetKind::Scene)) RegisterHomeScene(catalogue);
    if (!catalogue.Contains("StationScene", AssetKind::Scene)) RegisterStationScene(catalogue);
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
    if (AssetCatalogue::Get().Contains(kAudioPoolKey, AssetKind::Model)) data->audioPool = kAudioPoolKey;
    for (int quality = 0; quality <= 5; ++quality) data->qualityImage.push_back(SpriteOf(QualityImageKey(quality)));
    go->SetActive(true);
}

// The stored save into the live record, as the login's account step does.
void LoadStoredSave() {
    auto stored = Prefs::Get().Find(ReadJson::kSavedDataKey);
    if (!stored || stored->empty()) {
        Debug::Log("未获取到本地存档，不上传存档数据");
        return;
    }
    if (ReadJson::Instance()->LoadLocalSave()) {
        PlayerData* profile = PlayerData::Instance();
        Debug::Log("获取到本地存档数据: 等级" + std::to_string(profile->LV()) + ", 已解锁第" +
                   std::to_string(profile->UnlockLevel()) + "关");
    }
    // An unreadable save has been set aside and logged by the data hub; the run goes on with a new one.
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
    panel->sceneName = "MainScene";
    panel->waitForStartupData = true;
    panel->onStartupDataReady = LoadStoredSave;
    panelGo->SetActive(true);
}

}  // namespace

void LoadFirstScene() {
    RegisterGameAssets();
    PlaceFileLog();
    PlaceDataHub();
    bot::RunReportOverlay::Place();  // F4 during a stage
    BuildLoadingScreen();
}

}  // namespace corvane
