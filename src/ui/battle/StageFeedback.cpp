/*
 * Plays short-lived battle effects by comparing the stage's state in one frame with that of the
 * frame before. Build creates the widgets and Start fills a fixed stock of sparks. LateUpdate then
 * works in a set order: it settles whether a screen is open, lets the Watch methods and KeepLabels
 * look for changes, and ends in Animate, which plays the effects they started. The two sides meet
 * in countdowns such as bannerLeft_ and in the spark lists: a watcher sets a timer or calls Spark,
 * and Animate does the scaling, fading and hiding.
 */
#include "ui/battle/StageFeedback.h"

#include <algorithm>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/MagicArray.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "battle/weapons/BulletDamage.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"
#include "profile/ComfortSettings.h"
#include "profile/PlayerData.h"
#include "ui/battle/HealthBar.h"

namespace corvane {

using namespace platform;

namespace {

constexpr const char* kBossPrefix = "Boss_";
// Screen margin (pixels at the window's size) inside which floating labels are kept.
constexpr float kEdgeMargin = 24;
const Color kSparkColour{1.0f, 0.85f, 0.4f, 1};

GameObject* Widget(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    return RectTransform::CreateAt(name, parent, anchor, size, pos);
}

// The text stretches over its parent, so the parent widget decides where the caption stands and
// how large its area is. It takes no raycasts, which leaves touches to what lies beneath.
Text* Caption(Transform* parent, const std::string& text, int size, Color colour) {
    GameObject* go = GameObject::Create<RectTransform>("Text");
    go->transform()->SetParent(parent, false);
    RectTransform::Of(go)->Stretch();
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(colour);
    t->SetRaycastTarget(false);
    return t;
}

std::shared_ptr<Sprite> Art(const std::string& key) {
    auto& catalogue = AssetCatalogue::Get();
    // A key the catalogue does not hold as a texture gives null, and Build passes that null on to
    // SetSprite.
    if (!catalogue.Contains(key, AssetKind::Texture)) return nullptr;
    return Sprite::Create(catalogue.LoadNow<Texture>(key));
}

// A red rim fading to clear toward the middle, drawn here so it scales to any screen without seams.
std::shared_ptr<Sprite> EdgeGlow() {
    constexpr int w = 64, h = 112;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = std::min(x, w - 1 - x) / float(w / 2), dy = std::min(y, h - 1 - y) / float(h / 2);
            // The glow ends a third of the way to the middle, and squaring it makes the fall
            // steeper. At x = 0 edge is 1 and alpha 255; at x = 8, halfway down the side, dx is
            // 0.25, edge 0.25 and alpha 16; from x = 11 on the side adds nothing.
            const float edge = 1.0f - std::clamp(std::min(dx, dy) * 3.0f, 0.0f, 1.0f);
            uint8_t* p = &rgba[(size_t(y) * w + size_t(x)) * 4];
            p[0] = 230, p[1] = 20, p[2] = 20, p[3] = uint8_t(std::lround(edge * edge * 255));
        }
    return Sprite::Create(std::make_shared<Texture>("edgeGlow", w, h, std::move(rgba)));
}

std::shared_ptr<Mesh> SparkMesh() {
    // Two long bars crossed at 45 degrees and two shorter ones along the axes make an
    // eight-pointed star, built once by Start and shared by the sparks.
    MeshBuilder b;
    b.Add(*Mesh::Box({0.5f, 0.07f, 0.07f}), Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 45), Vector3::one()));
    b.Add(*Mesh::Box({0.5f, 0.07f, 0.07f}), Matrix4x4::TRS({}, Quaternion::Euler(0, 0, -45), Vector3::one()));
    b.Add(*Mesh::Box({0.3f, 0.05f, 0.05f}), Matrix4x4::TRS({}, Quaternion::identity(), Vector3::one()));
    b.Add(*Mesh::Box({0.05f, 0.3f, 0.05f}), Matrix4x4::TRS({}, Quaternion::identity(), Vector3::one()));
    return b.Build("spark");
}

