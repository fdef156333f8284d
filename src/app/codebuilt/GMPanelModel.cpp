// The screens as they were built in code, kept while their layouts are checked against them.
// The console panel model "UIPanel/GMPanel" and its row model "GMItem".
#include <string>

#include "app/codebuilt/CodeBuiltScreens.h"

#include "app/RewardPanelKit.h"
#include "app/RewardPanels.h"
#include "platform/GameObject.h"
#include "platform/ui/Ui.h"
#include "ui/home/GMItem.h"
#include "ui/home/GMPanel.h"
#include "ui/home/StageBlessings.h"

namespace corvane::codebuilt {

using namespace ::corvane;

using namespace platform;
using K = RewardPanelKit;

namespace {
// Builds the console panel and one of its rows as object trees, and stores the widgets that change
// or take taps in the fields of the GMPanel or GMItem component on the root. The two builders
// share no state and do not call each other, but their sizes must agree: a row is 900 by 110 and
// the panel's grid uses the same cell. The panel comes back switched off with an empty list, while
// the row builder never switches its object off.
constexpr Vector2 kTop{0.5f, 1}, kMid{0.5f, 0.5f}, kBottom{0.5f, 0};
}

GameObject* BuildGMItem() {
    GameObject* go = GameObject::Create<RectTransform>("GMItem");
    RectTransform::Of(go)->SetSizeDelta({900, 110});
    K::Panel(go, K::kRow);
    auto* item = go->AddComponent<GMItem>();
    Transform* t = go->transform();
    item->name = K::Label("name", t, {0, 0.5f}, {300, 80}, {170, 0}, "", 36);
    item->value = K::Label("value", t, {0, 0.5f}, {200, 80}, {430, 0}, "", 36, K::kGold);
    item->per = K::Label("per", t, {0, 0.5f}, {80, 80}, {570, 0}, "", 32);
    // Both buttons hang on the right edge and the labels on the left, so a wider row opens the gap
    // between them. At 900 wide, "-" spans 675 to 765, "+" spans 785 to 875, and per ends at 610.
    item->subButton = K::MakeButton("subButton", t, {1, 0.5f}, {90, 90}, {-180, 0}, "-", {0.6f, 0.3f, 0.25f, 1});
    item->addButton = K::MakeButton("addButton", t, {1, 0.5f}, {90, 90}, {-70, 0}, "+", {0.25f, 0.6f, 0.3f, 1});
    return go;
}

GameObject* BuildGMPanel() {
    GameObject* root = GameObject::Create<RectTransform>("UIPanel/GMPanel");
    RectTransform::Of(root)->Stretch();
    K::Panel(root, {0, 0, 0, 0});
    // Wakes with the stage scene: every earned blessing goes into this stage's buff table once.
    root->AddComponent<StageBlessings>();
    auto* panel = root->AddComponent<GMPanel>();
    GameObject* sheet = K::Box("sheet", root->transform(), kMid, {980, 1600}, {0, 0});
    K::Panel(sheet, K::kSheet);
    Transform* s = sheet->transform();
    K::Label("title", s, kTop, {700, 100}, {0, -70}, "控制台", 60, K::kGold);
    panel->closeBtn = K::MakeButton("closeBtn", s, {1, 1}, {100, 100}, {-60, -60}, "X", {0.6f, 0.25f, 0.25f, 1});
    K::Label("pointsCaption", s, kTop, {300, 60}, {-300, -160}, "GM点数", 38);
    panel->gmPointTotalvalue = K::Label("gmPointTotalvalue", s, kTop, {160, 60}, {-120, -160}, "0", 44, K::kGold);
    panel->gmPointNumAddvalue = K::Label("gmPointNumAddvalue", s, kTop, {300, 60}, {230, -160}, "GM点数+1", 36);
    // Runs from 230 to 1390 below the sheet's top edge. That leaves 210 at the foot of the 1600
    // sheet, where adBtn takes 40 to 160 from the bottom.
    GameObject* view = K::Box("Scroll View", s, kTop, {920, 1160}, {0, -810});
    K::Panel(view, {0.09f, 0.08f, 0.11f, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* viewport = K::Stretched("Viewport", view->transform());
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create<RectTransform>("content");
    content->transform()->SetParent(viewport->transform(), false);
    auto* crt = RectTransform::Of(content);
    // Anchored along the whole top edge, so a width delta of 0 means as wide as the viewport. The
    // pivot on top makes added rows grow the list downwards.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 1160});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetCellSize({900, 110});
    grid->SetSpacing({0, 10});
    grid->SetPadding({10, 10, 10, 10});
    // Replaces the starting height with what the rows need: nine take 990 + 80 + 20 = 1090 and fit
    // in 1160, ten take 1210 and scroll.
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(crt);
    scroll->SetViewport(RectTransform::Of(viewport));
    panel->content = content->transform();
    panel->adBtn = K::MakeButton("adBtn", s, kBottom, {420, 120}, {0, 100}, "看视频得点数", {0.25f, 0.6f, 0.3f, 1});
    root->SetActive(false);  // the stage opens it
    return root;
}

}  // namespace corvane::codebuilt
