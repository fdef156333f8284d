/*
 * Registers the reward screens as catalogue models, each built from a layout when it is
 * instantiated. The wire functions finish what the layout leaves open, chiefly handing panels the
 * hidden template widgets they copy from. RegisterRewardPanels has to run before these keys are
 * asked of the catalogue.
 */
#include "app/RewardPanels.h"

#include "app/ScreenLayout.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/LayoutLibrary.h"
#include "ui/equipment/BoxDark.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/equipment/MergeFinish.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/RewardFrame.h"

namespace corvane {

using namespace platform;

namespace {

constexpr const char* kEquipItem = "UIPanel/EquipPanel/EquipItem";
constexpr const char* kValueLine = "UIPanel/EquipPanel/IntensifyText";
constexpr const char* kResultLine = "UIPanel/EquipPanel/PopupText";
constexpr const char* kSignInItem = "UIPanel/SignInPanel/SignInItem";
constexpr const char* kBlessItem = "UIPanel/BlessPanel/BlessItem";
constexpr const char* kGMPanel = "UIPanel/GMPanel";

// Relies on the layout having put EquipFramePanel on the root and filled its fields, since none is
// checked for null. A missing template widget throws from WidgetAt.
void WireEquipPanel(GameObject* root) {
    // The order of BoxDarks decides the types: index 0 becomes type 1 and index 3 type 4, so
    // reordering the holders changes which slot is which.
    auto* page = root->GetComponent<EquipFramePanel>();
    // The slot holders stand in type order, types 1-4.
    for (size_t k = 0; k < page->BoxDarks.size(); ++k) page->BoxDarks[k]->type = int(k) + 1;
    page->_IntensifyEquip->lineTemplate = WidgetAt(root, "Templates/IntensifyText");
    page->_MergeFinish->lineTemplate = WidgetAt(root, "Templates/PopupText");
}

void WireBoxPanel(GameObject* root) {
    root->GetComponent<BoxPanel>()->_RewardFrame->equipItemPrefab = WidgetAt(root, "Templates/EquipItem");
}

}  // namespace

GameObject* BuildEquipItemCell() { return BuildScreenLayout(kEquipItem); }

void RegisterRewardPanels(AssetCatalogue& catalogue) {
    catalogue.RegisterFolder("art/chest", AssetKind::Texture, ".png", "chest/");
    // These small pieces are registered without a wire function, as they need nothing beyond their
    // layout.
    for (const char* key : {kEquipItem, kValueLine, kResultLine, kSignInItem, kBlessItem}) RegisterScreenModel(catalogue, key);
    RegisterScreenModel(catalogue, "UIPanel/EquipPanel", WireEquipPanel);
    RegisterScreenModel(catalogue, "UIPanel/BoxPanel", WireBoxPanel);
    for (const char* key : {"UIPanel/SignInPanel", "UIPanel/BlessPanel", "GMItem"}) RegisterScreenModel(catalogue, key);
    // The console wakes as it is made (its blessings go into the new stage's buff table), then waits
    // hidden until the stage opens it.
    platform::LayoutLibrary::Get().Require(kGMPanel);
    // Registered by hand so that hiding happens after the build has returned; a root made inactive
    // earlier could miss its waking. Whoever instantiates this model gets it inactive and must
    // activate it to show it.
    catalogue.RegisterModel(kGMPanel, [] {
        GameObject* root = BuildScreenLayout(kGMPanel);
        root->SetActive(false);
        return root;
    });
}

}  // namespace corvane
