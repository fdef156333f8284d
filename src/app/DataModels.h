// The game's side of the 3D models described in assets/models/: the game components the documents may
// name, and catalogue registration of a document under its key.
#pragma once
#include <functional>
#include <string>

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
class ModelLibrary;
}  // namespace platform

// Names the game's components for the model documents; doing it again changes nothing.
void RegisterModelComponents();
// The running engine's model library with the game's components and collision layers named, ready to
// read the game's documents.
platform::ModelLibrary& GameModels();

// Registers models/<key>.json under `key`: each instance is built from the document and `wire` fills
// what its components take from the tree, before anything wakes. A document that cannot be read is
// logged and gives no object, so the game goes on.
void RegisterDataModel(platform::AssetCatalogue& catalogue, const std::string& key,
                       std::function<void(platform::GameObject*)> wire = {});

}  // namespace corvane