// Searching from position 0 alone makes this a "starts with" test, so a name holding the prefix
// further in does not count.
bool IsBoss(const SubPool& sub) { return sub.name().rfind(kBossPrefix, 0) == 0; }

}  // namespace

StageFeedback* StageFeedback::Build(Transform* canvas, RectTransform* hudHead) {
    GameObject* root = GameObject::Create<RectTransform>("StageFeedback");
    root->transform()->SetParent(canvas, false);
    RectTransform::Of(root)->Stretch();
    auto* fb = root->AddComponent<StageFeedback>();
    fb->hudHead = hudHead;

    GameObject* flash = GameObject::Create<RectTransform>("HitFlash");
    flash->transform()->SetParent(root->transform(), false);
    RectTransform::Of(flash)->Stretch();
    fb->hitFlash = flash->AddComponent<Image>();
    fb->hitFlash->SetSprite(EdgeGlow());
    // White leaves the picture's own red unchanged; Animate varies just the alpha. The flash
    // object stays active and is hidden by alpha 0, unlike the other widgets, which are switched
    // off.
    fb->hitFlash->SetColor({1, 1, 1, 0});
    fb->hitFlash->SetRaycastTarget(false);

    // The banner stands over the middle of the track, below where the boss comes into view.
    GameObject* banner = Widget("BossBanner", root->transform(), {0.5f, 1.0f}, {760, 120}, {0, -700});
    auto* plate = banner->AddComponent<Image>();
    plate->SetSprite(Art("ui/button_orange"));
    plate->SetColor({0.85f, 0.25f, 0.2f, 0.95f});
    plate->SetRaycastTarget(false);
    Caption(banner->transform(), kBossWarning, 64, {1, 0.97f, 0.85f, 1});
    banner->SetActive(false);
    fb->bossBanner = banner;

    // The boss's health, top right, beside the track.
    GameObject* bossBar = Widget("BossHealth", root->transform(), {1.0f, 1.0f}, {400, 44}, {-230, -70});
    auto* trough = bossBar->AddComponent<Image>();
    trough->SetSprite(Art("ui/bar_back"));
    trough->SetRaycastTarget(false);
    GameObject* fill = GameObject::Create<RectTransform>("Fill");
    fill->transform()->SetParent(bossBar->transform(), false);
    RectTransform::Of(fill)->Stretch();
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->SetSprite(Art("ui/bar_boss"));
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetRaycastTarget(false);
    fb->bossBar = bossBar->AddComponent<HealthBar>();
    fb->bossBar->fill = fillImage;
    fb->bossBar->caption = Caption(bossBar->transform(), "", 34, Color::white());
    bossBar->SetActive(false);

    GameObject* level = Widget("LevelUp", root->transform(), {0.5f, 0.5f}, {700, 120}, {0, 120});
    fb->levelUp = Caption(level->transform(), kLevelUp, 72, {1, 0.85f, 0.3f, 1});
    // The caption's object is switched off, not the "LevelUp" widget around it. Animate scales
    // that widget and fades the caption, so the parent link between the two must stay.
    fb->levelUp->gameObject()->SetActive(false);

    GameObject* hint = Widget("SteerHint", root->transform(), {0.5f, 0.0f}, {900, 110}, {0, 560});
    auto* hintPlate = hint->AddComponent<Image>();
    hintPlate->SetSprite(Art("ui/button_grey"));
    hintPlate->SetColor({1, 1, 1, 0.85f});
    hintPlate->SetRaycastTarget(false);
    Caption(hint->transform(), kSteerHint, 40, Color::white());
    hint->SetActive(false);
    fb->steerHint = hint;
    return fb;
}

