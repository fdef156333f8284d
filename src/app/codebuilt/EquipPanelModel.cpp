// The screens as they were built in code, kept while their layouts are checked against them.
// The equipment page model "UIPanel/EquipPanel" and its item cell.
#include <string>

#include "app/codebuilt/CodeBuiltScreens.h"

#include "app/RewardPanelKit.h"
#include "app/RewardPanels.h"
#include "platform/GameObject.h"
#include "platform/ui/Ui.h"
#include "ui/equipment/BoxDark.h"
#include "ui/equipment/EnhanceFinish.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/equipment/IntensifyText.h"
#include "ui/equipment/MergeFinish.h"
#include "ui/equipment/Mix_popup.h"
#include "ui/equipment/PopupText.h"

namespace corvane::codebuilt {

using namespace ::corvane;

using namespace platform;
using K = RewardPanelKit;

namespace {

// Shared by the item cell and the bag's grid, so the size a cell is built for and the size the
// grid gives it stay equal.
constexpr Vector2 kCell{200, 200};
constexpr Vector2 kCellGap{30, 30};
constexpr Vector2 kTop{0.5f, 1}, kMid{0.5f, 0.5f}, kBottom{0.5f, 0};

// One line of the enhance sheet: the initial value on the left, an arrow, and the added value on
// the right. It is made without a parent because it serves as the builder for a template. Its 800
// by 64 matches the line size that BuildIntensifySheet gives to Lines; change both together.
GameObject* BuildValueLine() {
    GameObject* go = GameObject::Create<RectTransform>("IntensifyText");
    RectTransform::Of(go)->SetSizeDelta({800, 64});
    auto* line = go->AddComponent<IntensifyText>();
    line->initValue = K::Label("initValue", go->transform(), {0, 0.5f}, {420, 64}, {220, 0}, "", 36);
    GameObject* arrow = K::Box("arrow", go->transform(), kMid, {60, 40}, {60, 0});
    line->myIamge = K::Panel(arrow, {0.34f, 1, 0.21f, 1});
    line->addValue = K::Label("addValue", go->transform(), {1, 0.5f}, {260, 64}, {-140, 0}, "", 36, {0.34f, 1, 0.21f, 1});
    return go;
}

// One line of the merge result, again a template builder without a parent. Its 700 by 60 matches
// the line size used in BuildMergeFinish.
GameObject* BuildResultLine() {
    GameObject* go = GameObject::Create<RectTransform>("PopupText");
    RectTransform::Of(go)->SetSizeDelta({700, 60});
    go->AddComponent<PopupText>()->myText = K::Label("myText", go->transform(), kMid, {700, 60}, {0, 0}, "", 34, K::kGold);
    return go;
}

// A column of lines under `parent`: a one-column grid that grows downwards with its lines.
GameObject* Lines(const std::string& name, Transform* parent, Vector2 pos, Vector2 line, float height) {
    GameObject* go = K::Box(name, parent, kTop, {line.x, height}, pos);
    // With the pivot on the top edge, pos names where the column starts, and a change of height
    // moves only the lower edge.
    RectTransform::Of(go)->SetPivot({0.5f, 1});
    auto* grid = go->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetCellSize(line);
    grid->SetSpacing({0, 8});
    return go;
}

// Builds the sheet for a single piece of equipment, with its own result sheet nested inside. The
// sheet comes back active and at full scale; BuildEquipPanel closes it together with the other
// sheets.
IntensifyEquip* BuildIntensifySheet(Transform* page, Transform* templates) {
    GameObject* sheet = K::Box("IntensifyEquip", page, kMid, {940, 1380}, {0, 40});
    K::Panel(sheet, K::kSheet);
    auto* s = sheet->AddComponent<IntensifyEquip>();
    Transform* t = sheet->transform();
    GameObject* frame = K::Box("qualityImage", t, kTop, {240, 240}, {-300, -170});
    s->qualityImage = K::Panel(frame, Color::white());
    // The icon is a child of the quality frame, so it moves with it; 200 inside 240 leaves a rim
    // of 20 on each side for the quality to show.
    GameObject* icon = K::Box("iconImage", frame->transform(), kMid, {200, 200});
    s->iconImage = icon->AddComponent<RawImage>();
    s->iconImage->SetRaycastTarget(false);
    s->equipNameText = K::Label("equipNameText", t, kTop, {520, 80}, {130, -90}, "", 52);
    s->gradeText = K::Label("gradeText", t, kTop, {520, 60}, {130, -170}, "", 40);
    s->infoText = K::Label("infoText", t, kTop, {520, 110}, {130, -260}, "", 30, {0.85f, 0.85f, 0.85f, 1});
    // The column is as wide as one line, 800, and lies under the name, grade and description.
    s->contentTransform = Lines("content", t, {0, -340}, {800, 64}, 420)->transform();
    s->lineTemplate = K::Template(BuildValueLine, templates);
    GameObject* material = K::Box("materialPanel", t, kBottom, {800, 180}, {0, 320});
    K::Panel(material, K::kRow);
    s->materialPanel = material;
    K::Label("costCaption", material->transform(), {0, 0.5f}, {200, 60}, {120, 40}, "消耗金币", 34);
    s->materialNumber = K::Label("materialNumber", material->transform(), {0, 0.5f}, {200, 60}, {330, 40}, "", 40);
    K::Label("rateCaption", material->transform(), {0, 0.5f}, {200, 60}, {120, -40}, "成功率", 34);
    s->successText = K::Label("successText", material->transform(), {0, 0.5f}, {200, 60}, {330, -40}, "", 40);
    s->intensifyButton = K::MakeButton("intensifyButton", t, kBottom, {260, 110}, {-300, 120}, "强化");
    // Put on and take off occupy the same place between the other two buttons, so they are
    // alternatives: with both active, the later one covers the earlier.
    s->putOnButton = K::MakeButton("putOnButton", t, kBottom, {260, 110}, {0, 120}, "穿戴", {0.25f, 0.6f, 0.3f, 1});
    s->takeOffButton = K::MakeButton("takeOffButton", t, kBottom, {260, 110}, {0, 120}, "卸下", {0.6f, 0.3f, 0.25f, 1});
    s->backButton = K::MakeButton("backButton", t, kBottom, {260, 110}, {300, 120}, "返回", {0.4f, 0.4f, 0.45f, 1});
    // The result sheet over the enhance sheet, with its own dimming layer.
    GameObject* dim = K::Stretched("bgMake", t);
    // The dimming layer is added after the sheet's own controls and before the result sheet, so it
    // covers the former and lies behind the latter. Moving it in this order would change what is
    // dimmed.
    K::Panel(dim, K::kDim);
    dim->SetActive(false);
    s->bgMake = dim;
    GameObject* result = K::Box("EnhanceFinish", t, kMid, {760, 520}, {0, 0});
    K::Panel(result, {0.28f, 0.22f, 0.32f, 1});
    auto* finish = result->AddComponent<EnhanceFinish>();
    finish->titleLab = K::Label("titleLab", result->transform(), kTop, {700, 90}, {0, -70}, "", 56, K::kGold);
    finish->content = K::Label("content", result->transform(), kMid, {700, 160}, {0, 10}, "", 36);
    finish->backButton = K::MakeButton("backButton", result->transform(), kBottom, {260, 100}, {0, 80}, "确定");
    // Closed twice over, by scale zero and by being inactive. Whoever opens it must undo both:
    // activating it alone leaves it too small to see, and scaling it alone leaves it switched off.
    result->transform()->SetLocalScale(Vector3::zero());
    result->SetActive(false);
    s->_EnhanceFinish = finish;
    return s;
}

// The confirmation asked before three pieces are merged into one. Its text is fixed, so there is
// no field for it; the component gets only the buttons.
Mix_popup* BuildMixPopup(Transform* page) {
    GameObject* popup = K::Box("Mix_popup", page, kMid, {820, 560}, {0, 0});
    K::Panel(popup, K::kSheet);
    auto* p = popup->AddComponent<Mix_popup>();
    K::Label("question", popup->transform(), kMid, {740, 200}, {0, 80}, "将三件相同的未强化装备合成为一件更高品质的装备？", 38);
    p->popupButton = K::MakeButton("popupButton", popup->transform(), kBottom, {280, 110}, {-170, 100}, "合成");
    p->backButton = K::MakeButton("backButton", popup->transform(), kBottom, {280, 110}, {170, 100}, "取消", {0.4f, 0.4f, 0.45f, 1});
    // A second way to close the popup, anchored to its top right corner, next to the cancel button
    // at the bottom.
    p->back1Button = K::MakeButton("back1Button", popup->transform(), {1, 1}, {90, 90}, {-55, -55}, "X", {0.6f, 0.25f, 0.25f, 1});
    return p;
}

// The sheet that lists what a merge produced: a heading, a column for result lines made from the
// template, and a confirm button. Like the other sheets it is returned open and closed by the
// caller.
MergeFinish* BuildMergeFinish(Transform* page, Transform* templates) {
    GameObject* sheet = K::Box("MergeFinish", page, kMid, {880, 1100}, {0, 0});
    K::Panel(sheet, K::kSheet);
    auto* m = sheet->AddComponent<MergeFinish>();
    m->infoText = K::Label("infoText", sheet->transform(), kTop, {800, 90}, {0, -80}, "", 40, K::kGold);
    m->Content = Lines("Content", sheet->transform(), {0, -160}, {700, 60}, 760)->transform();
    m->lineTemplate = K::Template(BuildResultLine, templates);
    m->BackButton = K::MakeButton("BackButton", sheet->transform(), kBottom, {280, 110}, {0, 90}, "确定");
    return m;
}

}  // namespace

// The item cell has three uses: the template for this page, the bag's fixed cells, and the reward
// items of the chest page. It is created without a parent and sized on its own, so each user
// places it. A changed child or field here affects all of them.
GameObject* BuildEquipItemCell() {
    GameObject* go = GameObject::Create<RectTransform>("EquipItem");
    RectTransform::Of(go)->SetSizeDelta(kCell);
    auto* item = go->AddComponent<EquipItem>();
    item->quality = K::Panel(go, Color::white());  // the frame, and what a tap hits
    GameObject* icon = K::Box("iconImage", go->transform(), kMid, {150, 150});
    item->iconImage = icon->AddComponent<RawImage>();
    // The icon and the arrow image let taps through, so a tap on them reaches the frame, whose
    // image is the button's target graphic.
    item->iconImage->SetRaycastTarget(false);
    item->gradeText = K::Label("gradeText", go->transform(), kBottom, {190, 44}, {0, 26}, "", 30);
    item->qualityText = K::Label("qualityText", go->transform(), {1, 1}, {90, 44}, {-48, -26}, "", 30, {0.34f, 1, 0.21f, 1});
    GameObject* up = K::Box("upImage", go->transform(), {0, 1}, {44, 44}, {28, -28});
    item->upImage = K::Panel(up, {0.34f, 1, 0.21f, 1});
    item->upImage->SetRaycastTarget(false);
    item->myButton = go->AddComponent<Button>();
    item->myButton->SetTargetGraphic(item->quality.Get());
    return go;
}

GameObject* BuildEquipPanel() {
    GameObject* root = GameObject::Create<RectTransform>("UIPanel/EquipPanel");
    RectTransform::Of(root)->Stretch();
    K::Panel(root, K::kPage);
    // The group sits on the root, so its alpha and input settings apply to the whole page. It is
    // what the page's content field refers to, not the bag's Content object built further down.
    auto* group = root->AddComponent<CanvasGroup>();
    // Built inactive: the page refreshes when it is first shown, with everything wired.
    root->SetActive(false);
    auto* page = root->AddComponent<EquipFramePanel>();
    page->content = group;
    Transform* t = root->transform();
    GameObject* templates = K::Box("Templates", t, kMid, {0, 0});
    templates->SetActive(false);

    // Worn slots: one holder per type along the top. The home screen's profile strip covers the top
    // 220 units and its tab bar the bottom 200: everything here lies between them.
    K::Label("title", t, kTop, {600, 80}, {0, -265}, "装备", 56, K::kGold);
    static const char* kSlotNames[] = {"武器", "护甲", "头盔", "饰品"};
    // Types count from 1 while the positions and names count from 0, hence the type - 1. The
    // holders stand at -375, -125, 125 and 375; with a width of 220 that leaves 30 between them.
    for (int type = 1; type <= 4; ++type) {
        GameObject* holder = K::Box(std::string("BoxDark") + std::to_string(type), t, kTop, {220, 220},
                                    {-375.0f + 250.0f * float(type - 1), -420});
        auto* dark = holder->AddComponent<BoxDark>();
        dark->type = type;
        dark->MyImage = K::Panel(holder, {0.08f, 0.07f, 0.1f, 1});
        // The caption is a child of the page and not of the holder, so it repeats the holder's
        // horizontal position; a change to one needs the same change to the other.
        K::Label("slotName", t, kTop, {220, 50}, {-375.0f + 250.0f * float(type - 1), -555}, kSlotNames[type - 1], 32,
                 {0.7f, 0.7f, 0.7f, 1});
        // Appended in type order, so the holder of a type is found at index type - 1.
        page->BoxDarks.push_back(dark);
    }
    // Must be set before the bag is built, because each bag cell takes its source factory from
    // this template.
    page->itemTemplate = K::Template(BuildEquipItemCell, templates->transform());

    // Totals and the two buttons.
    K::Label("atkCaption", t, kTop, {200, 50}, {-380, -605}, "攻击", 38);
    page->AtkText = K::Label("AtkText", t, kTop, {220, 50}, {-200, -605}, "0", 44, K::kGold);
    K::Label("hpCaption", t, kTop, {200, 50}, {80, -605}, "生命", 38);
    page->HpText = K::Label("HpText", t, kTop, {220, 50}, {260, -605}, "0", 44, K::kGold);
    page->OneTouchWearing = K::MakeButton("OneTouchWearing", t, kBottom, {360, 120}, {-220, 260}, "一键穿戴");
    page->PopupButton = K::MakeButton("PopupButton", t, kBottom, {360, 120}, {220, 260}, "合成");

    // The bag: scroll view > viewport > content with the grid and its fixed cells.
    GameObject* view = K::Box("Scroll View", t, kTop, {960, 900}, {0, -1090});
    K::Panel(view, {0.09f, 0.08f, 0.11f, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The bag scrolls up and down only.
    scroll->SetHorizontal(false);
    GameObject* viewport = K::Stretched("Viewport", view->transform());
    // Clips the cells to the viewport; without it, rows scrolled out of view would be drawn over
    // the rest of the page.
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create<RectTransform>("Content");
    content->transform()->SetParent(viewport->transform(), false);
    auto* crt = RectTransform::Of(content);
    // Anchored along the viewport's top edge from left to right: a width delta of 0 makes the
    // content exactly as wide as the viewport, while the height is its own. With the pivot at the
    // top, growth goes downwards and the first row stays in place.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 900});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(kBagColumns);
    grid->SetCellSize(kCell);
    grid->SetSpacing(kCellGap);
    grid->SetPadding({25, 25, 25, 25});
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    // The height follows what the grid needs for its rows, which gives the scroll view its range;
    // the 900 set above is just the starting value.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(crt);
    scroll->SetViewport(RectTransform::Of(viewport));
    // The number of cells is fixed here by the two bag constants and does not depend on how many
    // items the player owns.
    for (int i = 0; i < kBagColumns * kBagCellRows; ++i) {
        GameObject* cell = BuildEquipItemCell();
        // These cells are built directly rather than from the template, so they are given the
        // template's source factory to carry the same origin as copies made from it.
        cell->SetSourceFactory(page->itemTemplate->sourceFactory());
        cell->transform()->SetParent(content->transform(), false);
    }
    // Added to the object that already holds the grid, after the cells are in place under it.
    page->infinityGridLayoutGroup = content->AddComponent<InfinityGridLayoutGroup>();

    // Sheets, closed: the dimming layer first, then the sheets over it.
    GameObject* dim = K::Stretched("bgMake", t);
    K::Panel(dim, K::kDim);
    dim->SetActive(false);
    page->bgMake = dim;
    // The order of creation is the order of drawing: merge result over merge question over enhance
    // sheet, and all three over the dimming layer.
    IntensifyEquip* intensify = BuildIntensifySheet(t, templates->transform());
    Mix_popup* mix = BuildMixPopup(t);
    MergeFinish* merge = BuildMergeFinish(t, templates->transform());
    // The sheets have different types, so they are cast to their common base to share one loop.
    // Each ends at scale zero and inactive, and opening one means undoing both.
    for (Component* sheet : {static_cast<Component*>(intensify), static_cast<Component*>(mix), static_cast<Component*>(merge)}) {
        sheet->transform()->SetLocalScale(Vector3::zero());
        sheet->gameObject()->SetActive(false);
    }
    page->_IntensifyEquip = intensify;
    page->_MixPopup = mix;
    page->_MergeFinish = merge;
    // Only now are the slots, bag, template and sheets all assigned, so the first refresh finds
    // them.
    root->SetActive(true);
    return root;
}

}  // namespace corvane::codebuilt
