/*
 * Ties edits of the tables folder to the running game through two callbacks given to the watcher.
 * The first validates and stages the edited set and answers with problem lines; the second, for an
 * accepted set, decides when the home scene shows it.
 */
#include "app/TableEdits.h"

#include <string>
#include <vector>

#include "battle/SceneLoader.h"
#include "data/ReadJson.h"
#include "data/TableValidator.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/EditWatcher.h"

namespace corvane {

using namespace platform;

void WatchTableEdits(EditWatcher& watcher, const std::filesystem::path& assetsDir) {
    const std::filesystem::path tables = assetsDir / "tables";
    const std::filesystem::path art = assetsDir / "art";
    watcher.WatchFolder(
        tables,
        [tables, art] {
            // Validation comes first, and any problem returns before the data hub is touched, so
            // the tables in use stay as they were.
            std::vector<std::string> problems = TableValidator::ValidateLines(tables, art);
            if (!problems.empty()) return problems;
            // Without a data hub the edit is answered with a problem line, since an empty list
            // would pass for acceptance.
            ReadJson* data = ReadJson::Existing();
            if (!data) return std::vector<std::string>{"table edit: the game has no tables loaded to replace"};
            return data->StageTables(tables);
        },
        [] {
            if (Engine::Get().activeSceneName() == SceneLoader::kHomeScene) {
                Debug::Log("table edit accepted: the home scene is built again on the edited tables");
                SceneLoader::Load(SceneLoader::kHomeScene);
            } else {
                Debug::Log("table edit accepted: the home scene takes the edited tables when it is next shown");
            }
        });
}

EditWatcher* WatchAssetEdits() {
    EditWatcher* watcher = EditWatcher::Place();
    WatchTableEdits(*watcher, AssetCatalogue::Get().assetsRoot());
    Debug::Log("watching assets/layouts and assets/tables for edits");
    return watcher;
}

}  // namespace corvane
