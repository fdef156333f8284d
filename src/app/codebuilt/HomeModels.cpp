// The screens as they were built in code, kept while their layouts are checked against them.
#include "app/codebuilt/CodeBuiltScreens.h"
#include "app/HomeModels.h"

#include <filesystem>
#include <string>

#include "app/UiKit.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/ToggleGroup.h"
#include "profile/PlayerData.h"
#include "ui/battle/ExpScrollBarUpdate.h"
#include "ui/battle/PlayerNameUpdate.h"
#include "ui/battle/StationItem.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/TxtUpdate.h"
#include "ui/battle/UIAnimation.h"
#include "ui/home/HomePanel.h"
#include "ui/home/InfoItem.h"
#include "ui/home/RankPanel.h"
#include "ui/home/SetPanel.h"

namespace corvane::codebuilt {

using namespace ::corvane;

using namespace platform;
using namespace uikit;


// Builds the home screen, the stage select and its card, the ranking and its row, and the settings
// window. Each builder creates a root, switches it off before any component goes on, adds the
// screen's component, then fills that component's fields with the widgets it makes. StationPanel
// and RankPanel do not call the row builders directly: they ask the asset catalogue for the row
// model by key through Part, so those models must be available there first. The returned trees are
// still inactive, and whoever places them switches them on.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};

// The stage select and its card name their pictures by stem and get the folder from here. The
// stage tab in BuildHomePanel spells its picture's path in full, so a change of the prefix has to
// be carried over there by hand.
std::string StageArt(const std::string& stem) { return std::string(homekeys::kStageArtPrefix) + stem; }

// A model built inside another one (a row template, the player's own row). Like every model here it
// comes back inactive.
GameObject* Part(const char* key, Transform* parent) {
    // An unknown key gives null instead of an object. The callers test for that and leave their
    // template or row field unset, so the rest of the panel is still built.
    auto model = AssetCatalogue::Get().LoadNow<ModelAsset>(key);
    return model ? model->Instantiate(parent) : nullptr;
}

GameObject* BuildHomePanel() {
    GameObject* root = GameObject::Create<RectTransform>("HomePanel");
    root->SetActive(false);  // whoever places it switches it on, with every field wired
    RectTransform::Of(root)->Stretch();
    auto* panel = root->AddComponent<HomePanel>();
    // The profile has to exist before this builder runs, because the name label takes its first
    // text from it right here. The level, bar and coin start from fixed values and wait for their
    // bindings.
    PlayerData* profile = PlayerData::Instance();

    // The profile strip.
    GameObject* top = Box("TopBar", root->transform(), kTop, {1080, 220}, {0, -110});
    top->AddComponent<Image>()->SetColor(kPanelColor);
    GameObject* head = Box("Icon", top->transform(), kLeft, {160, 160}, {110, 0});
    panel->Icon = head->AddComponent<RawImage>();
    // A RawImage takes a texture, not a sprite, so this one is loaded from the catalogue directly
    // while the other pictures of the strip go through SpriteOf.
    panel->Icon->SetTexture(AssetCatalogue::Get().LoadNow<Texture>("309"));
    // The strip's texts and bar follow the profile through their bindings; the bar also levels it up.
    Label("PlayerName", top->transform(), kLeft, {440, 70}, {440, 40}, TextOf(profile->PlayerName()), 44,
          TextAnchor::MiddleLeft)
        ->gameObject()->AddComponent<PlayerNameUpdate>();
    panel->level = Label("level", top->transform(), kLeft, {150, 60}, {295, -45}, "1级", 40, TextAnchor::MiddleLeft);
    panel->level->gameObject()->AddComponent<LvTxtUpdate>();
    // Shares its line with the level text: that box spans 220 to 370 from the left edge and the
    // bar 390 to 720. The name above also starts at 220, so the two left-aligned texts line up.
    GameObject* bar = Box("exp", top->transform(), kLeft, {330, 30}, {555, -45});
    bar->AddComponent<Image>()->SetColor({0.1f, 0.08f, 0.07f, 1});
    GameObject* handle = Stretched("Handle", bar->transform());
    handle->AddComponent<Image>()->SetColor({0.4f, 0.85f, 0.4f, 1});
    panel->exp = bar->AddComponent<Scrollbar>();
    panel->exp->SetHandleRect(RectTransform::Of(handle));
    panel->exp->SetInteractable(false);  // it only shows progress
    // Progress is the handle's size, not its position. Value 0 keeps the handle at the start of
    // the bar and size 0 makes it empty; a size of 0.5 would fill half.
    panel->exp->SetValue(0);
    panel->exp->SetSize(0);
    bar->AddComponent<ExpScrollBarUpdate>();
    Picture("CoinIcon", top->transform(), kRight, {90, 90}, {-290, 0}, SpriteOf("401"));
    panel->coin = Label("coin", top->transform(), kRight, {200, 70}, {-140, 0}, "0", 48, TextAnchor::MiddleLeft);
    panel->coin->gameObject()->AddComponent<CoinTxtUpdate>();

    // The tab bar: equipment, chests, stages, ranking, then the talent button.
    panel->bottomtoggleIsonSprite = FlatSprite("tab_on", {0.62f, 0.42f, 0.2f, 1}, {0.98f, 0.86f, 0.5f, 1});
    // The panel keeps both looks so that it can swap a tab's background later. They must be made
    // before the loop below, which gives the off look to every tab.
    panel->bottomtoggleIsoffSprite = FlatSprite("tab_off", {0.2f, 0.15f, 0.12f, 1}, {0.38f, 0.3f, 0.22f, 1});
    GameObject* bottom = Box("BottomBar", root->transform(), kBottom, {1080, 200}, {0, 100});
    bottom->AddComponent<Image>()->SetColor(kPanelColor);
    // Joins the four toggles so that switching one on switches the others off.
    auto* group = bottom->AddComponent<ToggleGroup>();
    struct Tab {
        const char* caption;
        const char* art;
    };
    // Holds four entries for five places: the last place is the talent button, which has its own
    // picture and caption. Code in the loop must test talent before it reads tabs[i], since
    // tabs[4] does not exist.
    const Tab tabs[] = {{"装备", "101"}, {"宝箱", homekeys::kChestTabArt}, {"关卡", "stage/stage_card_0"},
                        {"排行", "309"}};
    for (int i = 0; i < 5; ++i) {
        // Five places of 216 fill the 1080 bar: the centres fall at -432, -216, 0, 216 and 432,
        // and a width of 206 leaves 10 between neighbours. Another tab would need a new step and
        // start as well as a new loop count.
        const float x = -432.0f + 216.0f * float(i);
        const bool talent = i == 4;
        GameObject* go = Box(talent ? "tianfuBtn" : "Tab" + std::to_string(i), bottom->transform(), kCentre,
                             {206, 190}, {x, 0});
        auto* background = go->AddComponent<Image>();
        background->SetSprite(panel->bottomtoggleIsoffSprite);
        Picture("Icon", go->transform(), kCentre, {100, 100}, {0, 28}, SpriteOf(talent ? "302" : tabs[i].art));
        Text* caption = Label("Caption", go->transform(), kCentre, {200, 60}, {0, -62}, talent ? "天赋" : tabs[i].caption, 40);
        caption->SetColor(ReadJson::GetColor(HomePanel::kCaptionOff));
        if (talent) {
            // A plain button outside the toggle group, so tapping it leaves the chosen tab as it
            // was.
            auto* button = go->AddComponent<Button>();
            button->SetTargetGraphic(background);
            AddTapSound(button);
            panel->tianfuBtn = button;
        } else {
            auto* toggle = go->AddComponent<Toggle>();
            toggle->SetTargetGraphic(background);
            toggle->SetGroup(group);
            AddTapSound(toggle);
            // The order here is the tab order: 0 equipment, 1 chests, 2 stages, 3 ranking. The
            // talent button is not in the list.
            panel->bottomToggles.emplace_back(toggle);
        }
    }
    return root;
}

GameObject* BuildStationItem() {
    GameObject* root = GameObject::Create<RectTransform>("StationItem");
    root->SetActive(false);  // whoever places it switches it on, with every field wired
    RectTransform::Of(root)->SetSizeDelta({360, 450});
    root->AddComponent<Image>()->SetColor({0.16f, 0.12f, 0.1f, 1});
    auto* item = root->AddComponent<StationItem>();
    // Has the card's own proportions, 340 by 425 inside 360 by 450, so a frame of the background
    // shows around it. Card 0 is only the first picture; the icon field lets it be changed.
    item->icon = Picture("icon", root->transform(), kCentre, {340, 425}, {0, 0}, SpriteOf(StageArt("stage_card_0")));
    GameObject* nameBg = Box("NameBg", root->transform(), kBottom, {360, 80}, {0, 40});
    // Children are drawn in the order they are added, so this half-clear strip lies over the
    // picture and under the name, which comes next.
    nameBg->AddComponent<Image>()->SetColor({0, 0, 0, 0.55f});
    item->StationIndexText = Label("StationIndexText", root->transform(), kBottom, {340, 70}, {0, 40}, "", 44);
    Image* lock = Picture("chain", root->transform(), kCentre, {170, 170}, {0, 30}, SpriteOf(StageArt("stage_lock")));
    // The field holds the whole object, not the image, so the lock is shown or hidden by switching
    // it. A new card starts without it.
    item->chain = lock->gameObject();
    item->chain->SetActive(false);
    return root;
}

GameObject* BuildStationPanel() {
    GameObject* root = GameObject::Create<RectTransform>("StationPanel");
    root->SetActive(false);  // whoever places it switches it on, with every field wired
    RectTransform::Of(root)->Stretch();
    Transform* t = root->transform();
    auto* panel = root->AddComponent<StationPanel>();
    Label("Title", t, kTop, {440, 90}, {0, -300}, "选择关卡", 64);  // between the sub-panel buttons

    GameObject* cards = Box("Cards", t, kCentre, {1080, 480}, {0, 330});
    auto* row = cards->AddComponent<UIAnimation>();
    // The row's cards go under the same object that carries the component.
    row->itemParent = cards->transform();
    // The template hangs under the panel and not under Cards, so it is not counted or moved among
    // the row's own children. It stays off; copies of it have to be switched on.
    if (GameObject* card = Part(homekeys::kStationItem, t)) {
        card->SetActive(false);
        row->itemPrefab = card;
    }
    // The position in the list is the number in the picture's name, 0 to 5. The pedestals below
    // follow the same rule.
    for (int i = 0; i < 6; ++i) row->icons.push_back(SpriteOf(StageArt("stage_card_" + std::to_string(i))));
    panel->_UIAnimation = row;

    // Added after the cards so that the arrows are drawn over them. At 475 from the centre and 110
    // wide they end 10 short of the edge of a 1080 screen.
    panel->leftBtn = MakeButton("leftBtn", t, kCentre, {110, 170}, {-475, 330}, "<", 80);
    panel->leftBtn->gameObject()->SetActive(false);  // the row opens at stage 1
    panel->rightBtn = MakeButton("rightBtn", t, kCentre, {110, 170}, {475, 330}, ">", 80);

    for (int i = 0; i < 6; ++i) panel->dizuos.push_back(SpriteOf(StageArt("stage_pedestal_" + std::to_string(i))));
    for (int i = 1; i <= 20; ++i) {
        // The file names carry two digits: 7 gives "07" and 12 gives "12". These numbers start at
        // 1 while the list starts at 0, so stage_monster_07 is monsters[6].
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        panel->monsters.push_back(SpriteOf(StageArt("stage_monster_" + n)));
    }
    // Both lists must be filled by now, since their first entries are the opening pictures. The
    // pedestal goes in before the monster to be drawn behind it: it reaches up to -200 and the
    // monster down to -360, so the monster appears to stand on it.
    panel->Dizuo = Picture("Dizuo", t, kCentre, {560, 280}, {0, -340}, panel->dizuos[0]);
    panel->Monster = Picture("Monster", t, kCentre, {380, 380}, {0, -170}, panel->monsters[0]);

    panel->startBtn = MakeButton("startBtn", t, kCentre, {440, 140}, {0, -590}, "开始游戏", 56);
    panel->blessBtn = MakeButton("blessBtn", t, kCentre, {130, 130}, {-440, 660}, "祝福", 40);
    panel->signinBtn = MakeButton("signinBtn", t, kCentre, {130, 130}, {-290, 660}, "签到", 40);
    panel->setBtn = MakeButton("setBtn", t, kCentre, {130, 130}, {440, 660}, "设置", 40);
    return root;
}

GameObject* BuildInfoItem() {
    GameObject* root = GameObject::Create<RectTransform>("InfoItem");
    root->SetActive(false);  // whoever places it switches it on, with every field wired
    RectTransform::Of(root)->SetSizeDelta({960, 140});
    root->AddComponent<Image>()->SetColor({0.29f, 0.23f, 0.19f, 1});
    auto* item = root->AddComponent<InfoItem>();
    // Added first so that the tint lies over the row's background but under its texts and
    // portrait.
    GameObject* mask = Stretched("_mask", root->transform());
    item->_mask = mask->AddComponent<Image>();
    item->_mask->SetRaycastTarget(false);
    mask->SetActive(false);
    item->_lv = Label("_lv", root->transform(), kLeft, {120, 100}, {70, 0}, "", 56);
    GameObject* head = Box("_icon", root->transform(), kLeft, {110, 110}, {200, 0});
    item->_icon = head->AddComponent<RawImage>();
    item->_icon->SetTexture(AssetCatalogue::Get().LoadNow<Texture>("309"));
    // Like the mask, the portrait lets touches through to the row's background, so a drag that
    // begins on it is not caught here.
    item->_icon->SetRaycastTarget(false);
    item->_playerName = Label("_playerName", root->transform(), kLeft, {380, 80}, {460, 0}, "", 44, TextAnchor::MiddleLeft);
    // This box starts at 640 from the left and the name's ends at 650. The name is aligned left
    // and this text right, so they meet only when both are long.
    item->_Level = Label("_Level", root->transform(), kRight, {300, 80}, {-170, 0}, "", 40, TextAnchor::MiddleRight);
    return root;
}

GameObject* BuildRankPanel() {
    GameObject* root = GameObject::Create<RectTransform>("RankPanel");
    root->SetActive(false);  // whoever places it switches it on, with every field wired
    RectTransform::Of(root)->Stretch();
    Transform* t = root->transform();
    auto* panel = root->AddComponent<RankPanel>();
    Label("Title", t, kTop, {700, 90}, {0, -300}, "排行榜", 64);
    if (GameObject* mine = Part(homekeys::kInfoItem, t)) {
        mine->SetName("myInfo");
        // InfoItem sets only its size, as a list would place it. Here it stands alone, so it is
        // pinned to the top of the panel, below the title.
        auto* rt = RectTransform::Of(mine);
        rt->SetAnchors(kTop, kTop);
        rt->SetAnchoredPosition({0, -440});
        // The root of the row model must carry an InfoItem, because the next line uses it at once.
        panel->myInfo = mine->GetComponent<InfoItem>();
        // Set while the row is still off, so the component already knows it shows the player when
        // it is switched on.
        panel->myInfo->isPlayer = true;
        mine->SetActive(true);
    }

    GameObject* viewport = Box("Viewport", t, kCentre, {980, 1040}, {0, 340});
    auto* vrt = RectTransform::Of(viewport);
    // With the pivot on the top edge, y is where the list begins: it runs from 340 down to -700.
    vrt->SetPivot({0.5f, 1.0f});
    vrt->SetAnchoredPosition({0, 340});
    viewport->AddComponent<Image>()->SetColor({0, 0, 0, 0.25f});  // takes the drags
    viewport->AddComponent<RectMask2D>();
    // Starts with no height; the grid and the fitter below give it one. Six rows take 6 * 140 + 5
    // * 12 = 900 and fit in 1040, seven take 1052 and scroll.
    GameObject* content = Box("content", viewport->transform(), kTop, {960, 0}, {0, 0});
    auto* crt = RectTransform::Of(content);
    crt->SetPivot({0.5f, 1.0f});
    crt->SetAnchoredPosition({0, 0});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({960, 140});
    grid->SetSpacing({0, 12});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Sits on the clipping object itself, so no separate viewport is set. The background image on
    // the same object gives it a surface to be dragged by.
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->SetContent(crt);
    scroll->SetHorizontal(false);
    panel->content = content->transform();

    // Added after the list so that it is drawn over it, and empty until there is something to say.
    panel->offlineTip = Label("offlineTip", t, kCentre, {960, 80}, {0, 0}, "", 44);
    // A second copy of the same model, kept off as the pattern for the list's rows. It hangs under
    // the panel so that the grid does not lay it out.
    if (GameObject* row = Part(homekeys::kInfoItem, t)) {
        row->SetName("infoItemPrefab");
        row->SetActive(false);
        panel->infoItemPrefab = row;
    }
    return root;
}

GameObject* BuildSetPanel() {
    GameObject* root = GameObject::Create<RectTransform>("SetPanel");
    root->SetActive(false);  // whoever places it switches it on, with every field wired
    RectTransform::Of(root)->Stretch();
    root->AddComponent<Image>()->SetColor({0, 0, 0, 0});  // the dimmed background; keeps taps off the home
    auto* panel = root->AddComponent<SetPanel>();
    GameObject* window = Box("Window", root->transform(), kCentre, {860, 1100}, {0, 0});
    window->AddComponent<Image>()->SetColor(kPanelColor);
    Transform* w = window->transform();
    Label("Title", w, kCentre, {600, 90}, {0, 460}, "设置", 60);
    Label("MusicLabel", w, kCentre, {180, 70}, {-300, 300}, "音乐", 46);
    // Each slider shares its height with its label: the label ends at -210 and the slider starts
    // at -170. No starting volume is given here; the control is only stored in the panel's field.
    panel->_YySlider = MakeSlider("_YySlider", w, kCentre, {520, 36}, {90, 300});
    Label("SoundLabel", w, kCentre, {180, 70}, {-300, 160}, "音效", 46);
    panel->_YxSlider = MakeSlider("_YxSlider", w, kCentre, {520, 36}, {90, 160});
    // The three switches step down by 130 from 20 to -240. One more step would put a switch at
    // -370, on top of the back button, which spans -360 to -480.
    panel->damageNumbersToggle = MakeSwitch("damageNumbersToggle", w, kCentre, {0, 20}, "伤害数字");
    panel->hitFlashToggle = MakeSwitch("hitFlashToggle", w, kCentre, {0, -110}, "受击闪光");
    panel->largeTextToggle = MakeSwitch("largeTextToggle", w, kCentre, {0, -240}, "大号文字");
    panel->backPanel = MakeButton("backPanel", w, kCentre, {360, 120}, {0, -420}, "返回", 50);
    return root;
}



}  // namespace corvane::codebuilt
