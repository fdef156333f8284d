/*
 * Fills the catalogue with the chest pictures, as a folder of textures, and with the reward
 * panels, as builder functions. Registering builds no panel; a tree is made when its builder is
 * run.
 */
#include "app/RewardPanels.h"

#include "platform/AssetCatalogue.h"

namespace corvane {

void RegisterRewardPanels(platform::AssetCatalogue& catalogue) {
    catalogue.RegisterFolder("art/chest", platform::AssetKind::Texture, ".png", "chest/");
    catalogue.RegisterModel("UIPanel/EquipPanel", [] { return BuildEquipPanel(); });
    catalogue.RegisterModel("UIPanel/BoxPanel", [] { return BuildBoxPanel(); });
    catalogue.RegisterModel("UIPanel/SignInPanel", [] { return BuildSignInPanel(); });
    catalogue.RegisterModel("UIPanel/BlessPanel", [] { return BuildBlessPanel(); });
    catalogue.RegisterModel("UIPanel/GMPanel", [] { return BuildGMPanel(); });
    catalogue.RegisterModel("GMItem", [] { return BuildGMItem(); });
}

}  // namespace corvane
