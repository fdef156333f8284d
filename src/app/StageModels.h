// The stage's models, registered in the catalogue by key: the avatar (and its copies), every monster
// and boss of the shipped enemy table, the buff pickups, the glove, the ground segment, the camera rig
// and the toast banner. The 3D ones are described in assets/models/<key>.json.
#pragma once
#include <string>
#include <vector>

#include "battle/StageModelKeys.h"

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
}  // namespace platform

// The monster and boss model keys (the `show` keys of the shipped enemy table): the documents
// models/Monster_*.json and models/Boss_*.json.
std::vector<std::string> StageMonsterKeys();

// Registers every model above; returns how many keys.
int RegisterStageModels(platform::AssetCatalogue& catalogue);

// The builders behind the keys (the scene factory uses some of them directly).
platform::GameObject* BuildPlayerModel();
// The avatar's own health bar over its head (the escort copies, built from the same model, have none).
void AttachAvatarHealthBar(platform::GameObject* avatar);
platform::GameObject* BuildTrunkModel();
platform::GameObject* BuildCameraRigModel();
platform::GameObject* BuildBannerModel();

}  // namespace corvane
