// Registers the shipped asset folders with the catalogue: the 25 tables, the icons and the quality frames.
#pragma once
#include <string>

namespace corvane {

namespace platform {
class AssetCatalogue;
}

// Catalogue key of the quality frame picture of quality n (assets/art/quality/<n>.png).
std::string QualityImageKey(int quality);

// tables/<key>.json -> text key <key>; art/icons/<n>.png -> texture key <n>;
// art/quality/<n>.png -> texture key QualityImageKey(n); the weapons' models (RegisterWeaponModels);
// then the battle panels' models (RegisterBattlePanels). Returns the number of keys registered.
int RegisterShippedAssets(platform::AssetCatalogue& catalogue);

}  // namespace corvane
