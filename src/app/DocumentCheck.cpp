/*
 * Sets up an engine with the game's assets and scenes registered, then runs a caller's check over
 * a set of document keys. Registering is what fills the libraries' lists of required documents, so
 * it has to be done before a validator asks for them. Problems gather in one list that the
 * validator hands on.
 */
#include "app/DocumentCheck.h"

#include "app/AssetSetup.h"
#include "app/LoginScene.h"
#include "app/MainScene.h"
#include "app/StationScene.h"
#include "platform/AssetCatalogue.h"
#include "platform/DocumentError.h"
#include "platform/DocumentFolder.h"
#include "platform/Log.h"

namespace corvane {

namespace fs = std::filesystem;

// engine_ is the first member, so it is up before the catalogue is asked for and is destroyed
// after the other members.
DocumentCheck::DocumentCheck(const fs::path& assetsDir) : assetsDir_(assetsDir) {
    engine_.log().SetConsole(false);
    auto& catalogue = platform::AssetCatalogue::Get();
    catalogue.SetAssetsRoot(assetsDir.string());
    RegisterShippedAssets(catalogue);
    RegisterLoginScene(catalogue);
    RegisterHomeScene(catalogue);
    RegisterStationScene(catalogue);
}

void DocumentCheck::CheckEach(const std::set<std::string>& keys, const platform::DocumentFolder& folder,
                              const char* builds, const std::function<void(const std::string&)>& check) {
    const fs::path dir = folder.PathIn(assetsDir_);
    for (const auto& key : keys) {
        const std::string shown = folder.ShownName(key);
        if (!fs::is_regular_file(platform::DocumentFolder::FileOf(dir, key))) {
            problems_.push_back(shown + ": missing: the game builds the " + builds + " \"" + key + "\" from it");
            continue;
        }
        // A failure ends only its own key's check, so one run reports on all the keys.
        try {
            check(key);
        } catch (const platform::DocumentError& e) {
            problems_.push_back(e.what());  // it names its file (a shared parts list once per model that includes it)
        } catch (const std::exception& e) {
            problems_.push_back(shown + ": " + e.what());
        }
    }
}

}  // namespace corvane
