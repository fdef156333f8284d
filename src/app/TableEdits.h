// Table edits taken while a development window runs (the setting "dev_watch"): an edited tables folder
// is held to the validator; a set it accepts is read and held by the data hub, and the home scene is
// built again on it at its next show: at once when the home scene is showing, otherwise when the login
// or the stage hands over to it. The ready event is not sent again (the login's account step has run),
// and the home scene's screens are all new, so none holds a row of the old lists. A refused edit is
// shown on the watcher's overlay and logged; the game goes on with the tables it had.
#pragma once
#include <filesystem>

namespace corvane {

namespace platform {
class EditWatcher;
}

void WatchTableEdits(platform::EditWatcher& watcher, const std::filesystem::path& assetsDir);

// What `--watch` turns on in a window: the watcher over the running assets folder's layouts and tables.
platform::EditWatcher* WatchAssetEdits();

}  // namespace corvane
