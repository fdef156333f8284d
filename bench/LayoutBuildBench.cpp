// Building a screen from its layout against building the same screen in code, side by side in one
// run: each iteration builds the screen both ways (alternating which goes first) and the counters give
// the median of each and their ratio. The layout is read once, as the game does; what is timed is the
// build of the tree and the filling of its fields. The code-built battle screens and equipment page
// below are the ones the game had before its screens moved to layouts, kept here only as the yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "battle/StationManager.h"
#include "bench/BenchWorld.h"
#include "core/PlayTapMusic.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/TreasureAnimation.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/TxtUpdate.h"
#include "ui/battle/WinPanel.h"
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

using namespace platform;

namespace {

// The first two are the prepare screen's closed and opening chest; the others are the reward
// chests on the win and lose screens.
constexpr const char* kTreasureLoopKey = "chest/chest_5_loop";
constexpr const char* kTreasureOpenKey = "chest/chest_5_open";
constexpr const char* kWinChestKey = "chest/chest_7_loop";
constexpr const char* kLoseChestKey = "chest/chest_3_loop";

const Color kGold{1.0f, 0.83f, 0.36f, 1};
const Color kPanelColor{0.10f, 0.11f, 0.17f, 0.96f};
const Color kGreen{0.22f, 0.66f, 0.33f, 1};
const Color kOrange{0.90f, 0.52f, 0.16f, 1};
const Color kBlue{0.23f, 0.47f, 0.82f, 1};
const Color kGrey{0.36f, 0.37f, 0.42f, 1};

// Both anchors sit on one point, so size is the real size and pos the offset of the node's centre
// from that point, with y upwards. Anchored at the top with height 900 and y -1090, for example, a
// node reaches from 640 to 1540 below its parent's top edge.
GameObject* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* Centred(const std::string& name, Transform* parent, Vector2 size, Vector2 pos) {
    return Node(name, parent, {0.5f, 0.5f}, size, pos);
}

// Takes the parent's whole rectangle and follows its size, unlike Node, whose size is fixed. Used
// for dimming layers, popups, the scroll viewport and the lit part of a star.
GameObject* Fill(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    RectTransform::Of(go)->Stretch();
    return go;
}

// Gives null when the key yields no texture, and callers pass that null on as the sprite. Each
// call wraps the texture in a new Sprite, so two calls with one key do not share it.
std::shared_ptr<Sprite> Picture(const std::string& key) {
    auto texture = AssetCatalogue::Get().LoadNow<Texture>(key);
    return texture ? Sprite::Create(texture) : nullptr;
}

// Without a sprite the image is a plain rectangle of the colour; with one, the colour tints it,
// which is why pictures are given white.
Image* Img(GameObject* go, const Color& color, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    return image;
}

// Raycasts are off so that a label never takes a press meant for what lies under it. Btn depends
// on this, since its caption covers the whole button.
Text* Label(const std::string& name, Transform* parent, Vector2 size, Vector2 pos, const std::string& text, int fontSize,
            const Color& color = Color::white(), TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = Centred(name, parent, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    return t;
}

// Every button of the battle screens plays the tap sound when it is clicked.
void TapSound(Button* b) {
    // Looks for the component first, so calling this twice on a button does not make it play two
    // sounds.
    if (!b->GetComponent<PlayTapMusic>()) b->gameObject()->AddComponent<PlayTapMusic>();
}

// The image has to be there before the button, as it is both the surface that is pressed and the
// graphic the button tints. The caption is a child of the same size, centred on it.
Button* Btn(const std::string& name, Transform* parent, Vector2 size, Vector2 pos, const std::string& caption,
            const Color& color, int fontSize = 44) {
    GameObject* go = Centred(name, parent, size, pos);
    Image* image = Img(go, color);
    auto* b = go->AddComponent<Button>();
    b->SetTargetGraphic(image);
    TapSound(b);
    Label("Text", go->transform(), size, {0, 0}, caption, fontSize);
    return b;
}

// The data hub's frame pictures by quality (0 = the empty slot): filled from the shipped frames when
// the scene has supplied none.
void EnsureQualityFrames() {
    // A reference, so the frames go into the shared data hub. The first build to find the list
    // empty pays for loading them; later ones return at once. A list with even one entry is left
    // as it is.
    auto& frames = ReadJson::Instance()->qualityImage;
    if (!frames.empty()) return;
    // The position in the list is the quality, so six entries are pushed in order 0 to 5. A
    // picture that fails to load still takes its place as null and keeps the later ones aligned.
    for (int q = 0; q <= 5; ++q) frames.push_back(Picture(QualityImageKey(q)));
}

// A panel's root: inactive while it is put together, stretched, its own full-screen image behind
// everything (it also keeps presses from reaching the stage below).
GameObject* PanelRoot(const std::string& name, const Color& background) {
    GameObject* root = GameObject::Create<RectTransform>(name);
    // Stays off until the builder's closing SetActive(true), so the panel component goes live with
    // its fields already filled. A new builder using this root has to end the same way, or its
    // panel never shows.
    root->SetActive(false);
    RectTransform::Of(root)->Stretch();
    RectTransform::Of(root)->SetSizeDelta({0, 0});
    Img(root, background);
    root->AddComponent<CanvasGroup>();
    return root;
}

// Makes a 16 by 16 picture in memory, four bytes to a pixel: grey 90 in each colour and alpha 160
// of 255, about 63 percent opaque. No asset is needed for it, and each call makes a new texture.
std::shared_ptr<Texture> EmptySlotPicture() {
    std::vector<uint8_t> rgba(16 * 16 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 90;
        rgba[i + 3] = 160;
    }
    return std::make_shared<Texture>("empty_slot", 16, 16, std::move(rgba));
}

// --- the three-choice screen -------------------------------------------------------------------------

TriadDropItem* Card(Transform* parent, int index, float x) {
    // All cards share a height; only x differs. The card itself carries the frame picture and the
    // button, so the whole 320 by 500 area can be pressed.
    GameObject* go = Centred("Card" + std::to_string(index), parent, {320, 500}, {x, 40});
    Image* frame = Img(go, Color::white(), Picture(QualityImageKey(1)));
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(frame);
    TapSound(button);
    auto* item = go->AddComponent<TriadDropItem>();
    item->frame = frame;
    item->Button = button;
    GameObject* icon = Centred("Icon", go->transform(), {170, 170}, {0, 120});
    item->rawimage = icon->AddComponent<RawImage>();
    // The icon, stars and description all have raycasts off, so a press on any of them goes
    // through to the card's button.
    item->rawimage->SetRaycastTarget(false);
    for (int s = 0; s < 3; ++s) {
        // Star centres fall at x -64, 0 and 64. Each is 54 wide, which leaves 10 between
        // neighbours.
        GameObject* slot = Centred("Star" + std::to_string(s), go->transform(), {54, 54}, {-64.0f + 64.0f * s, -10});
        Img(slot, {0.25f, 0.25f, 0.28f, 1})->SetRaycastTarget(false);
        Img(Fill("Lit", slot->transform()), kGold)->SetRaycastTarget(false);
        // The list keeps the dark slot, not the gold fill. The fill is the slot's only child, so a
        // star is lit or unlit through that child while the dark square stays in place.
        item->stars.push_back(slot);
    }
    item->descriptions = Label("Description", go->transform(), {290, 170}, {0, -140}, "", 34);
    return item;
}

}  // namespace

GameObject* BuildTriadDropPanel() {
    EnsureQualityFrames();
    GameObject* root = PanelRoot("TriadDropPanel", Color::clear());
    Transform* t = root->transform();
    Label("Title", t, {900, 110}, {0, 520}, "选择一项强化", 72, kGold);
    auto* panel = root->AddComponent<TriadDropPanel>();
    // This is the image PanelRoot put on the root, fully clear here, so the panel can change the
    // backdrop without another object.
    panel->background = root->GetComponent<Image>();
    // Cards stand at x -350, 0 and 350; at 320 wide they are 30 apart. They are pushed left to
    // right, so list order is screen order.
    for (int i = 0; i < 3; ++i) panel->TriadDropItems.push_back(Card(t, i, -350.0f + 350.0f * i));
    panel->refBtn = Btn("refBtn", t, {400, 130}, {-220, -420}, "看视频刷新", kBlue);
    panel->getAllBtn = Btn("getAllBtn", t, {400, 130}, {220, -420}, "看视频全部获取", kOrange, 40);
    // Lies across the middle of the cards, at their own y of 40. It is added after them so that it
    // draws on top, and is switched off until the panel has something to say.
    panel->tipText = Label("tipText", t, {900, 120}, {0, 40}, "", 56, kGold);
    panel->tipText->gameObject()->SetActive(false);
    root->SetActive(true);
    return root;
}

// --- revive --------------------------------------------------------------------------------------------

GameObject* BuildReveivePanel() {
    // The backdrop is black at 0.6 alpha, so the stage stays visible behind the box, while its
    // full-screen image still catches presses outside the buttons.
    GameObject* root = PanelRoot("ReveivePanel", {0, 0, 0, 0.6f});
    Transform* t = root->transform();
    GameObject* box = Centred("Box", t, {860, 900}, {0, 0});
    Img(box, kPanelColor);
    Label("Title", box->transform(), {800, 140}, {0, 320}, "复活", 96, kGold);
    Label("Tip", box->transform(), {800, 100}, {0, 170}, "观看视频即可满血复活", 44);
    auto* panel = root->AddComponent<ReveivePanel>();
    panel->reveiveBtn = Btn("reveiveBtn", box->transform(), {520, 140}, {0, -60}, "看视频复活", kGreen);
    panel->abandonBtn = Btn("abandonBtn", box->transform(), {520, 120}, {0, -260}, "放弃", kGrey);
    root->SetActive(true);
    return root;
}

// --- win and lose ----------------------------------------------------------------------------------------

namespace {

// Builds the part the win and lose screens share. P must have the fields assigned below. The root
// is returned to the caller still inactive, because the caller has one more button to add before
// switching it on.
template <class P>
P* SettleLayout(GameObject* root, const std::string& title, const Color& titleColor, const std::string& chestKey) {
    Transform* t = root->transform();
    // Must stay the root's first child: both callers fetch it again with GetChild(0) to hang their
    // own button on it.
    GameObject* box = Centred("Box", t, {900, 1300}, {0, 0});
    Img(box, kPanelColor);
    Transform* b = box->transform();
    Label("Title", b, {800, 150}, {0, 540}, title, 110, titleColor);
    auto* panel = root->AddComponent<P>();
    panel->background = root->GetComponent<Image>();
    // Labels with empty text are filled by the panel at run time; those with a caption here are
    // fixed and have no field.
    panel->station = Label("station", b, {800, 80}, {0, 420}, "", 52);
    panel->tip = Label("tip", b, {840, 70}, {0, 330}, "", 36, {0.85f, 0.85f, 0.9f, 1});
    Label("ExpLabel", b, {360, 60}, {-200, 230}, "经验", 40, {0.8f, 0.8f, 0.85f, 1});
    Label("CoinLabel", b, {360, 60}, {200, 230}, "金币", 40, {0.8f, 0.8f, 0.85f, 1});
    panel->exp_add = Label("exp_add", b, {420, 90}, {-200, 150}, "", 60, {0.55f, 0.85f, 1, 1});
    panel->coin_add = Label("coin_add", b, {420, 90}, {200, 150}, "", 60, kGold);
    // This block and noslots below have the same size and place, one for a chest won and one for
    // full chest slots. Both are left active here, so choosing between them is the panel's job.
    GameObject* have = Centred("haveslots", b, {700, 300}, {0, -80});
    Img(Centred("Chest", have->transform(), {220, 220}, {0, 30}), Color::white(), Picture(chestKey))
        ->SetRaycastTarget(false);
    Label("Text", have->transform(), {700, 60}, {0, -120}, "获得关卡宝箱", 40, kGold);
    panel->haveslots = have;
    GameObject* none = Centred("noslots", b, {700, 300}, {0, -80});
    Label("Text", none->transform(), {700, 120}, {0, 0}, "宝箱栏位已满，无法获得宝箱", 40, {0.9f, 0.5f, 0.45f, 1});
    panel->noslots = none;
    panel->returnBtn = Btn("returnBtn", b, {360, 130}, {-210, -520}, "返回", kBlue);
    panel->rankBtn = Btn("rankBtn", b, {360, 130}, {210, -520}, "排行榜", kOrange);
    return panel;
}

}  // namespace

GameObject* BuildWinPanel() {
    GameObject* root = PanelRoot("WinPanel", Color::clear());
    auto* panel = SettleLayout<WinPanel>(root, "胜利", kGold, kWinChestKey);
    // Child 0 is the box from SettleLayout. At y -350 and 120 high the button spans -290 to -410,
    // between the chest block, which ends at -230, and the bottom row, which starts at -455.
    panel->doublegetBtn = Btn("doublegetBtn", root->transform()->GetChild(0), {520, 120}, {0, -350}, "双倍奖励", kGreen);
    root->SetActive(true);
    return root;
}

// Differs from the win screen in title, title colour, chest picture and the button in the middle,
// which takes the same place as the double reward there.
GameObject* BuildLosePanel() {
    GameObject* root = PanelRoot("LosePanel", Color::clear());
    auto* panel = SettleLayout<LosePanel>(root, "失败", {0.75f, 0.75f, 0.8f, 1}, kLoseChestKey);
    panel->moregameBtn = Btn("moregameBtn", root->transform()->GetChild(0), {520, 120}, {0, -350}, "更多游戏", kGreen);
    root->SetActive(true);
    return root;
}

// --- prepare ----------------------------------------------------------------------------------------------

GameObject* BuildPreparePanel() {
    // Done before anything else is built, so the hub's quality frames are there by the time the
    // panel goes live.
    EnsureQualityFrames();
    GameObject* root = PanelRoot("PreparePanel", {0.07f, 0.08f, 0.13f, 1});
    Transform* t = root->transform();
    Label("Title", t, {700, 110}, {0, 820}, "冒险准备", 76, kGold);

    // The stat captions are set light: a label's own default is dark grey, unreadable on this background.
    GameObject* att = Centred("AttText", t, {340, 70}, {-330, 690});
    att->AddComponent<Text>()->SetFontSize(38);
    att->GetComponent<Text>()->SetAlignment(TextAnchor::MiddleCenter);
    att->GetComponent<Text>()->SetColor(Color::white());
    // The caption carries its own updater, so the panel has no field for it. The health and coin
    // captions below work the same way.
    att->AddComponent<AttTxtUpdate>();
    GameObject* hp = Centred("HpText", t, {340, 70}, {0, 690});
    hp->AddComponent<Text>()->SetFontSize(38);
    hp->GetComponent<Text>()->SetAlignment(TextAnchor::MiddleCenter);
    hp->GetComponent<Text>()->SetColor(Color::white());
    hp->AddComponent<HpTxtUpdate>();
    GameObject* coinIcon = Centred("CoinIcon", t, {56, 56}, {250, 690});
    Img(coinIcon, kGold)->SetRaycastTarget(false);
    // The icon is 56 wide at x 250 and ends at 278; this box is 220 wide at x 400 and starts at
    // 290. Left alignment then keeps the number 12 from the icon however many digits it has.
    GameObject* coin = Centred("CoinText", t, {220, 70}, {400, 690});  // starts clear of the icon
    coin->AddComponent<Text>()->SetFontSize(38);
    coin->GetComponent<Text>()->SetAlignment(TextAnchor::MiddleLeft);
    coin->GetComponent<Text>()->SetColor(kGold);
    coin->AddComponent<CoinTxtUpdate>();

    GameObject* chest = Centred("Treasure", t, {400, 400}, {0, 340});
    auto* treasure = chest->AddComponent<TreasureAnimation>();
    treasure->image = Img(chest, Color::white());
    treasure->image->SetRaycastTarget(false);
    // The map uses short clip names, not asset keys. Either picture can be null if its asset does
    // not load.
    treasure->clips["5_loop"] = Picture(kTreasureLoopKey);
    treasure->clips["5_open"] = Picture(kTreasureOpenKey);

    auto* panel = root->AddComponent<PreparePanel>();
    panel->treasure = treasure;
    panel->defaultRawImage = EmptySlotPicture();
    // The free button and the video button share one place and size. Both are active after the
    // build, with the later one on top, so the panel has to hide the one that does not apply.
    panel->QiYuBtn = Btn("QiYuBtn", t, {460, 130}, {0, 70}, "免费奇遇", kOrange);
    panel->adQiYuBtn = Btn("adQiYuBtn", t, {460, 130}, {0, 70}, "看视频奇遇", kBlue);

    for (int k = 0; k < PreparePanel::kMaxBuffs; ++k) {
        // Rows are 170 apart and 140 high: centres at y -110, -280, -450 and so on, with 30
        // between them.
        GameObject* slot = Centred("Slot" + std::to_string(k), t, {140, 140}, {-380, -110.0f - 170.0f * k});
        Img(slot, Color::white())->SetRaycastTarget(false);
        Centred("Glow", slot->transform(), {140, 140}, {0, 0});  // child 0: the frame's own decoration
        // Child order is part of the contract, because Slots keeps only the slot object: glow is
        // child 0, icon child 1 and text child 2. Inserting a node between them would shift what
        // the panel reaches by index.
        Centred("Icon", slot->transform(), {110, 110}, {0, 0})->AddComponent<RawImage>()->SetRaycastTarget(false);
        // Placed relative to the slot's centre at x -380, so the text box runs from -290 to 410 on
        // the page, 20 to the right of the slot's edge at -310.
        Label("Text", slot->transform(), {700, 130}, {440, 0}, "", 38, Color::white(), TextAnchor::MiddleLeft);
        panel->Slots.push_back(slot);
    }

    panel->CopyBtn = Btn("CopyBtn", t, {300, 130}, {-300, -730}, "分身", kBlue);
    panel->startBtn = Btn("startBtn", t, {440, 150}, {200, -730}, "开始战斗", kGreen, 52);
    panel->closeBtn = Btn("closeBtn", t, {120, 120}, {460, 860}, "X", kGrey);

    // The offer popup.
    GameObject* qiyu = Fill("QiYuObj", t);
    Img(qiyu, Color::clear());
    qiyu->AddComponent<CanvasGroup>();
    GameObject* qbox = Centred("Box", qiyu->transform(), {820, 900}, {0, 0});
    Img(qbox, kPanelColor);
    Label("Title", qbox->transform(), {760, 110}, {0, 350}, "奇遇", 72, kGold);
    GameObject* light = Centred("qualityLight", qbox->transform(), {280, 280}, {0, 140});
    panel->qualityLight = Img(light, Color::white());
    panel->qualityLight->SetRaycastTarget(false);
    // A child of the quality light, so it moves with it; 200 inside 280 leaves a 40 wide rim of
    // the quality picture on each side.
    panel->buffImage = Centred("buffImage", light->transform(), {200, 200}, {0, 0})->AddComponent<RawImage>();
    panel->buffImage->SetRaycastTarget(false);
    panel->buffAttr = Label("buffAttr", qbox->transform(), {760, 130}, {0, -90}, "", 46);
    panel->RefBtn = Btn("RefBtn", qbox->transform(), {340, 130}, {-190, -320}, "看视频刷新", kBlue, 40);
    panel->GetBtn = Btn("GetBtn", qbox->transform(), {340, 130}, {190, -320}, "领取", kGreen);
    panel->QiYuObj = qiyu;

    // The clone popup.
    GameObject* copy = Fill("CopyObj", t);
    Img(copy, Color::clear());
    copy->AddComponent<CanvasGroup>();
    GameObject* cbox = Centred("Box", copy->transform(), {820, 900}, {0, 0});
    Img(cbox, kPanelColor);
    GameObject* clight = Centred("copyqualityLight", cbox->transform(), {280, 280}, {0, 200});
    panel->copyqualityLight = Img(clight, Color::white());
    panel->copyqualityLight->SetRaycastTarget(false);
    panel->copyImage = Centred("copyImage", clight->transform(), {200, 200}, {0, 0})->AddComponent<RawImage>();
    panel->copyImage->SetRaycastTarget(false);
    panel->CopyName = Label("CopyName", cbox->transform(), {760, 90}, {0, 0}, "", 56);
    panel->copyNum = Label("copyNum", cbox->transform(), {760, 80}, {0, -90}, "", 48);
    Label("Tip", cbox->transform(), {760, 70}, {0, -170}, "战斗中召唤四个分身协同作战", 36, {0.8f, 0.8f, 0.85f, 1});
    panel->getFiveCopyBtn = Btn("getFiveCopyBtn", cbox->transform(), {340, 130}, {-190, -330}, "看视频得5个", kOrange, 40);
    panel->CloseCopyBtn = Btn("CloseCopyBtn", cbox->transform(), {340, 130}, {190, -330}, "关闭", kGrey);
    panel->CopyObj = copy;

    // Both popups are still active at this point; the switch comes last so that the panel wakes
    // with every field above already set.
    root->SetActive(true);
    return root;
}


// --- the equipment page ------------------------------------------------------------------------------------

namespace equip {

constexpr Vector2 kCell{200, 200};
constexpr Vector2 kCellGap{30, 30};
// Anchor points within the parent, with y 1 at the top edge and 0 at the bottom. Offsets from kTop
// are therefore negative in this page and those from kBottom positive.
constexpr Vector2 kTop{0.5f, 1}, kMid{0.5f, 0.5f}, kBottom{0.5f, 0};
// Four columns of 200 with three gaps of 30 and 25 padding at each side need 940, which fits the
// 960 wide view. A row takes 230, so the 900 high view shows parts of at most five rows and seven
// leave spare ones for scrolling.
constexpr int kColumns = 4, kRows = 7;
constexpr Color kPage{0.13f, 0.11f, 0.16f, 1};
constexpr Color kSheet{0.22f, 0.18f, 0.26f, 1};
constexpr Color kRow{0.30f, 0.25f, 0.34f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kPaleGold{1.0f, 0.87f, 0.45f, 1};

Image* Panel(GameObject* go, const Color& color) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// Does for this page what Label does for the battle screens, but with a free anchor, so that
// captions can hang from an edge or corner of their parent.
Text* Caption(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos, const std::string& text,
              int fontSize, const Color& color = Color::white()) {
    auto* t = Node(name, parent, anchor, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

// The font size follows the height at 42 percent, rounded down: 46 for a button 110 high, 50 for
// one of 120. Unlike Btn, it adds no tap sound.
Button* Button_(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos, const std::string& caption,
                const Color& color = {0.84f, 0.56f, 0.18f, 1}) {
    GameObject* go = Node(name, parent, anchor, size, pos);
    Image* image = Panel(go, color);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    Caption("Text", go->transform(), kMid, size, {0, 0}, caption, int(size.y * 0.42f));
    return button;
}

// Builds one sample and stores the factory on it, so more of the same can be made from the object
// alone. The sample is switched off, as it is there to be copied and not to be shown.
GameObject* Template(const std::function<GameObject*()>& factory, Transform* parent) {
    GameObject* go = factory();
    go->SetSourceFactory(std::make_shared<const GameObject::Factory>(factory));
    go->transform()->SetParent(parent, false);
    go->SetActive(false);
    return go;
}

// One attribute row: old value, arrow, new value. In the 800 wide line the first box covers 10 to
// 430, the arrow 430 to 490 and the last box 530 to 790. It has no parent yet; Template gives it
// one.
GameObject* ValueLine() {
    GameObject* go = GameObject::Create<RectTransform>("IntensifyText");
    RectTransform::Of(go)->SetSizeDelta({800, 64});
    auto* line = go->AddComponent<IntensifyText>();
    line->initValue = Caption("initValue", go->transform(), {0, 0.5f}, {420, 64}, {220, 0}, "", 36);
    line->myIamge = Panel(Node("arrow", go->transform(), kMid, {60, 40}, {60, 0}), {0.34f, 1, 0.21f, 1});
    line->addValue = Caption("addValue", go->transform(), {1, 0.5f}, {260, 64}, {-140, 0}, "", 36, {0.34f, 1, 0.21f, 1});
    return go;
}

// The 700 by 60 size has to agree with the line size MergeSheet gives its list, since the grid
// there sizes its rows by that value.
GameObject* ResultLine() {
    GameObject* go = GameObject::Create<RectTransform>("PopupText");
    RectTransform::Of(go)->SetSizeDelta({700, 60});
    go->AddComponent<PopupText>()->myText = Caption("myText", go->transform(), kMid, {700, 60}, {0, 0}, "", 34, kPaleGold);
    return go;
}

// A one-column list whose rows are each sized to line, with 8 between them. A height of 420 with
// rows of 64 holds five whole rows (352); a sixth would need 424.
GameObject* Lines(const std::string& name, Transform* parent, Vector2 pos, Vector2 line, float height) {
    GameObject* go = Node(name, parent, kTop, {line.x, height}, pos);
    // With the pivot on the top edge, pos marks where the list begins and its height extends
    // downwards from there. Left at the centre, half of the list would rise above that point.
    RectTransform::Of(go)->SetPivot({0.5f, 1});
    auto* grid = go->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetCellSize(line);
    grid->SetSpacing({0, 8});
    return go;
}

// One bag cell, used both as the template and for the cells built up front. The frame picture sits
// on the cell itself and doubles as the button's graphic, so the whole cell can be pressed.
GameObject* ItemCell() {
    GameObject* go = GameObject::Create<RectTransform>("EquipItem");
    RectTransform::Of(go)->SetSizeDelta(kCell);
    auto* item = go->AddComponent<EquipItem>();
    item->quality = Panel(go, Color::white());
    item->iconImage = Node("iconImage", go->transform(), kMid, {150, 150}, {0, 0})->AddComponent<RawImage>();
    // The icon lies over most of the frame; with raycasts on, it would take presses meant for the
    // cell's button.
    item->iconImage->SetRaycastTarget(false);
    item->gradeText = Caption("gradeText", go->transform(), kBottom, {190, 44}, {0, 26}, "", 30);
    item->qualityText = Caption("qualityText", go->transform(), {1, 1}, {90, 44}, {-48, -26}, "", 30, {0.34f, 1, 0.21f, 1});
    item->upImage = Panel(Node("upImage", go->transform(), {0, 1}, {44, 44}, {28, -28}), {0.34f, 1, 0.21f, 1});
    item->upImage->SetRaycastTarget(false);
    item->myButton = go->AddComponent<Button>();
    // Comes after the quality field is set, since that field supplies the graphic.
    item->myButton->SetTargetGraphic(item->quality.Get());
    return go;
}

// Builds the sheet for one item from the top down, then the layers that cover it. The row template
// goes under the page's templates node and not into the sheet, so the attribute list holds real
// rows only.
IntensifyEquip* IntensifySheet(Transform* page, Transform* templates) {
    GameObject* sheet = Node("IntensifyEquip", page, kMid, {940, 1380}, {0, 40});
    Panel(sheet, kSheet);
    auto* s = sheet->AddComponent<IntensifyEquip>();
    Transform* t = sheet->transform();
    GameObject* frame = Node("qualityImage", t, kTop, {240, 240}, {-300, -170});
    s->qualityImage = Panel(frame, Color::white());
    s->iconImage = Node("iconImage", frame->transform(), kMid, {200, 200}, {0, 0})->AddComponent<RawImage>();
    s->iconImage->SetRaycastTarget(false);
    s->equipNameText = Caption("equipNameText", t, kTop, {520, 80}, {130, -90}, "", 52);
    s->gradeText = Caption("gradeText", t, kTop, {520, 60}, {130, -170}, "", 40);
    s->infoText = Caption("infoText", t, kTop, {520, 110}, {130, -260}, "", 30, {0.85f, 0.85f, 0.85f, 1});
    s->contentTransform = Lines("content", t, {0, -340}, {800, 64}, 420)->transform();
    s->lineTemplate = Template(ValueLine, templates);
    GameObject* material = Node("materialPanel", t, kBottom, {800, 180}, {0, 320});
    Panel(material, kRow);
    s->materialPanel = material;
    Caption("costCaption", material->transform(), {0, 0.5f}, {200, 60}, {120, 40}, "消耗金币", 34);
    s->materialNumber = Caption("materialNumber", material->transform(), {0, 0.5f}, {200, 60}, {330, 40}, "", 40);
    Caption("rateCaption", material->transform(), {0, 0.5f}, {200, 60}, {120, -40}, "成功率", 34);
    s->successText = Caption("successText", material->transform(), {0, 0.5f}, {200, 60}, {330, -40}, "", 40);
    s->intensifyButton = Button_("intensifyButton", t, kBottom, {260, 110}, {-300, 120}, "强化");
    // Wear and take off share one place, as an item is either worn or in the bag. Both are active
    // after the build, so the sheet's own code must hide one.
    s->putOnButton = Button_("putOnButton", t, kBottom, {260, 110}, {0, 120}, "穿戴", {0.25f, 0.6f, 0.3f, 1});
    s->takeOffButton = Button_("takeOffButton", t, kBottom, {260, 110}, {0, 120}, "卸下", {0.6f, 0.3f, 0.25f, 1});
    s->backButton = Button_("backButton", t, kBottom, {260, 110}, {300, 120}, "返回", {0.4f, 0.4f, 0.45f, 1});
    // Added after the sheet's controls so that it darkens and covers them, and before the result
    // box, which therefore stays bright above it. Changing this order would bury the result under
    // the dimming.
    GameObject* dim = Fill("bgMake", t);
    Panel(dim, kDim);
    dim->SetActive(false);
    s->bgMake = dim;
    GameObject* result = Node("EnhanceFinish", t, kMid, {760, 520}, {0, 0});
    Panel(result, {0.28f, 0.22f, 0.32f, 1});
    auto* finish = result->AddComponent<EnhanceFinish>();
    finish->titleLab = Caption("titleLab", result->transform(), kTop, {700, 90}, {0, -70}, "", 56, kPaleGold);
    finish->content = Caption("content", result->transform(), kMid, {700, 160}, {0, 10}, "", 36);
    finish->backButton = Button_("backButton", result->transform(), kBottom, {260, 100}, {0, 80}, "确定");
    // Hidden in two ways, scale zero and inactive, so showing it takes both switching it on and
    // scaling it up.
    result->transform()->SetLocalScale(Vector3::zero());
    result->SetActive(false);
    s->_EnhanceFinish = finish;
    return s;
}

// The question before merging. Cancel and the corner X are separate buttons with separate fields,
// so each needs its own click handler.
Mix_popup* MixPopup(Transform* page) {
    GameObject* popup = Node("Mix_popup", page, kMid, {820, 560}, {0, 0});
    Panel(popup, kSheet);
    auto* p = popup->AddComponent<Mix_popup>();
    Caption("question", popup->transform(), kMid, {740, 200}, {0, 80}, "将三件相同的未强化装备合成为一件更高品质的装备？", 38);
    p->popupButton = Button_("popupButton", popup->transform(), kBottom, {280, 110}, {-170, 100}, "合成");
    p->backButton = Button_("backButton", popup->transform(), kBottom, {280, 110}, {170, 100}, "取消", {0.4f, 0.4f, 0.45f, 1});
    p->back1Button = Button_("back1Button", popup->transform(), {1, 1}, {90, 90}, {-55, -55}, "X", {0.6f, 0.25f, 0.25f, 1});
    return p;
}

MergeFinish* MergeSheet(Transform* page, Transform* templates) {
    GameObject* sheet = Node("MergeFinish", page, kMid, {880, 1100}, {0, 0});
    Panel(sheet, kSheet);
    auto* m = sheet->AddComponent<MergeFinish>();
    m->infoText = Caption("infoText", sheet->transform(), kTop, {800, 90}, {0, -80}, "", 40, kPaleGold);
    // The list starts 160 below the sheet's top, under the heading. At 60 a row plus 8 between,
    // its 760 height holds eleven result rows (740).
    m->Content = Lines("Content", sheet->transform(), {0, -160}, {700, 60}, 760)->transform();
    m->lineTemplate = Template(ResultLine, templates);
    m->BackButton = Button_("BackButton", sheet->transform(), kBottom, {280, 110}, {0, 90}, "确定");
    return m;
}

}  // namespace equip

// Does its own root setup instead of using PanelRoot, because the page also has to hand its canvas
// group to the panel component as content. It is switched off before that component is added and
// on again only at the end.
GameObject* BuildEquipPanel() {
    using namespace equip;
    GameObject* root = GameObject::Create<RectTransform>("UIPanel/EquipPanel");
    RectTransform::Of(root)->Stretch();
    Panel(root, kPage);
    auto* group = root->AddComponent<CanvasGroup>();
    root->SetActive(false);
    auto* page = root->AddComponent<EquipFramePanel>();
    page->content = group;
    Transform* t = root->transform();
    // Holds the samples for cells and rows. Being inactive itself, it keeps whatever is under it
    // out of sight, even a sample that was switched on.
    GameObject* templates = Node("Templates", t, kMid, {0, 0}, {0, 0});
    templates->SetActive(false);

    Caption("title", t, kTop, {600, 80}, {0, -265}, "装备", 56, kPaleGold);
    static const char* kSlotNames[] = {"武器", "护甲", "头盔", "饰品"};
    for (int type = 1; type <= 4; ++type) {
        // Types 1 to 4 stand at x -375, -125, 125 and 375; at 220 wide they are 30 apart. The box
        // ends 530 below the top edge, which is just where its 50 high name caption begins.
        GameObject* holder = Node(std::string("BoxDark") + std::to_string(type), t, kTop, {220, 220}, {-375.0f + 250.0f * float(type - 1), -420});
        auto* dark = holder->AddComponent<BoxDark>();
        dark->type = type;
        dark->MyImage = Panel(holder, {0.08f, 0.07f, 0.1f, 1});
        Caption("slotName", t, kTop, {220, 50}, {-375.0f + 250.0f * float(type - 1), -555}, kSlotNames[type - 1], 32, {0.7f, 0.7f, 0.7f, 1});
        page->BoxDarks.push_back(dark);
    }
    // Has to exist before the cell loop further down, which takes the source factory from it.
    page->itemTemplate = Template(ItemCell, templates->transform());

    Caption("atkCaption", t, kTop, {200, 50}, {-380, -605}, "攻击", 38);
    page->AtkText = Caption("AtkText", t, kTop, {220, 50}, {-200, -605}, "0", 44, kPaleGold);
    Caption("hpCaption", t, kTop, {200, 50}, {80, -605}, "生命", 38);
    page->HpText = Caption("HpText", t, kTop, {220, 50}, {260, -605}, "0", 44, kPaleGold);
    page->OneTouchWearing = Button_("OneTouchWearing", t, kBottom, {360, 120}, {-220, 260}, "一键穿戴");
    page->PopupButton = Button_("PopupButton", t, kBottom, {360, 120}, {220, 260}, "合成");

    GameObject* view = Node("Scroll View", t, kTop, {960, 900}, {0, -1090});
    Panel(view, {0.09f, 0.08f, 0.11f, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* viewport = Fill("Viewport", view->transform());
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create<RectTransform>("Content");
    content->transform()->SetParent(viewport->transform(), false);
    auto* crt = RectTransform::Of(content);
    // Anchored across the full width at the top edge, so the zero in the size below means as wide
    // as the viewport, and with the pivot at the top the content grows downwards.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 900});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(kColumns);
    grid->SetCellSize(kCell);
    grid->SetSpacing(kCellGap);
    grid->SetPadding({25, 25, 25, 25});
    // Replaces the starting height of 900 with what the grid needs: seven rows of 200, six gaps of
    // 30 and 25 padding above and below make 1630.
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(crt);
    scroll->SetViewport(RectTransform::Of(viewport));
    // 28 cells, built up front. The bag can hold far more pieces than that, so cells are refilled
    // as it scrolls and their number does not follow the bag's size.
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject* cell = ItemCell();
        // The cell was built directly, not through Template, so it gets the sample's factory here
        // and can be copied in the same way.
        cell->SetSourceFactory(page->itemTemplate->sourceFactory());
        cell->transform()->SetParent(content->transform(), false);
    }
    // Added once the grid settings, the size fitter and all 28 cells are in place on the same
    // object.
    page->infinityGridLayoutGroup = content->AddComponent<InfinityGridLayoutGroup>();

    // Sits above the page but below the three sheets, which are created after it, so an open sheet
    // stays clear while the rest is dimmed.
    GameObject* dim = Fill("bgMake", t);
    Panel(dim, kDim);
    dim->SetActive(false);
    page->bgMake = dim;
    IntensifyEquip* intensify = IntensifySheet(t, templates->transform());
    Mix_popup* mix = MixPopup(t);
    MergeFinish* merge = MergeSheet(t, templates->transform());
    // The three pointers have unrelated types, and a braced list needs a single one, hence the
    // casts to the shared base. Each sheet begins inactive and at scale zero, like the result box
    // inside the intensify sheet.
    for (Component* sheet : {static_cast<Component*>(intensify), static_cast<Component*>(mix), static_cast<Component*>(merge)}) {
        sheet->transform()->SetLocalScale(Vector3::zero());
        sheet->gameObject()->SetActive(false);
    }
    page->_IntensifyEquip = intensify;
    page->_MixPopup = mix;
    page->_MergeFinish = merge;
    root->SetActive(true);
    return root;
}

}  // namespace corvane::codebuilt


using namespace corvane;
namespace fs = std::filesystem;

namespace {

class World : public bench::BenchWorld {
public:
    // Puts a StationManager into the scene and steps twice, so that it is up and running before
    // any battle panel is built against it.
    World() : BenchWorld(5, "layouts") {
        platform::GameObject::Create("StationManager")->AddComponent<StationManager>();
        engine.Step(2);
    }
};

// Read the counters, not the benchmark's own time: one iteration covers both builds and the
// destruction of both trees. The key and the builder must name the same screen, or the ratio means
// nothing.
void BM_LayoutVsCode(benchmark::State& state, const char* key, platform::GameObject* (*byCode)()) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key);
    platform::GameObject::DestroyImmediate(model->Instantiate(nullptr));  // the document is read once, before timing
    using Clock = std::chrono::steady_clock;
    // Every build is timed on its own; the counters are medians, so a build the scheduler interrupted
    // on a busy machine does not count for more than any other.
    std::vector<double> codeSeconds, layoutSeconds;
    // The clock stops before the tree is destroyed, so teardown is not counted. Both ways run
    // through the same std::function call, which adds the same small cost to each.
    auto time = [](const std::function<platform::GameObject*()>& build, std::vector<double>& samples) {
        const auto t0 = Clock::now();
        platform::GameObject* go = build();
        samples.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        platform::GameObject::DestroyImmediate(go);
    };
    long n = 0;
    for (auto _ : state) {
        auto code = [&] { return byCode(); };
        auto layout = [&] { return model->Instantiate(nullptr); };
        // Even rounds build from code first, odd rounds from the layout, so neither way always
        // gains from caches or freed memory the other has just left behind.
        if (n % 2 == 0) {
            time(code, codeSeconds);
            time(layout, layoutSeconds);
        } else {
            time(layout, layoutSeconds);
            time(code, codeSeconds);
        }
        ++n;
    }
    // Reorders the samples in place, which does no harm because their order is no longer needed.
    // With an even count it takes the upper middle value: 1, 2, 3 and 9 give 3. No samples give 0.
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double code = median(codeSeconds), layout = median(layoutSeconds);
    state.counters["code_us"] = code * 1e6;
    state.counters["layout_us"] = layout * 1e6;
    // Above 1 the layout is slower than the code, below 1 it is faster. With no code samples it
    // reports 0 instead of dividing by zero.
    state.counters["layout_per_code"] = code > 0 ? layout / code : 0;
}

}  // namespace

// Each line pairs an asset key with its code-built counterpart; the second argument only names the
// run in the report.
BENCHMARK_CAPTURE(BM_LayoutVsCode, TriadDropPanel, "UIPanel/TriadDropPanel", codebuilt::BuildTriadDropPanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, ReveivePanel, "UIPanel/ReveivePanel", codebuilt::BuildReveivePanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, WinPanel, "UIPanel/WinPanel", codebuilt::BuildWinPanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, LosePanel, "UIPanel/LosePanel", codebuilt::BuildLosePanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, PreparePanel, "UIPanel/PreparePanel", codebuilt::BuildPreparePanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, EquipPanel, "UIPanel/EquipPanel", codebuilt::BuildEquipPanel)->Unit(benchmark::kMillisecond);
