/*
 * Registers the home scene's models and stage art, and fills in what the layouts alone do not give
 * the panels. The wiring functions are handed over at registration and work on the root of a built
 * panel, finding its widgets by path and its pictures by catalogue key. Stage pictures are found
 * by counting upwards until a key is absent, so new art is picked up without a change here.
 */
#include "app/HomeModels.h"

#include <string>

#include "app/ScreenLayout.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/battle/StationItem.h"
#include "ui/battle/StageCardSwipe.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/UIAnimation.h"
#include "ui/home/HomePanel.h"
#include "ui/home/InfoItem.h"
#include "ui/home/RankPanel.h"
#include "ui/home/SetPanel.h"

namespace corvane {

using namespace platform;

namespace {

std::string StageArt(const std::string& stem) { return std::string(homekeys::kStageArtPrefix) + stem; }

// The stage pictures of one series ("stage_card_0", "stage_card_1", ...) for as long as the art has them.
std::vector<std::shared_ptr<Sprite>> Series(const std::string& stem) {
    // Counting stops at the first gap: with pictures 0, 1 and 3 present, the list holds only 0 and
    // 1.
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; AssetCatalogue::Get().Contains(StageArt(stem + std::to_string(i)), AssetKind::Texture); ++i)
        out.push_back(SpriteOf(StageArt(stem + std::to_string(i))));
    return out;
}

// The name is read from the player data when the panel is wired, so PlayerData must exist by then;
// a later rename is not followed from here.
void WireHomePanel(GameObject* root) {
    auto* panel = root->GetComponent<HomePanel>();
    WidgetAt(root, "TopBar/PlayerName")->GetComponent<Text>()->SetVerbatimText(TextOf(PlayerData::Instance()->PlayerName()));
    panel->bottomtoggleIsonSprite = StyleSprite("tab_on");
    panel->bottomtoggleIsoffSprite = StyleSprite("tab_off");
}

void WireStationPanel(GameObject* root) {
    auto* panel = root->GetComponent<StationPanel>();
    UIAnimation* row = panel->_UIAnimation.Get();
    // The row is its own item parent: the stage cards go directly under it, copied from the
    // StationItem widget of this same layout.
    row->itemParent = row->transform();
    row->itemPrefab = WidgetAt(root, "StationItem");
    // A swipe on the row turns it too: its clear backdrop takes the drags between and over the cards.
    if (auto* swipe = row->GetComponent<StageCardSwipe>()) swipe->panel = panel;
    row->icons = Series("stage_card_");
    panel->dizuos = Series("stage_pedestal_");
    // One monster picture per stage, numbered from the first stage, for as long as the art has them.
    for (int i = StationPanel::kFirstStation;; ++i) {
        // sizeof "00" - 1 is 2, the width to pad to: 3 gives "03" and 12 stays "12". One zero at
        // most is added.
        const std::string number = std::to_string(i);
        const std::string stem = "stage_monster_" + std::string(number.size() < sizeof "00" - 1 ? "0" : "") + number;
        if (!AssetCatalogue::Get().Contains(StageArt(stem), AssetKind::Texture)) break;
        panel->monsters.push_back(SpriteOf(StageArt(stem)));
    }
    // The panel starts on the first picture of each list, so the art must hold at least
    // stage_pedestal_0 and the monster of the first stage.
    panel->Dizuo->SetSprite(panel->dizuos.front());
    panel->Monster->SetSprite(panel->monsters.front());
}

GameObject* BuildHomeMusic() {
    GameObject* root = GameObject::Create(homekeys::kHomeMusic);
    auto& catalogue = AssetCatalogue::Get();
    // The clip stays null when the catalogue has no audio under this key, and the music object is
    // built all the same.
    std::shared_ptr<AudioClip> clip;
    if (catalogue.Contains(homekeys::kHomeMusic, AssetKind::Audio)) clip = catalogue.LoadNow<AudioClip>(homekeys::kHomeMusic);
    root->AddComponent<AudioSource>(clip, true, true, 1.0f);
    return root;
}

}  // namespace

void RegisterHomeModels(AssetCatalogue& catalogue) {
    // The key is the prefix and the file stem, so art/stage/stage_card_0.png becomes
    // "stage/stage_card_0", the form StageArt builds for its lookups.
    catalogue.RegisterFolder("art/stage", AssetKind::Texture, ".png", homekeys::kStageArtPrefix);
    catalogue.RegisterTexture(homekeys::kChestTabArt, "art/chest/chest_1_loop.png");
    RegisterScreenModel(catalogue, homekeys::kHomePanel, WireHomePanel);
    RegisterScreenModel(catalogue, homekeys::kStationItem);
    RegisterScreenModel(catalogue, homekeys::kStationPanel, WireStationPanel);
    RegisterScreenModel(catalogue, homekeys::kInfoItem);
    RegisterScreenModel(catalogue, homekeys::kRankPanel, [](GameObject* root) { root->GetComponent<RankPanel>()->myInfo->isPlayer = true; });
    RegisterScreenModel(catalogue, homekeys::kSetPanel);
    if (!catalogue.Contains(homekeys::kHomeMusic, AssetKind::Model)) catalogue.RegisterModel(homekeys::kHomeMusic, BuildHomeMusic);
}

}  // namespace corvane