void StageFeedback::Start() {
    auto mesh = SparkMesh();
    for (int i = 0; i < kSparks; ++i) {
        GameObject* go = GameObject::Create("Spark");
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        // Each spark gets a material of its own, because Animate writes the fade into it; with one
        // material for them all, every spark would take the alpha of the last one updated.
        r->SetSharedMaterial(Material::Create(ShaderKind::Additive, kSparkColour));
        go->SetActive(false);
        // The three lists run in parallel: index i names the same spark in each, so they must grow
        // together.
        sparks_.emplace_back(go);
        sparkAge_.push_back(0);
        sparkSize_.push_back(1);
    }
    ComfortSettings& comfort = ComfortSettings::Get();
    const bool firstStage = PlayerData::Instance()->CurrentLevel() == 1;
    // Setting the countdown does not show the hint yet; Animate does that once no screen is open.
    // A missing widget leaves the hint unmarked, so it can still be shown another time.
    if (firstStage && !comfort.steerHintShown() && steerHint) {
        hintLeft_ = kHintSeconds;  // shown from the first frame no screen is open
        comfort.SetSteerHintShown(true);  // once: shown is shown, even if the run ends early
    }
}

// These getters read the widgets rather than the timers, and a missing widget counts as not shown.
bool StageFeedback::bannerShown() const { return bossBanner && bossBanner->activeSelf(); }
bool StageFeedback::bossBarShown() const { return bossBar && bossBar->gameObject()->activeSelf(); }
float StageFeedback::flashAlpha() const { return hitFlash ? hitFlash->color().a : 0; }
bool StageFeedback::levelUpShown() const { return levelUp && levelUp->gameObject()->activeSelf(); }
bool StageFeedback::hintShown() const { return steerHint && steerHint->activeSelf(); }
int StageFeedback::sparksShown() const {
    int n = 0;
    for (const auto& s : sparks_) n += s && s->activeSelf();
    return n;
}

bool StageFeedback::LabelAllowedAt(Vector2 screen) const {
    // This is the value the last LateUpdate worked out, so a call from outside sees the state as
    // of that frame.
    if (screenOpen_) return false;
    const Vector2 size = EventSystem::current().screenSize();
    if (screen.x < kEdgeMargin || screen.y < kEdgeMargin || screen.x > size.x - kEdgeMargin ||
        screen.y > size.y - kEdgeMargin)
        return false;
    if (hudHead) {
        Vector3 c[4];
        hudHead->GetWorldCorners(c);  // the screen canvas's world is the screen
        const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        // Corners 0 and 2 lie opposite each other, so min and max give the head's box whichever
        // way round they come. On a screen 1920 high with the head from 1700 to 1920, the added 3%
        // is 57.6 pixels, and labels within its width are refused from 1642.4 up.
        const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        // Half a label's height of room below the head, so no part of a number reaches into it.
        if (screen.x >= x0 && screen.x <= x1 && screen.y >= y0 - size.y * 0.03f && screen.y <= y1) return false;
    }
    return true;
}

void StageFeedback::LateUpdate() {
    StationManager* sm = StationManager::Existing();
    // A screen over the stage (the prepare screen, a choice, revive, win, lose, the console).
    screenOpen_ = sm && sm->isShowGMPanel;
    // The flag was set afresh from the console state just above, and each active panel can turn it
    // on but not off. It has to be final before KeepLabels and Animate read it.
    if (UIManager* ui = UIManager::Existing())
        for (const auto& [name, panel] : ui->nameUIDict) screenOpen_ = screenOpen_ || (panel && panel->gameObject()->activeInHierarchy());
    WatchBosses();
    WatchHealthAndLevel();
    // Which labels may show, and the sparks and bursts, are for the eye alone: a headless run skips them.
    if (Engine::Get().presentsFrames()) {
        // This comes before KeepLabels and Animate, so the sparks of a burst get their first scale
        // and colour in the same frame.
        WatchDeaths();
        KeepLabels();
    }
    Animate(Time::deltaTime());  // game time: a pause holds the effects where they are
}

