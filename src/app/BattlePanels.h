// The models of the battle screens, registered in the catalogue under their panel names:
// "UIPanel/TriadDropPanel", "UIPanel/ReveivePanel", "UIPanel/WinPanel", "UIPanel/LosePanel" (shown
// by name through UIManager) and "UIPanel/PreparePanel" (placed in the stage scene at setup).
// Laid out for the 1080 x 1920 reference; every button plays the tap sound.
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
}  // namespace platform

// Registers the five panel models and the pictures they use (the treasure and chest pictures).
void RegisterBattlePanels(platform::AssetCatalogue& catalogue);

}  // namespace corvane
