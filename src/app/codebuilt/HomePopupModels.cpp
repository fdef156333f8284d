// The screens as they were built in code, kept while their layouts are checked against them.
// The stage select's pop-up models: "UIPanel/SignInPanel" and "UIPanel/BlessPanel", with their rows.
#include <string>

#include "app/codebuilt/CodeBuiltScreens.h"

#include "app/RewardPanelKit.h"
#include "app/RewardPanels.h"
#include "platform/GameObject.h"
#include "platform/ui/Ui.h"
#include "ui/home/BlessItem.h"
#include "ui/home/BlessPanel.h"
#include "ui/home/SignInItem.h"
#include "ui/home/SignInPanel.h"

namespace corvane::codebuilt {

using namespace ::corvane;

using namespace platform;
using K = RewardPanelKit;

namespace {

// Builds the sign-in and blessing pop-ups together with their rows. Each panel builder switches
// its root off, lets PopupFrame add the background, sheet, title and close button, then adds its
// component and hands it the widgets. Rows makes the empty one-column list, and the row builders
// are passed to K::Template to make the pattern for its entries. The row sizes are written twice,
// in the row builder and in the call to Rows, and must be changed together: 900 by 160 for
// sign-in, 900 by 170 for blessings.
constexpr Vector2 kTop{0.5f, 1}, kMid{0.5f, 0.5f}, kBottom{0.5f, 0};

// A reward slot of a sign-in row: the icon first, the caption second.
GameObject* Slot(const std::string& name, Transform* parent, Vector2 pos, const Color& iconColor) {
    // Only the slot is returned, so code that fills it has to reach the icon and caption as its
    // children. The icon ends 98 below the top and the caption starts at 100, which leaves 2
    // between them in a height of 140.
    GameObject* slot = K::Box(name, parent, {0, 0.5f}, {130, 140}, pos);
    GameObject* icon = K::Box("icon", slot->transform(), kTop, {96, 96}, {0, -50});
    icon->AddComponent<RawImage>()->SetColor(iconColor);
    K::Label("caption", slot->transform(), kBottom, {130, 40}, {0, 20}, "", 28);
    return slot;
}

GameObject* BuildSignInItem() {
    GameObject* go = GameObject::Create<RectTransform>("SignInItem");
    RectTransform::Of(go)->SetSizeDelta({900, 160});
    K::Panel(go, K::kRow);
    auto* item = go->AddComponent<SignInItem>();
    Transform* t = go->transform();
    item->day = K::Label("day", t, {0, 0.5f}, {160, 80}, {100, 0}, "", 40, K::kGold);
    // The colour multiplies the icon's texture: white leaves it as it is, while the coin and exp
    // slots are tinted yellow and blue. The slots are 130 wide and 150 apart, so 20 stays free
    // between them.
    item->equipment_slot = Slot("equipment_slot", t, {270, 0}, Color::white());
    item->coin_slot = Slot("coin_slot", t, {420, 0}, {1, 0.84f, 0.2f, 1});
    item->exp_slot = Slot("exp_slot", t, {570, 0}, {0.4f, 0.7f, 1, 1});
    item->getBtn = K::MakeButton("getBtn", t, {1, 0.5f}, {200, 90}, {-120, 0}, "");
    return go;
}

GameObject* BuildBlessItem() {
    GameObject* go = GameObject::Create<RectTransform>("BlessItem");
    RectTransform::Of(go)->SetSizeDelta({900, 170});
    K::Panel(go, K::kRow);
    auto* item = go->AddComponent<BlessItem>();
    Transform* t = go->transform();
    // The row has two lines on its left side, the property above the middle and the count of views
    // still needed below it. State stands alone at the right.
    item->Property = K::Label("Property", t, {0, 0.5f}, {560, 80}, {310, 30}, "", 32);
    K::Label("needCaption", t, {0, 0.5f}, {260, 50}, {160, -45}, "还需观看", 28, {0.8f, 0.8f, 0.8f, 1});
    item->AdNumNeed = K::Label("AdNumNeed", t, {0, 0.5f}, {100, 50}, {330, -45}, "", 32, K::kGold);
    // A new row starts in the off state, with grey text to match. Code that changes the text to
    // another state has to change the colour too.
    item->State = K::Label("State", t, {1, 0.5f}, {200, 80}, {-130, 0}, BlessItem::kOff, 38, {0.7f, 0.7f, 0.7f, 1});
    return go;
}

// The pop-up frame both panels share: a full-screen background (tinted by whoever opens the panel),
// the sheet, its title and the close button. Returns the sheet.
GameObject* PopupFrame(GameObject* root, const std::string& title, Button** closeBtn) {
    RectTransform::Of(root)->Stretch();
    K::Panel(root, {0, 0, 0, 0});
    GameObject* sheet = K::Box("sheet", root->transform(), kMid, {980, 1500}, {0, 0});
    K::Panel(sheet, K::kSheet);
    K::Label("title", sheet->transform(), kTop, {700, 100}, {0, -70}, title, 60, K::kGold);
    *closeBtn = K::MakeButton("closeBtn", sheet->transform(), {1, 1}, {100, 100}, {-60, -60}, "X", {0.6f, 0.25f, 0.25f, 1});
    return sheet;
}

GameObject* Rows(Transform* parent, Vector2 pos, Vector2 row, float height) {
    GameObject* go = K::Box("content", parent, kTop, {row.x, height}, pos);
    // The pivot on top makes pos the list's upper edge, so rows fill downwards from there. There
    // is no scroll or size fitter: the rows have to fit in the height the caller gives.
    RectTransform::Of(go)->SetPivot({0.5f, 1});
    auto* grid = go->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetCellSize(row);
    grid->SetSpacing({0, 12});
    return go;
}

}  // namespace

GameObject* BuildSignInPanel() {
    GameObject* root = GameObject::Create<RectTransform>("UIPanel/SignInPanel");
    root->SetActive(false);
    // The frame is built before the panel component exists, so the button comes back through this
    // pointer and is stored once there is a field for it.
    Button* close = nullptr;
    GameObject* sheet = PopupFrame(root, "七日签到", &close);
    auto* panel = root->AddComponent<SignInPanel>();
    panel->closeBtn = close;
    // Seven rows take 7 * 160 + 6 * 12 = 1192 of the 1200 given. The list ends 150 above the
    // sheet's foot, clear of the tip, which reaches up to 100.
    panel->content = Rows(sheet->transform(), {0, -150}, {900, 160}, 1200)->transform();
    panel->signInItemPrefab = K::Template(BuildSignInItem, root->transform());
    panel->tip = K::Label("tip", sheet->transform(), kBottom, {800, 80}, {0, 60}, "", 44, K::kGold);
    return root;  // stays off until the stage select opens it
}

GameObject* BuildBlessPanel() {
    GameObject* root = GameObject::Create<RectTransform>("UIPanel/BlessPanel");
    root->SetActive(false);
    Button* close = nullptr;
    GameObject* sheet = PopupFrame(root, "祈福", &close);
    auto* panel = root->AddComponent<BlessPanel>();
    panel->closeBtn = close;
    panel->adWatched = K::Label("adWatched", sheet->transform(), kTop, {800, 60}, {0, -150}, "", 38);
    // Five rows take 5 * 170 + 4 * 12 = 898 and fit in 1000; a sixth brings it to 1080.
    panel->content = Rows(sheet->transform(), {0, -220}, {900, 170}, 1000)->transform();
    // The pattern hangs under the root and not under content, so the grid does not treat it as a
    // row.
    panel->blessItemPrefab = K::Template(BuildBlessItem, root->transform());
    panel->blessBtn = K::MakeButton("blessBtn", sheet->transform(), kBottom, {420, 120}, {0, 110}, "观看视频祈福", {0.25f, 0.6f, 0.3f, 1});
    return root;
}

}  // namespace corvane::codebuilt