void StageFeedback::WatchBosses() {
    Pool* pool = Pool::Find("Enemy");
    if (!pool) return;
    std::vector<GameObject*> now;
    for (const auto& sub : pool->subPools())
        if (IsBoss(*sub)) {
            const std::vector<GameObject*> spawned = sub->spawned();
            now.insert(now.end(), spawned.begin(), spawned.end());
        }
    // A boss is new when its object was not spawned last frame. One that went back to the pool
    // drops out of the list, so the same object coming out again in a later frame raises the
    // banner again. A second boss during the banner restarts the countdown, and with it the pop.
    for (GameObject* boss : now)
        if (std::find(bossesSeen_.begin(), bossesSeen_.end(), boss) == bossesSeen_.end()) {
            bossBanner->SetActive(true);
            bannerLeft_ = kBannerSeconds;
        }
    // The bar follows the boss nearest to the avatar (the next to arrive).
    Enemy* nearest = nullptr;
    // Nearest means the smallest z, with no look at the avatar's own position; on a tie the first
    // one found stays.
    for (GameObject* go : now)
        if (auto* e = go->GetComponent<Enemy>(); e && (!nearest || e->transform()->position().z < nearest->transform()->position().z))
            nearest = e;
    if (bossBar) {
        // With no boss out, nearest is null: the bar lets go of its enemy and is hidden.
        bossBar->enemy = nearest;
        if (bossBar->gameObject()->activeSelf() != (nearest != nullptr)) bossBar->gameObject()->SetActive(nearest != nullptr);
    }
    // The move empties now, so it must come after both loops that read it.
    bossesSeen_ = std::move(now);
}

void StageFeedback::WatchDeaths() {
    Pool* pool = Pool::Find("Enemy");
    Player* player = Player::Existing();
    if (!pool || !player) return;
    const float playerZ = player->transform()->position().z;
    std::vector<Seen> now;
    for (const auto& sub : pool->subPools())
        for (GameObject* go : sub->spawned())
            now.push_back({go, go->transform()->position(), go->transform()->localScale().y});
    // Position and height come from the last frame's record, because the object may by now be back
    // in the pool or in use elsewhere; its pointer is compared and not followed.
    for (const Seen& was : monstersSeen_) {
        const bool gone = std::none_of(now.begin(), now.end(), [&](const Seen& s) { return s.go == was.go; });
        // Gone while still ahead of the avatar: it fell (one left behind just walks out of view).
        if (gone && was.at.z > playerZ - 1.0f) {
            // Three sparks spread over the body in proportion to its height scale. For size 2 they
            // stand at x offsets -0.5, 0 and 0.5 and y offsets 1.0, 1.15 and 1.0, each at spark
            // size 3. With 24 sparks in stock, eight bursts can be out before older sparks are
            // taken over.
            ++bursts_;
            for (int k = 0; k < 3; ++k)
                Spark(was.at + Vector3{0.25f * float(k - 1) * was.size, 0.5f * was.size + 0.15f * float(k % 2), 0},
                      1.5f * was.size);
        }
    }
    monstersSeen_ = std::move(now);
}

void StageFeedback::WatchHealthAndLevel() {
    StationManager* sm = StationManager::Existing();
    if (!sm) return;
    // A hit is damage taken (health itself may rise at the same time, when a buff is counted in).
    if (lastHp_ >= 0 && sm->totalDamage > lastHp_ && ComfortSettings::Get().hitFlashes()) flashLeft_ = kFlashSeconds;
    // Despite its name this holds the running damage total, not health. The starting -1 means
    // "nothing read yet", so damage already counted at the first reading causes no flash. It is
    // updated even with flashes switched off, so switching them on does not replay an old hit.
    lastHp_ = sm->totalDamage;
    // The same -1 start keeps the level found at the first reading from being announced as a gain.
    if (lastLevel_ >= 0 && sm->ingamelv > lastLevel_ && levelUp) {
        levelUp->gameObject()->SetActive(true);
        levelLeft_ = kLevelUpSeconds;
    }
    lastLevel_ = sm->ingamelv;
}

