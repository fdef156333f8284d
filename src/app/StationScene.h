// The stage scene "StationScene": what its scene file would hold, built in code.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
}
class StationManager;

// Registers the scene factory under "StationScene", with the stage's models.
void RegisterStationScene(platform::AssetCatalogue& catalogue);

// Builds the scene in the running engine: the stage manager and the objects its fields name (the HUD
// texts, the progress bar, the rank strip, the win, lose and console buttons, the console panel, the
// two screen layers with the panel manager, the loading cache, the escort parent and the five pools),
// the avatar with its copy parent, the camera rig and the light, two ground segments, the banner, and
// the prepare screen and console panel models when they are registered. The win and lose buttons and
// the key A are on only with the development controls (DevControls). Returns the stage manager.
StationManager* BuildStationScene();

}  // namespace corvane
