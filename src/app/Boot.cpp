/*
 * Starts the program without a window, waits for its data to load and writes a report. It sets up
 * the engine and the asset catalogue, listens for the loaded event, and only then creates the data
 * hub whose loading raises it. Frames are pumped until the event arrives or the simulated time
 * runs out. The report is written in either case, and the exit code tells which one happened.
 */
#include "app/Boot.h"

#include <ostream>

#include "app/AssetSetup.h"
#include "app/StationScene.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "online/AppInterface.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;

int RunHeadlessBoot(const BootOptions& options, std::ostream& out) {
    Engine engine(options.seed);
    engine.log().SetConsoleShowsInfo(false);
    Application::Get().ApplyEnvironmentOverrides();

    AssetCatalogue& catalogue = AssetCatalogue::Get();
    const int keys = RegisterShippedAssets(catalogue);
    RegisterStationScene(catalogue);
    out << "assets: " << keys << " keys under " << catalogue.assetsRoot() << "\n";

    int readyEvents = 0;
    // Its value is never used: its address identifies the listener. The removal near the end
    // passes the same address with an empty lambda, so the address is what has to match, not the
    // function.
    int readyKey = 0;
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                                                 EventHandlerFunction(&readyKey, [&] { ++readyEvents; }));

    // The data hub is the first object of the first scene; it loads everything on its own.
    GameObject* hub = GameObject::Create("ReadJson");
    ReadJson* data = hub->AddComponent<ReadJson>();
    AppInterface::Instance()->CreatAd();  // once at start-up, until the login step does it
    // False means that options.maxSeconds passed without the event. The run still continues, so
    // the counts below show how far loading got.
    const bool ready = engine.RunUntil([&] { return readyEvents > 0; }, options.maxSeconds);

    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        out << "table " << key << ": " << data->ListOf<R>().size() << " rows\n";
    });
    out << "tables loaded: " << data->tablesLoaded() << "/" << kTableCount
        << ", attributes indexed: " << data->AttributeDics.size() << ", icons: " << data->iconsArrived() << "/"
        << data->iconsNeeded() << "\n";

    const bool hadSave = data->LoadLocalSave();
    PlayerData& profile = *PlayerData::Instance();
    out << "profile (" << (hadSave ? "stored" : "new") << ", " << Application::Get().persistentDataPath()
        << "): level " << profile.LV() << ", coins " << profile.CoinNum() << ", stage " << profile.UnlockLevel()
        << " unlocked, " << profile.Equipment_Has().size() << " items in the bag\n";

    if (options.bot)
        out << "bot: stages cannot be played yet (the battle is still being built); booted and loaded only\n";

    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                                                    EventHandlerFunction(&readyKey, [] {}));
    // The engine is stepped one more frame after the quit request, while the catalogue and the hub
    // still exist.
    engine.Quit();
    engine.Step(1);
    out << (ready ? "start-up complete" : "start-up did not finish: see the log above") << "\n";
    return ready ? 0 : 1;
}

}  // namespace corvane
