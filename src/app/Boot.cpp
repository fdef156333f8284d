#include "app/Boot.h"

#include <ostream>

#include "app/FirstScene.h"
#include "core/UIManager.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "online/AppInterface.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;

int RunHeadlessBoot(const BootOptions& options, std::ostream& out) {
    Engine engine(options.seed);
    engine.log().SetConsoleShowsInfo(false);
    Application::Get().ApplyEnvironmentOverrides();

    const auto stored = Prefs::Get().Find(ReadJson::kSavedDataKey);
    const bool hadSave = stored && !stored->empty();

    // The same first scene as in a window: loading screen, data hub, stored save, then home.
    LoadFirstScene();
    AssetCatalogue& catalogue = AssetCatalogue::Get();
    out << "assets: " << catalogue.Keys(AssetKind::Text).size() + catalogue.Keys(AssetKind::Texture).size()
        << " files under " << catalogue.assetsRoot() << "\n";
    AppInterface::Instance()->CreatAd();  // once at start-up, until the login step does it
    const bool ready = engine.RunUntil(
        [&] {
            auto* ui = UIManager::Existing();
            return engine.activeSceneName() == "MainScene" && ui && ui->GetUIPanel("UIPanel/HomePanel");
        },
        options.maxSeconds);
    ReadJson* data = ReadJson::Instance();

    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        out << "table " << key << ": " << data->ListOf<R>().size() << " rows\n";
    });
    out << "tables loaded: " << data->tablesLoaded() << "/" << kTableCount
        << ", attributes indexed: " << data->AttributeDics.size() << ", icons: " << data->iconsArrived() << "/"
        << data->iconsNeeded() << "\n";

    PlayerData& profile = *PlayerData::Instance();
    out << "profile (" << (hadSave ? "stored" : "new") << ", " << Application::Get().persistentDataPath()
        << "): level " << profile.LV() << ", coins " << profile.CoinNum() << ", stage " << profile.UnlockLevel()
        << " unlocked, " << profile.Equipment_Has().size() << " items in the bag\n";

    engine.Quit();
    engine.Step(1);
    out << (ready ? "start-up complete: home scene shown" : "start-up did not reach the home scene: see the log above")
        << "\n";
    return ready ? 0 : 1;
}

}  // namespace corvane
