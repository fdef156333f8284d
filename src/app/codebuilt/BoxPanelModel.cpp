// The screens as they were built in code, kept while their layouts are checked against them.
// The chest page model "UIPanel/BoxPanel": welfare rows, level-chest rows, the opening overlay, the reward frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/codebuilt/CodeBuiltScreens.h"
#include <vector>

#include "app/RewardPanelKit.h"
#include "app/RewardPanels.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/ui/Ui.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BoxItem_GK.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/RewardFrame.h"

namespace corvane::codebuilt {

using namespace ::corvane;

using namespace platform;
using K = RewardPanelKit;

namespace {

// Anchor points as fractions of the parent, with y pointing up: offsets from kTop are therefore
// negative to go down the page, and offsets from kBottom positive.
constexpr Vector2 kTop{0.5f, 1}, kMid{0.5f, 0.5f}, kBottom{0.5f, 0};
constexpr int kWelfareRows = 3;
constexpr int kLevelRows = 3;

// A burst of twelve soft rays on a clear ground, white (the image's colour tints it).
std::shared_ptr<Sprite> RayLight() {
    constexpr int kSize = 128;
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to a square from about -1 to 1: column 0 gives -0.992 and column
            // 127 gives 0.992. With an even size no pixel falls exactly on the centre, so the
            // angle below is always defined.
            const float dx = (float(x) + 0.5f) / (kSize * 0.5f) - 1, dy = (float(y) + 0.5f) / (kSize * 0.5f) - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The cosine of twelve times the angle peaks twelve times in a full turn, which makes
            // the rays; the sum is shifted to run from 0 to 1.
            const float ray = 0.5f + 0.5f * std::cos(12 * std::atan2(dy, dx));
            // The brightness falls to zero at radius 1 and stays there, so the corners are fully
            // transparent. Between rays a fifth of the glow remains, which keeps the middle from
            // breaking into separate spokes.
            const float a = std::max(0.0f, 1 - r) * (0.2f + 0.8f * ray);
            uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
            // The colour is white even where alpha is zero, so smoothing between pixels cannot
            // draw in a dark fringe.
            p[0] = p[1] = p[2] = 255;
            // Adding a half rounds to the nearest step instead of cutting off; full alpha gives
            // 255.5, which still converts to 255.
            p[3] = uint8_t(std::min(1.0f, a) * 255.0f + 0.5f);
        }
    return Sprite::Create(std::make_shared<Texture>("rewardLight", kSize, kSize, std::move(rgba)));
}

BoxItem_FL* BuildWelfareRow(Transform* parent, int i) {
    // Rows are 270 apart and 250 high, which leaves a gap of 20: they sit at -515, -785 and -1055.
    // The captions in BuildBoxPanel use fixed offsets too, so another row or a new pitch means
    // moving what follows.
    GameObject* row = K::Box("BoxItem_FL" + std::to_string(i), parent, kTop, {960, 250}, {0, -515.0f - 270.0f * float(i)});
    K::Panel(row, K::kRow);
    auto* r = row->AddComponent<BoxItem_FL>();
    Transform* t = row->transform();
    GameObject* chest = K::Box("chest", t, {0, 0.5f}, {200, 200}, {130, 0});
    // Rows 0, 1 and 2 show chest pictures 2, 4 and 5.
    K::Panel(chest, Color::white())->SetSprite(K::Picture("chest/chest_" + std::to_string(i == 0 ? 2 : i == 1 ? 4 : 5) + "_loop"));
    r->nameText = K::Label("nameText", t, {0, 0.5f}, {420, 70}, {470, 50}, "", 44, K::kGold);
    r->infoText = K::Label("infoText", t, {0, 0.5f}, {420, 90}, {470, -40}, "", 28, {0.85f, 0.85f, 0.85f, 1});
    // The two buy buttons have the same place and size, so they stand for alternatives: with both
    // active, one covers the other.
    r->buyButton = K::MakeButton("buyButton", t, {1, 0.5f}, {220, 100}, {-140, 0}, "金币购买");
    r->buyVideoButton = K::MakeButton("buyVideoButton", t, {1, 0.5f}, {220, 100}, {-140, 0}, "免费开启", {0.25f, 0.6f, 0.3f, 1});
    r->openBoxButton = K::MakeButton("openBoxButton", t, {1, 0.5f}, {220, 70}, {-140, -90}, "打开", {0.4f, 0.4f, 0.45f, 1});
    return r;
}

BoxItem_GK* BuildLevelRow(Transform* parent, int i) {
    // The three cards stand side by side at -320, 0 and 320; at a width of 300 that leaves 20
    // between them.
    GameObject* row = K::Box("BoxItem_GK" + std::to_string(i), parent, kTop, {300, 460}, {-320.0f + 320.0f * float(i), -1485});
    auto* r = row->AddComponent<BoxItem_GK>();
    r->bgImage = K::Panel(row, Color::white());
    Transform* t = row->transform();
    r->nameText = K::Label("nameText", t, kTop, {280, 60}, {0, -45}, BoxItem_GK::kEmptyName, 36, K::kGold);
    GameObject* ani = K::Box("imageAni", t, kMid, {220, 220}, {0, 20});
    r->imageAni = K::Panel(ani, Color::white());
    // The picture lets taps through, so it does not block what lies behind it.
    r->imageAni->SetRaycastTarget(false);
    GameObject* timer = K::Box("timeImage", t, kBottom, {240, 56}, {0, 150});
    K::Panel(timer, {0, 0, 0, 0.5f});
    // This field holds the whole object rather than its image. The time label is its child, so
    // switching the object off hides the backdrop and the text together.
    r->timeImage = timer;
    r->timeText = K::Label("timeText", timer->transform(), kMid, {240, 56}, {0, 0}, "", 34);
    r->openBoxButton = K::MakeButton("openBoxButton", t, kBottom, {130, 80}, {-72, 60}, "开启");
    r->videoButton = K::MakeButton("videoButton", t, kBottom, {130, 80}, {72, 60}, "看视频", {0.25f, 0.6f, 0.3f, 1});
    return r;
}

// Builds the reward overlay: a dimming layer over the whole page carrying the sheet with its rays,
// title, item grid and confirm button. It is returned inactive, with its fields already set.
RewardFrame* BuildRewardFrame(Transform* page, Transform* templates) {
    GameObject* frame = K::Stretched("RewardFrame", page);
    K::Panel(frame, K::kDim);
    auto* f = frame->AddComponent<RewardFrame>();
    GameObject* reward = K::Box("Reward", frame->transform(), kMid, {900, 760}, {0, 0});
    K::Panel(reward, K::kSheet);
    f->Reward = reward->transform();
    // Inside the sheet, behind the title and the items: rays fading to nothing at the rim, so that
    // turning never shows a corner.
    GameObject* light = K::Box("light", reward->transform(), kTop, {560, 560}, {0, -330});
    Image* rays = K::Panel(light, {1, 0.9f, 0.5f, 0.5f});
    rays->SetSprite(RayLight());
    rays->SetRaycastTarget(false);
    f->light = light->transform();
    K::Label("title", reward->transform(), kTop, {800, 90}, {0, -70}, "恭喜获得", 56, K::kGold);
    GameObject* content = K::Box("content", reward->transform(), kMid, {760, 240}, {0, 20});
    // Three columns of 200 with two gaps of 40 take 680, which fits the content's width of 760.
    // Fewer items than a full row are centred.
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({200, 200});
    grid->SetSpacing({40, 40});
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    f->content = content->transform();
    // Reward items use the same cell as the equipment page, so a change to BuildEquipItemCell
    // shows here too.
    f->equipItemPrefab = K::Template(BuildEquipItemCell, templates);
    f->backButtn = K::MakeButton("backButtn", reward->transform(), kBottom, {280, 110}, {0, 90}, "确定");
    frame->SetActive(false);
    return f;
}

}  // namespace

