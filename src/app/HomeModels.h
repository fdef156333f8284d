// The models (prefabs) of the home scene, registered in the catalogue by key: the home panel, the stage
// select, the ranking tab and its row, the settings panel, the stage card, the home music object.
// The panel models come back inactive, every field wired: whoever places one switches it on.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
}  // namespace platform

namespace homekeys {
inline constexpr const char* kHomePanel = "UIPanel/HomePanel";
inline constexpr const char* kStationPanel = "UIPanel/StationPanel";
inline constexpr const char* kRankPanel = "UIPanel/RankPanel";
inline constexpr const char* kSetPanel = "UIPanel/SetPanel";
inline constexpr const char* kEquipPanel = "UIPanel/EquipPanel";   // built by the equipment screens
inline constexpr const char* kBoxPanel = "UIPanel/BoxPanel";       // built by the chest screens
inline constexpr const char* kBlessPanel = "UIPanel/BlessPanel";   // built by the reward screens
inline constexpr const char* kSignInPanel = "UIPanel/SignInPanel"; // built by the reward screens
inline constexpr const char* kInfoItem = "UIPanel/RankPanel/InfoItem";
inline constexpr const char* kStationItem = "UIPanel/StationPanel/StationItem";
// The home music object. The sound models own this key; until they are in the build, a silent
// stand-in (playing the audio clip of the same key, if there is one) is registered under it.
inline constexpr const char* kHomeMusic = "MainBgMusic";
// Art keys (registered by RegisterHomeModels): "stage/<file stem>" for assets/art/stage/*.png.
inline constexpr const char* kStageArtPrefix = "stage/";
inline constexpr const char* kChestTabArt = "home/chest_tab";
}  // namespace homekeys

// Registers the models above and the stage art textures (the home music only when no other model
// holds its key).
void RegisterHomeModels(platform::AssetCatalogue& catalogue);

}  // namespace corvane
