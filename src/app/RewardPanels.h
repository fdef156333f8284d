// The models of the equipment page, the chest page, the sign-in and blessing pop-ups and the console
// panel, registered in the catalogue by key, with the chest pictures they show.
//
//   "UIPanel/EquipPanel"  EquipFramePanel (home tab 0)      "UIPanel/BoxPanel"   BoxPanel (home tab 1)
//   "UIPanel/SignInPanel" SignInPanel                       "UIPanel/BlessPanel" BlessPanel
//   "UIPanel/GMPanel"     GMPanel (+ StageBlessings)        "GMItem"             one console row
//   art/chest/<name>.png  -> texture "chest/<name>"
// Panels fill their parent and are laid out for the 1080 x 1920 reference canvas.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
}  // namespace platform

void RegisterRewardPanels(platform::AssetCatalogue& catalogue);

// One bag cell of the equipment page, from its layout (the model "UIPanel/EquipPanel/EquipItem").
platform::GameObject* BuildEquipItemCell();

}  // namespace corvane
