// The home scene "MainScene": what its scene file would hold, built in code.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
}
class GameManager;

// Registers the scene factory under "MainScene" and the home models (RegisterHomeModels).
void RegisterHomeScene(platform::AssetCatalogue& catalogue);

// Builds the scene in the running engine: the canvas with the content panels of the home tabs
// (GameManager::Panels 0 equipment, 1 chests, 2 stage select, 3 ranking, 4 talent), the two panel
// layers with the panel manager, the loading cache, the stage select's sub-panels, the toast banner,
// and GameManager with its music key. Returns the manager.
GameManager* BuildMainScene();

}  // namespace corvane
