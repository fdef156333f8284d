// The stage's models, registered in the catalogue by key: the avatar (and its copies), every monster
// and boss of the shipped enemy table, the buff pickups, the glove, the ground segment, the camera rig
// and the toast banner. Each is a small 3D figure built from the engine's meshes.
#pragma once
#include <string>
#include <vector>

#include "battle/StageModelKeys.h"

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
}  // namespace platform

// The monster and boss model keys this file builds (the `show` keys of the shipped enemy table).
std::vector<std::string> StageMonsterKeys();

// Registers every model above; returns how many keys.
int RegisterStageModels(platform::AssetCatalogue& catalogue);

// The builders behind the keys (the scene factory uses some of them directly).
platform::GameObject* BuildPlayerModel();
// The avatar's own health bar over its head (the escort copies, built from the same model, have none).
void AttachAvatarHealthBar(platform::GameObject* avatar);
platform::GameObject* BuildMonsterModel(const std::string& key);
platform::GameObject* BuildMagicArrayModel(bool pair);
platform::GameObject* BuildHungryGloveModel();
platform::GameObject* BuildTrunkModel();
platform::GameObject* BuildCameraRigModel();
platform::GameObject* BuildBannerModel();

}  // namespace corvane
