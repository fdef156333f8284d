/*
 * Plays the start-up through to the home scene without a window and writes a report of what
 * arrived: assets, tables, frames, profile, login and account step. The stored save is looked up
 * before the first scene loads, because the run itself may set it aside, and that earlier text
 * later decides how the profile is described. After the report it quits, gives uploads a limited
 * time and turns the outcome into an exit code.
 */
#include "app/Boot.h"

#include <ostream>

#include "app/AssetSetup.h"
#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "core/UIManager.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "online/AppInterface.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/Sprite.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;

int RunHeadlessBoot(const BootOptions& options, std::ostream& out) {
    Engine engine(options.seed);
    engine.log().SetConsoleShowsInfo(false);
    engine.SetPresentsFrames(false);  // headless: nobody sees a frame
    // Comes before the first scene so that the scene already sees the overridden settings.
    Application::Get().ApplyEnvironmentOverrides();

    // An empty stored text counts as no save.
    const auto stored = Prefs::Get().Find(ReadJson::kSavedDataKey);
    const bool hadSave = stored && !stored->empty();

    // The same first scene as in a window: loading screen and data hub, the login, then home.
    LoadFirstScene();
    AssetCatalogue& catalogue = AssetCatalogue::Get();
    // Counts text and texture keys; sounds and models are not part of this number.
    out << "assets: " << catalogue.Keys(AssetKind::Text).size() + catalogue.Keys(AssetKind::Texture).size()
        << " files under " << catalogue.assetsRoot() << "\n";
    // False when home was not reached within the limit. The report is still written in that case,
    // to show how far the run came.
    const bool ready = RunToHomeAsPlayer(options.maxSeconds);
    ReadJson* data = ReadJson::Instance();

    // The second argument is a tag whose nested type names the table's row class; its value is
    // unused, and it picks the ListOf to count.
    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        out << "table " << key << ": " << data->ListOf<R>().size() << " rows\n";
    });
    out << "tables loaded: " << data->tablesLoaded() << "/" << kTableCount
        << ", attributes indexed: " << data->AttributeDics.size() << ", icons: " << data->iconsArrived() << "/"
        << data->iconsNeeded() << "\n";

    int frames = 0;
    // Counts sprites that have a texture. LoadQualityImages leaves an empty sprite for a missing
    // picture, so the list's size alone would report 6 of 6.
    for (const auto& sprite : data->qualityImage) frames += sprite && sprite->texture() ? 1 : 0;
    out << "quality frames: " << frames << "/" << kQualityImageCount
        << ", audio object: " << (data->audioPool.empty() ? "none registered" : data->audioPool) << "\n";

    // A stored text the reader refused has been set aside under the backup key: the run plays a new profile.
    const auto setAside = Prefs::Get().Find(ReadJson::kSavedDataBackupKey);
    // The backup must equal the text found at the start. A backup left by an earlier run with
    // different content does not make this run's save count as refused, so the profile is still
    // reported as stored.
    const bool readSave = hadSave && !(setAside && *setAside == *stored);
    PlayerData& profile = *PlayerData::Instance();
    out << "profile (" << (readSave ? "stored" : "new") << ", " << Application::Get().persistentDataPath()
        << "): level " << profile.LV() << ", coins " << profile.CoinNum() << ", stage " << profile.UnlockLevel()
        << " unlocked, " << profile.Equipment_Has().size() << " items in the bag\n";

    AppInterface* app = AppInterface::Instance();
    // Any value other than exactly "wechat" is reported as the second variant.
    const std::string login = Application::Get().Setting(kLoginVariantSetting) == "wechat" ? "WeChat" : "TapTap";
    out << "login (" << login << "): ";
    // Tied to ready, because home is reached through the login; a run that stopped earlier must
    // not claim a sign-in.
    if (ready && login == "TapTap")
        out << "signed in as " << TextOf(profile.OpenId()) << ", real-name check passed; ";
    if (!app->IsServerConfigured()) {
        out << "no game server configured, played offline";
    } else {
        switch (app->accountStep()) {
            case AppInterface::AccountStep::Succeeded:
                out << "account step done with the game server, player id " << TextOf(profile.PId());
                break;
            case AppInterface::AccountStep::Failed:
                out << "the game server could not be reached (" << app->accountError() << "), played offline";
                break;
            // Neither success nor failure, for example when the time limit ran out while the
            // request was still under way.
            default:
                out << "the account step did not finish";
        }
    }
    out << "; stored save " << (app->storedSaveLoaded() ? "in use" : "none") << "\n";

    // Comes after the report, which reads the live profile and data objects.
    engine.Quit();
    engine.Step(1);
    // The quit-time upload (and a score post still going) get a bounded wait, never an endless one.
    if (!AppInterface::FinishUploads(options.uploadWaitSeconds))
        out << "quit: uploads still unfinished after " << options.uploadWaitSeconds << " s, left behind\n";
    out << (ready ? "start-up complete: home scene shown" : "start-up did not reach the home scene: see the log above")
        << "\n";
    // Depends on reaching home alone: playing offline, a missing frame or an unfinished upload
    // shows in the report but still gives 0.
    return ready ? 0 : 1;
}

}  // namespace corvane
