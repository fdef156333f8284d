#include "app/BattlePanels.h"

#include "app/AssetSetup.h"
#include "app/ScreenLayout.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/Sprite.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/TreasureAnimation.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"

namespace corvane {

using namespace platform;

namespace {

constexpr const char* kTreasureLoopKey = "chest/chest_5_loop";
constexpr const char* kTreasureOpenKey = "chest/chest_5_open";
constexpr const char* kWinChestKey = "chest/chest_7_loop";
constexpr const char* kLoseChestKey = "chest/chest_3_loop";
constexpr const char* kEmptySlotSprite = "empty_slot";

// The data hub's frame pictures by quality (0 = the empty slot): filled from the shipped frames when
// the scene has supplied none.
void EnsureQualityFrames(GameObject*) {
    auto& frames = ReadJson::Instance()->qualityImage;
    if (frames.empty()) frames = LoadQualityImages(AssetCatalogue::Get());
}

// What the prepare screen shows beyond its layout: the treasure's two clips and the empty slot picture.
void WirePreparePanel(GameObject* root) {
    auto* panel = root->GetComponent<PreparePanel>();
    panel->treasure->clips["5_loop"] = SpriteOf(kTreasureLoopKey);
    panel->treasure->clips["5_open"] = SpriteOf(kTreasureOpenKey);
    panel->defaultRawImage = StyleSprite(kEmptySlotSprite)->texture();
}

}  // namespace

void RegisterBattlePanels(AssetCatalogue& catalogue) {
    catalogue.RegisterTexture(kTreasureLoopKey, "art/chest/chest_5_loop.png");
    catalogue.RegisterTexture(kTreasureOpenKey, "art/chest/chest_5_open.png");
    catalogue.RegisterTexture(kWinChestKey, "art/chest/chest_7_loop.png");
    catalogue.RegisterTexture(kLoseChestKey, "art/chest/chest_3_loop.png");
    RegisterScreenModel(catalogue, TriadDropPanel::kName, EnsureQualityFrames);
    RegisterScreenModel(catalogue, ReveivePanel::kName);
    RegisterScreenModel(catalogue, WinPanel::kName);
    RegisterScreenModel(catalogue, LosePanel::kName);
    RegisterScreenModel(catalogue, PreparePanel::kName, [](GameObject* root) {
        EnsureQualityFrames(root);
        WirePreparePanel(root);
    });
}

}  // namespace corvane
