// The stage scene "StationScene": what its scene file would hold, built in code.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
}
class StationManager;

// Registers the scene factory under "StationScene".
void RegisterStationScene(platform::AssetCatalogue& catalogue);

// Builds the scene in the running engine: the stage manager and the objects its fields name (the HUD
// texts, the progress bar, the rank strip, the win, lose and console buttons, the console panel, the
// two screen layers with the panel manager, the loading cache, the escort parent and the five pools).
// Returns the stage manager.
StationManager* BuildStationScene();

}  // namespace corvane