void StageFeedback::KeepLabels() {
    Camera* camera = Camera::main();
    const Vector2 size = EventSystem::current().screenSize();
    // A point behind the camera still projects to some x and y, so it is turned into (-1, -1),
    // which LabelAllowedAt refuses because it lies outside the edge margin. The lambda follows
    // camera unchecked; its callers test it first.
    auto screenOf = [&](Transform* t) {
        const Vector3 p = camera->WorldToScreenPoint(t->position(), size.x, size.y);
        return p.z > 0 ? Vector2{p.x, p.y} : Vector2{-1, -1};
    };
    const bool numbers = ComfortSettings::Get().damageNumbers();
    if (Pool* pool = Pool::Find("BulletDamage")) {
        std::vector<GameObject*> now;
        for (const auto& sub : pool->subPools()) {
            const std::vector<GameObject*> spawned = sub->spawned();
            now.insert(now.end(), spawned.begin(), spawned.end());
        }
        for (GameObject* go : now) {
            auto* number = go->GetComponent<BulletDamage>();
            if (!number || !number->text) continue;
            // The spark hangs on the hit-flash choice, not on the damage-number choice: with
            // numbers off, each new number object still marks its landing point.
            const bool fresh = std::find(numbersSeen_.begin(), numbersSeen_.end(), go) == numbersSeen_.end();
            // A fresh number marks where a projectile just landed.
            if (fresh && ComfortSettings::Get().hitFlashes()) Spark(go->transform()->position());
            // The order of the tests matters: camera is checked before screenOf uses it.
            const bool show = numbers && camera && LabelAllowedAt(screenOf(go->transform()));
            if (number->text->enabled() != show) number->text->SetEnabled(show);
        }
        numbersSeen_ = std::move(now);
    }
    // A pickup's label shows whole or not at all: every corner of its band must be where labels may be
    // drawn (near the camera the band grows, and its centre alone would let an end run off the screen).
    auto wholeAllowed = [&](Component* label) {
        RectTransform* rt = RectTransform::Of(label->gameObject());
        // A label without a rectangle has no corners to test, so its position alone decides.
        if (!rt) return LabelAllowedAt(screenOf(label->transform()));
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // One failing corner hides the whole label. On a screen 1080 wide the limit is x = 1056,
        // so a band reaching from 900 to 1070 is not drawn.
        for (const Vector3& w : corners) {
            const Vector3 p = camera->WorldToScreenPoint(w, size.x, size.y);
            if (p.z <= 0 || !LabelAllowedAt({p.x, p.y})) return false;
        }
        return true;
    };
    if (Pool* pool = Pool::Find("Buff"); pool && camera) {
        for (const auto& sub : pool->subPools())
            for (GameObject* go : sub->spawned()) {
                auto* pickup = go->GetComponent<MagicArray>();
                if (!pickup || !pickup->buffName) continue;
                // The background is the wider part, so it is measured when there is one, and text
                // and background are then switched together.
                const bool show = wholeAllowed(pickup->bg ? static_cast<Component*>(pickup->bg.Get()) : pickup->buffName.Get());
                if (pickup->buffName->enabled() != show) pickup->buffName->SetEnabled(show);
                if (pickup->bg && pickup->bg->enabled() != show) pickup->bg->SetEnabled(show);
            }
    }
}

void StageFeedback::Spark(const Vector3& at, float size) {
    // The oldest spark makes room when all are out.
    size_t pick = 0;
    // The first idle spark wins and ends the search. Until one turns up, pick follows the greatest
    // age, which is the fallback when none is idle.
    for (size_t i = 0; i < sparks_.size(); ++i) {
        if (!sparks_[i]) continue;
        if (!sparks_[i]->activeSelf()) {
            pick = i;
            break;
        }
        if (sparkAge_[i] > sparkAge_[pick]) pick = i;
    }
    // Before Start has filled the lists, pick is 0 and the size is 0 as well, so the call does
    // nothing.
    if (pick >= sparks_.size() || !sparks_[pick]) return;
    sparks_[pick]->transform()->SetPosition(at);
    sparks_[pick]->SetActive(true);
    // Age 0 starts the effect over, also for a spark taken while still showing. Its scale, turn
    // and colour are left from the last use until Animate sets them.
    sparkAge_[pick] = 0;
    sparkSize_[pick] = size;
}