GameObject* BuildBoxPanel() {
    GameObject* root = GameObject::Create<RectTransform>("UIPanel/BoxPanel");
    RectTransform::Of(root)->Stretch();
    K::Panel(root, K::kPage);
    // Inactive before the BoxPanel component is added and until the tree is complete, so that when
    // the page is activated at the end its fields are already filled in.
    root->SetActive(false);
    auto* panel = root->AddComponent<BoxPanel>();
    Transform* t = root->transform();
    GameObject* templates = K::Box("Templates", t, kMid, {0, 0});
    // The holder stays inactive, so the templates under it are neither drawn nor tapped.
    templates->SetActive(false);
    // The home screen's profile strip covers the top 220 units and its tab bar the bottom 200: the
    // page lies between them.
    K::Label("title", t, kTop, {600, 80}, {0, -265}, "宝箱", 56, K::kGold);
    K::Label("welfareCaption", t, kTop, {600, 60}, {0, -345}, "福利宝箱", 40);
    // The rows are appended in page order, so an index into the list is also the row's position
    // from the top.
    for (int i = 0; i < kWelfareRows; ++i) panel->box_FL.push_back(BuildWelfareRow(t, i));
    K::Label("levelCaption", t, kTop, {600, 60}, {0, -1225}, "通关宝箱", 40);
    for (int i = 0; i < kLevelRows; ++i) panel->box_GK.push_back(BuildLevelRow(t, i));
    panel->tipText = K::Label("tipText", t, kMid, {700, 100}, {0, -560}, "金币不足", 48, {1, 0.31f, 0.31f, 1});
    GameObject* effect = K::Box("effect", t, kTop, {1000, 8}, {0, -1192});
    K::Panel(effect, {1, 0.87f, 0.45f, 0.5f})->SetRaycastTarget(false);
    panel->effect = effect;
    // Later children are drawn over earlier ones: the opening overlay comes after the rows and the
    // tip so that it covers them, and the reward frame comes after the overlay.
    GameObject* overlay = K::Stretched("_OpenPanel", t);
    K::Panel(overlay, K::kDim);
    GameObject* chest = K::Box("openBox", overlay->transform(), kMid, {520, 520}, {0, 0});
    panel->openBox = K::Panel(chest, Color::white());
    panel->openBox->SetSprite(K::Picture("chest/chest_7_open"));
    overlay->SetActive(false);
    panel->_OpenPanel = overlay;
    panel->_RewardFrame = BuildRewardFrame(t, templates->transform());
    // Activation comes last; done earlier, it would wake the page with rows or overlays still
    // unset.
    root->SetActive(true);
    return root;
}

}  // namespace corvane::codebuilt
