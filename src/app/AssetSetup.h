// Registers the shipped asset folders with the catalogue: the 25 tables, the icons and the quality frames.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace corvane {

namespace platform {
class AssetCatalogue;
class Sprite;
}  // namespace platform

// The audio object's model (ReadJson.audioPool), registered by the build that has sound.
inline constexpr const char* kAudioPoolModelKey = "AudioPool";
// Quality frames 0..5 (0: no quality) are what ReadJson.qualityImage holds, by index.
inline constexpr int kQualityImageCount = 6;

// Catalogue key of an interface picture (assets/art/ui/<name>.png): buttons, panels, stars, arrows,
// the experience and gem marks, the health bars, the console opener, the title art and logo.
std::string InterfaceArtKey(const std::string& name);

// Catalogue key of the quality frame picture of quality n (assets/art/quality/<n>.png).
std::string QualityImageKey(int quality);

// tables/<key>.json -> text key <key>; art/icons/<n>.png -> texture key <n>;
// art/quality/<n>.png -> texture key QualityImageKey(n); art/ui/<name>.png -> InterfaceArtKey(name); the sounds and their models (AudioModels.h);
// the weapons' models (RegisterWeaponModels); the battle panels' models (RegisterBattlePanels).
// Returns the number of keys registered.
int RegisterShippedAssets(platform::AssetCatalogue& catalogue);

// The shipped service identifiers (assets/settings/standin.settings) for every setting the run has not
// set already. Returns false when the file cannot be read (logged).
bool ApplyShippedSettings(const platform::AssetCatalogue& catalogue);

// ReadJson.qualityImage as the first scene supplies it: the frame of quality n at index n, loaded now.
// A missing or unreadable picture leaves an empty sprite at its index (the catalogue logs why).
std::vector<std::shared_ptr<platform::Sprite>> LoadQualityImages(platform::AssetCatalogue& catalogue);

}  // namespace corvane