void StageFeedback::Animate(float dt) {
    if (bannerLeft_ > 0) {
        bannerLeft_ -= dt;
        // A quick pop in, then a steady pulse.
        const float shown = kBannerSeconds - bannerLeft_;
        // The first factor grows from 0 to 1 in 0.15 s, the second swings by 4% about twice a
        // second. At 0.075 s the scale is 0.5 * 1.03, about 0.52.
        const float s = std::min(1.0f, shown / 0.15f) * (1 + 0.04f * platform::Mathf::Sin(shown * 12));
        bossBanner->transform()->SetLocalScale({s, s, 1});
        if (bannerLeft_ <= 0) bossBanner->SetActive(false);
    }
    if (hitFlash) {
        flashLeft_ = std::max(0.0f, flashLeft_ - dt);
        // Alpha falls in a straight line from 0.75: with 0.175 s of the 0.35 s left it is 0.375. A
        // new hit refills the timer instead of adding to it, so the flash does not grow brighter
        // than that.
        const float a = flashLeft_ > 0 ? 0.75f * flashLeft_ / kFlashSeconds : 0;
        if (hitFlash->color().a != a) hitFlash->SetColor({1, 1, 1, a});
    }
    if (levelLeft_ > 0) {
        levelLeft_ -= dt;
        const float t = 1 - levelLeft_ / kLevelUpSeconds;
        // The caption grows from 0.6 to 1.2 in the first quarter of its time, 0.3 s of 1.2 s, and
        // then keeps its size.
        const float s = 0.6f + 0.6f * std::min(1.0f, t * 4);
        levelUp->transform()->parent()->SetLocalScale({s, s, 1});
        Color c = levelUp->color();
        // Opaque for the first 70%, then fading to nothing: at t = 0.85 alpha is 0.5.
        c.a = t < 0.7f ? 1.0f : std::max(0.0f, (1 - t) / 0.3f);
        levelUp->SetColor(c);
        if (levelLeft_ <= 0) levelUp->gameObject()->SetActive(false);
    }
    if (hintLeft_ > 0 && steerHint) {
        // Never behind a screen over the stage; its time runs only while it can be read.
        if (steerHint->activeSelf() == screenOpen_) steerHint->SetActive(!screenOpen_);
        // With a screen open the countdown stands still, so the hint comes back afterwards with
        // its remaining time.
        if (!screenOpen_) hintLeft_ -= dt;
        if (hintLeft_ <= 0) steerHint->SetActive(false);
    }
    for (size_t i = 0; i < sparks_.size(); ++i) {
        GameObject* s = sparks_[i].Get();
        if (!s || !s->activeSelf()) continue;
        sparkAge_[i] += dt;
        const float t = sparkAge_[i] / kSparkSeconds;
        if (t >= 1) {
            s->SetActive(false);
            continue;
        }
        // Over its 0.25 s a spark triples in scale, turns by 90 degrees and fades. Halfway, a
        // spark of size 1 has scale 1.2, a turn of 45 degrees and alpha 0.5.
        const float scale = (0.6f + 1.2f * t) * sparkSize_[i];
        s->transform()->SetLocalScale({scale, scale, scale});
        s->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90 * t));
        if (auto* r = s->GetComponent<MeshRenderer>())
            r->sharedMaterial()->SetColor({kSparkColour.r, kSparkColour.g, kSparkColour.b, 1 - t});
    }
}

}  // namespace corvane
