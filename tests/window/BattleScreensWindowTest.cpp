// The battle screens in a real window, reached the way a player reaches them (the login, home, stage 1
// by mouse, the prepare screen by clicks): the prepare screen's offer, a three-choice offer taken by a
// click, the win screen over the running stage and its way home, and the rewarded-video overlay driven
// with the mouse. Each checks quality frames and glyph pixels where the layout puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "battle/weapons/Bullet.h"
#include "battle/weapons/BulletDamage.h"
#include "battle/weapons/FireManager.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/SymbolManager.h"
#include "platform/Pool.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "core/UIManager.h"
#include "online/TapTapADManager.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/sdk/TapAdSdk.h"
#include "platform/sdk/TapAdVideoOverlay.h"
#include "platform/ui/Ui.h"
#include "profile/PlayerData.h"
#include "battle/Enemy.h"
#include "platform/Pool.h"
#include "profile/ComfortSettings.h"
#include "ui/battle/HealthBar.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/home/GMPanel.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/StageFeedback.h"
#include "ui/battle/StageFlow.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/TriadDropItem.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"
#include "window/HomeWindowTestKit.h"

namespace corvane {
namespace {

using namespace platform;
using Pixel = sdl::GameWindow::Pixel;

bool Shown(const Ref<Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

class BattleScreensWindowTest : public testkit::HomeWindowTest {
protected:
    // Home through the login, as a player, with the videos shown as the overlay (2 s long).
    StationPanel* BootToHome(const std::string& dataFolder) {
        Application& app = Application::Get();
        app.SetSetting(TapAdSdk::kOutcomeSetting, "play");
        app.SetSetting(TapAdSdk::kVideoSecondsSetting, "2");
        return HomeWindowTest::BootToHome(dataFolder);
    }

    // Stage 1 started from the stage select by mouse; the prepare screen up.
    PreparePanel* ToPrepare(const std::string& dataFolder) {
        StationPanel* station = BootToHome(dataFolder);
        if (!station) return nullptr;
        Click(station->startBtn.Get());
        for (int i = 0; i < 600 && !(world.engine.activeSceneName() == "StationScene" && Player::Existing()); ++i) Frames(1);
        if (world.engine.activeSceneName() != "StationScene") return nullptr;
        Frames(40);
        return GameObject::FindComponent<PreparePanel>();
    }

    // The free draw opened, its offer up.
    bool OpenFreeOffer(PreparePanel* prepare) {
        Click(prepare->QiYuBtn.Get());
        for (int i = 0; i < 600 && !Shown(prepare->GetBtn); ++i) Frames(1);  // the chest opens, then the offer
        Frames(30);
        return Shown(prepare->GetBtn);
    }

    // Through the prepare screen by clicks to a running stage.
    bool ThroughPrepare(PreparePanel* prepare) {
        if (!OpenFreeOffer(prepare)) return false;
        Click(prepare->GetBtn.Get());
        for (int i = 0; i < 600 && !Shown(prepare->startBtn); ++i) Frames(1);
        if (!Shown(prepare->startBtn)) return false;
        Frames(30);
        Click(prepare->startBtn.Get());
        Frames(30);
        return StationManager::Existing() && StationManager::Existing()->GameState == EGameState::Playing;
    }

    static Text* TextUnder(Component* c, const std::string& path) {
        Transform* t = c->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }

    // The share of points on the frame's border (its outer tenth) whose screen colour is the sprite's
    // own pixel there times the image's colour; see-through points of the sprite are not counted.
    double FrameShare(const Image* image, int tol = 28) const {
        const auto& sprite = image->sprite();
        if (!sprite || !sprite->texture()) return 0;
        const Texture& tex = *sprite->texture();
        const Rect sr = sprite->rect();
        const Rect r = RectOf(image);
        const Color tint = image->color();
        int counted = 0, same = 0;
        const int n = 40;
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                const float u = 0.02f + 0.96f * (float(i) - 0.5f) / float(n);
                const float v = 0.02f + 0.96f * (float(j) - 0.5f) / float(n);
                if (std::min({u, 1 - u, v, 1 - v}) > 0.1f) continue;
                const int tx = int(sr.x + u * sr.width), ty = tex.height() - 1 - int(sr.y + v * sr.height);
                const Color c = tex.PixelAt(tx, ty);
                if (c.a * tint.a < 0.95f) continue;
                ++counted;
                const Pixel p = AtScreen(r.xMin() + u * r.width, r.yMin() + v * r.height);
                same += Near(p, int(c.r * tint.r * 255 + 0.5f), int(c.g * tint.g * 255 + 0.5f),
                             int(c.b * tint.b * 255 + 0.5f), tol);
            }
        return counted ? double(same) / counted : 0;
    }
    // Glyphs, not a filled block: some pixels in the text's colour, far from all of them.
    void ExpectGlyphs(Text* text, const char* what, int min = 60) const {
        ASSERT_NE(text, nullptr) << what;
        const Rect r = RectOf(text);
        const int n = CountNear(r, text->color(), 30);
        EXPECT_GT(n, min) << what << " \"" << text->text() << "\"";
        EXPECT_LT(n, int(r.width * r.height * 0.6f)) << what << " is glyphs, not a block";
    }
};

// --- the prepare screen -----------------------------------------------------------------------------------

TEST_F(BattleScreensWindowTest, ThePrepareScreenTitlesItselfAndFramesTheOfferInItsQuality) {
    PreparePanel* prepare = ToPrepare("battle-prepare-data");
    ASSERT_NE(prepare, nullptr);
    Snap();
    Save("battle-prepare.png");
    ExpectGlyphs(TextUnder(prepare, "Title"), "prepare title");
    EXPECT_EQ(TextUnder(prepare, "Title")->text(), "冒险准备");
    ExpectGlyphs(TextUnder(prepare->QiYuBtn.Get(), "Text"), "free draw caption", 30);
    // The stats row readable on the dark background, the coin count clear of its icon.
    EXPECT_GT(CountLight(RectOf(TextUnder(prepare, "AttText")), 150), 40) << "attack caption";
    EXPECT_GT(CountLight(RectOf(TextUnder(prepare, "HpText")), 150), 40) << "health caption";
    EXPECT_GT(CountNear(RectOf(TextUnder(prepare, "CoinText")), TextUnder(prepare, "CoinText")->color(), 60), 10) << "coin count";
    for (const char* name : {"AttText", "HpText", "CoinText"}) {
        const Color c = TextUnder(prepare, name)->color();
        EXPECT_GT(c.r + c.g + c.b, 2.0f) << name << " is set light";
    }
    EXPECT_GE(RectOf(TextUnder(prepare, "CoinText")).xMin(), RectOf(prepare->transform()->Find("CoinIcon")).xMax())
        << "the coin count starts right of its icon";
    EXPECT_TRUE(LooksLikeAPicture(RectOf(prepare->transform()->Find("CoinIcon")))) << "the coin icon";

    ASSERT_TRUE(OpenFreeOffer(prepare));
    Snap();
    Save("battle-prepare-offer.png");
    ASSERT_TRUE(prepare->qiyubuff);
    const int quality = prepare->qiyubuff->buff.quality;
    Image* frame = prepare->qualityLight.Get();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->sprite(), StageFlow::QualityFrame(quality));
    EXPECT_GT(FrameShare(frame), 0.6) << "the offer's frame of quality " << quality;
    // The frame sits where the layout puts it: centred across, above the offer's text, in the popup.
    const Rect fr = RectOf(frame);
    EXPECT_NEAR(fr.center().x, width / 2.0f, 2.0f);
    EXPECT_GT(fr.yMin(), RectOf(prepare->buffAttr.Get()).yMax());
    ExpectGlyphs(prepare->buffAttr.Get(), "offer text", 30);
    ExpectGlyphs(TextUnder(prepare, "QiYuObj/Box/Title"), "offer title", 30);
}

// --- the three-choice offer ---------------------------------------------------------------------------------

TEST_F(BattleScreensWindowTest, AThreeChoiceOfferFramesItsCardsInTheirQualityAndAClickTakesOneAndResumes) {
    PreparePanel* prepare = ToPrepare("battle-triad-data");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    StationManager* stage = StationManager::Existing();
    auto* feedback = GameObject::FindComponent<StageFeedback>();
    ASSERT_NE(feedback, nullptr);
    Frames(30);
    EXPECT_TRUE(feedback->hintShown()) << "the first stage's steering hint, once the prepare screen is gone";
    stage->OpenTriadDrop();  // what the stage does after the glove or a boss
    Frames(40);              // the pop-in
    auto* panel = GameObject::FindComponent<TriadDropPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(stage->GameState, EGameState::None) << "the stage waits for the choice";
    EXPECT_FALSE(feedback->hintShown()) << "no steering hint behind the offer";
    Snap();
    Save("battle-triad.png");
    ExpectGlyphs(TextUnder(panel, "Title"), "offer title");
    ASSERT_EQ(panel->shownCards(), 3);
    float lastX = -float(width);
    for (const auto& card : panel->TriadDropItems) {
        ASSERT_TRUE(card && card->frame);
        EXPECT_EQ(card->frame->sprite(), StageFlow::QualityFrame(card->quality));
        EXPECT_GT(FrameShare(card->frame.Get()), 0.6) << "card frame of quality " << card->quality;
        EXPECT_GT(CountLight(RectOf(card->descriptions.Get())), 40) << "card text " << card->descriptions->text();
        for (const auto& star : card->stars) {
            if (star && star->activeInHierarchy()) {
                EXPECT_TRUE(LooksLikeAPicture(RectOf(star->transform()))) << "a star";
            }
        }
        const Rect r = RectOf(card.Get());
        EXPECT_GT(r.center().x, lastX + width * 0.25f) << "cards side by side, left to right";
        lastX = r.center().x;
    }

    const int takenBuff = panel->TriadDropItems[1]->buffid;
    EXPECT_GT(takenBuff, 0);
    Click(panel->TriadDropItems[1].Get());
    Frames(40);
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy()) << "the offer closes";
    EXPECT_EQ(stage->GameState, EGameState::Playing) << "play resumes";
    EXPECT_TRUE(feedback->hintShown()) << "the hint's time left runs on once the offer is gone";
    Snap();
    Save("battle-triad-taken.png");
    // The stage is drawn again where the cards were: not the card frame's picture any more.
    EXPECT_LT(FrameShare(panel->TriadDropItems[1]->frame.Get()), 0.3);
}

// --- the win screen ---------------------------------------------------------------------------------------

TEST_F(BattleScreensWindowTest, TheWinScreenShowsOverTheRunningStageAndItsReturnButtonGoesHome) {
    PreparePanel* prepare = ToPrepare("battle-win-data");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    Frames(60);
    StationManager::Existing()->Win();  // as the last boss's death does
    Frames(60);
    auto* win = GameObject::FindComponent<WinPanel>();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->gameObject()->activeInHierarchy());
    Snap();
    Save("battle-win.png");
    Transform* box = win->transform()->GetChild(0);
    ExpectGlyphs(TextUnder(win, "Box/Title"), "win title");
    EXPECT_EQ(TextUnder(win, "Box/Title")->text(), "胜利");
    ExpectGlyphs(win->coin_add.Get(), "coin payout", 20);
    ExpectGlyphs(TextUnder(win->returnBtn.Get(), "Text"), "return caption", 20);

    // Beside the box the stage shows through: the strip left of it holds the stage's many colours, not
    // one panel fill.
    const Rect b = RectTransform::Of(box->gameObject())->worldRect();
    std::set<int> colours;
    for (int y = int(b.yMin()); y < int(b.yMax()); y += 7)
        for (int x = 2; x < int(b.xMin()) - 2; x += 5) {
            const Pixel p = AtScreen(float(x), float(y));
            colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        }
    EXPECT_GT(colours.size(), 4u) << "the stage is drawn beside the win box";

    Click(win->returnBtn.Get());
    for (int i = 0; i < 900 && !HomeShown(); ++i) Frames(1);
    EXPECT_EQ(world.engine.activeSceneName(), "MainScene");
    EXPECT_TRUE(HomeShown());
}

// --- the console, the revive screen and the lose screen ----------------------------------------------------

TEST_F(BattleScreensWindowTest, TheConsoleTheReviveAndTheLoseScreensStandOnFramedSheets) {
    PreparePanel* prepare = ToPrepare("battle-lose-data");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    StationManager* stage = StationManager::Existing();
    Frames(30);
    Click(stage->gmBtn.Get());
    Frames(40);
    auto* console = GameObject::FindComponent<GMPanel>();
    ASSERT_TRUE(console && console->gameObject()->activeInHierarchy()) << "the cog opens the console";
    Snap();
    Save("battle-console.png");
    EXPECT_TRUE(LooksLikeAPicture(RectOf(console->transform()->Find("sheet")->gameObject()->GetComponent<Image>())))
        << "the console's framed sheet";
    int rows = 0;
    const Rect view = RectTransform::Of(console->content->parent()->gameObject())->worldRect();
    for (Transform* row : console->content->children())
        if (const Rect r = RectOf(row->gameObject()->GetComponent<Image>());
            row->gameObject()->activeInHierarchy() && r.yMin() >= view.yMin() && r.yMax() <= view.yMax()) {
            EXPECT_TRUE(LooksLikeAPicture(RectOf(row->gameObject()->GetComponent<Image>()), 2)) << "a framed row";
            ++rows;
        }
    EXPECT_GT(rows, 0);
    Click(console->closeBtn.Get());
    Frames(40);
    EXPECT_FALSE(console->gameObject()->activeInHierarchy());

    Player::Existing()->TakeDamage(1000000);  // a fall: the revive offer first
    ReveivePanel* revive = nullptr;
    for (int i = 0; i < 300 && !(revive && revive->gameObject()->activeInHierarchy()); ++i) {
        Frames(1);
        revive = GameObject::FindComponent<ReveivePanel>();
    }
    ASSERT_TRUE(revive && revive->gameObject()->activeInHierarchy());
    Frames(40);
    Snap();
    Save("battle-revive.png");
    EXPECT_TRUE(LooksLikeAPicture(RectOf(revive->transform()->Find("Box")->gameObject()->GetComponent<Image>())));
    ExpectGlyphs(TextUnder(revive->abandonBtn.Get(), "Text"), "give-up caption", 20);
    Click(revive->abandonBtn.Get());
    LosePanel* lose = nullptr;
    for (int i = 0; i < 300 && !(lose && lose->gameObject()->activeInHierarchy()); ++i) {
        Frames(1);
        lose = GameObject::FindComponent<LosePanel>();
    }
    ASSERT_TRUE(lose && lose->gameObject()->activeInHierarchy());
    Frames(40);
    Snap();
    Save("battle-lose.png");
    EXPECT_TRUE(LooksLikeAPicture(RectOf(lose->transform()->Find("Box")->gameObject()->GetComponent<Image>())));
    ExpectGlyphs(lose->coin_add.Get(), "coins of the run", 10);
    ExpectGlyphs(lose->exp_add.Get(), "experience of the run", 10);
}

// --- the rewarded-video overlay ---------------------------------------------------------------------------

TEST_F(BattleScreensWindowTest, TheVideoOverlayPaysWhenItsCountdownRunsOutAndNothingWhenSkipped) {
    PreparePanel* prepare = ToPrepare("battle-ad-data");
    ASSERT_NE(prepare, nullptr);
    PlayerData& profile = *PlayerData::Instance();
    Click(prepare->CopyBtn.Get());
    for (int i = 0; i < 120 && !Shown(prepare->getFiveCopyBtn); ++i) Frames(1);
    ASSERT_TRUE(Shown(prepare->getFiveCopyBtn));
    Frames(30);
    const int before = profile.CopyNum();

    auto openVideo = [&]() -> TapAdVideoOverlay* {
        Click(prepare->getFiveCopyBtn.Get());
        TapAdVideoOverlay* overlay = nullptr;
        for (int i = 0; i < 120 && !overlay; ++i) {
            Frames(1);
            overlay = GameObject::FindComponent<TapAdVideoOverlay>();
        }
        Frames(10);
        return overlay;
    };

    // Skipped: the overlay goes, nothing is paid.
    TapAdVideoOverlay* overlay = openVideo();
    ASSERT_NE(overlay, nullptr) << "the paid button shows the video";
    Snap();
    Save("battle-ad-overlay.png");
    ASSERT_TRUE(overlay->skipButton() && overlay->skipButton()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(overlay->finished());
    ExpectGlyphs(overlay->countdownText(), "countdown", 20);
    for (const char* label : {"Video/Title", "Video/Caption"})
        EXPECT_GT(CountLight(RectOf(TextUnder(overlay, label)), 200), 60) << label << " readable on the video";
    Click(overlay->skipButton());
    Frames(30);
    EXPECT_EQ(GameObject::FindComponent<TapAdVideoOverlay>(), nullptr) << "skipped, the overlay closes";
    EXPECT_EQ(profile.CopyNum(), before) << "a skipped video pays nothing";

    // Watched to the end: the run-out countdown verifies and pays once (the stand-in verifies there, as
    // the SDK does when the video completes), the close button appears and its click closes the video.
    overlay = openVideo();
    ASSERT_NE(overlay, nullptr);
    for (int i = 0; i < 400 && !overlay->finished(); ++i) Frames(1);
    ASSERT_TRUE(overlay->finished());
    Frames(5);
    ASSERT_TRUE(overlay->closeButton() && overlay->closeButton()->gameObject()->activeInHierarchy());
    Snap();
    Save("battle-ad-finished.png");
    EXPECT_EQ(profile.CopyNum(), before + PreparePanel::kCopiesPerVideo) << "paid when the countdown ran out";
    Click(overlay->closeButton());
    Frames(30);
    EXPECT_EQ(GameObject::FindComponent<TapAdVideoOverlay>(), nullptr);
    EXPECT_EQ(profile.CopyNum(), before + PreparePanel::kCopiesPerVideo) << "a watched video pays once";
    Snap();
    Save("battle-ad-paid.png");
    EXPECT_NE(prepare->copyNum->text().find(std::to_string(before + PreparePanel::kCopiesPerVideo)), std::string::npos)
        << "the clone popup shows the new count: " << prepare->copyNum->text();
}

// A hit's yellow number in the running stage, shown by a projectile as every weapon shows it (turned
// half round, mirrored back), reads left to right: "100" is a narrow one, then two round noughts.
// Numbers are only drawn while the stage plays, so it is shown right after the start.
TEST_F(BattleScreensWindowTest, TheYellowDamageNumberReadsTheRightWayRound) {
    PreparePanel* prepare = ToPrepare("damage-number");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    Player* player = Player::Existing();
    ASSERT_NE(player, nullptr);
    // The weapons stop firing and their shots in flight go, so no golden sword guard crosses the digits.
    for (Component* weapon : std::initializer_list<Component*>{
             player->GetComponent<FlyingSwordManager>(), player->GetComponent<SymbolManager>(),
             player->GetComponent<LightningManager>(), player->GetComponent<FireManager>(),
             player->GetComponent<OrbManager>()})
        if (weapon) weapon->SetEnabled(false);
    for (const char* name : {"Bullet", "OrbManager"})
        if (Pool* pool = Pool::Find(name)) pool->DespawnAll();
    auto* shot = GameObject::Create("shot")->AddComponent<Bullet>();
    shot->damage = 100.9f;
    shot->CreatBulletDamage(player->transform()->position() + Vector3{0, 1.2f, 2.5f});
    auto* number = GameObject::FindComponent<BulletDamage>();
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->text->text(), "100");
    number->sq.Kill();  // held still where it was shown, full size
    Frames(30);  // the spark where the shot landed has faded; no monster has come this near yet
    Snap();
    Save("damage-number.png");

    const Vector3 at = Camera::main()->WorldToScreenPoint(number->transform()->position(), float(width), float(height));
    const Color yellow = number->text->color();
    // Columns with the number's ink around its place, then the runs of them (one per glyph).
    std::vector<int> ink;
    for (int x = std::max(0, int(at.x) - 200); x < std::min(width, int(at.x) + 200); ++x) {
        int n = 0;
        for (int y = std::max(0, int(at.y) - 90); y < std::min(height, int(at.y) + 90); ++y)
            n += Near(AtScreen(float(x), float(y)), int(yellow.r * 255), int(yellow.g * 255), int(yellow.b * 255), 60);
        ink.push_back(n);
    }
    std::vector<int> runs;
    bool in = false;
    for (int n : ink) {
        if (n > 0 && !in) runs.push_back(0);
        if (n > 0) ++runs.back();
        in = n > 0;
    }
    ASSERT_EQ(runs.size(), 3u) << "three glyphs near " << at.x << "," << at.y;
    EXPECT_LT(runs[0] * 4, runs[1] * 3) << "the one comes first: " << runs[0] << " " << runs[1] << " " << runs[2];
    EXPECT_GT(runs[2] * 4, runs[1] * 3) << "a nought comes last: " << runs[0] << " " << runs[1] << " " << runs[2];
}

// --- what the stage tells the player --------------------------------------------------------------------

// The screen rectangle of a world-space widget (its four corners projected).
Rect ProjectedRect(RectTransform* rt, int width, int height) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& w : c) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(w, float(width), float(height));
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Spawned objects of a pool, every sub-pool.
std::vector<GameObject*> Spawned(const char* pool) {
    std::vector<GameObject*> all;
    if (Pool* p = Pool::Find(pool))
        for (const auto& sub : p->subPools()) {
            const std::vector<GameObject*> spawned = sub->spawned();
            all.insert(all.end(), spawned.begin(), spawned.end());
        }
    return all;
}

// The crown of a boss's figure (parts/crown, merged into the figure's mesh): the points from the foot
// of its blue jewel up, within its ring, whose front the jewel sits on (the head it wears it on fills it).
std::vector<Vector3> CrownPoints(const Mesh& mesh) {
    Vector3 sum{0, 0, 0};
    float foot = 1e9f;
    int jewel = 0;
    for (const MeshVertex& v : mesh.vertices())
        if (v.color.r < 0.4f * v.color.b && v.color.g > 0.6f * v.color.b) {
            sum = sum + v.position;
            foot = std::min(foot, v.position.y);
            ++jewel;
        }
    std::vector<Vector3> points;
    if (jewel == 0) return points;
    const Vector3 centre = sum * (1.0f / float(jewel));
    const float ring = std::hypot(centre.x, centre.z) + 0.05f;
    for (const MeshVertex& v : mesh.vertices())
        if (v.position.y >= foot - 0.03f && std::hypot(v.position.x, v.position.z) <= ring) points.push_back(v.position);
    return points;
}

class StageFeedbackWindowTest : public BattleScreensWindowTest {
protected:
    // Pixels along the middle row of a bar on screen whose colour has the hue of `c` (lit or shaded).
    int HueCount(Rect r, Color c) const {
        int n = 0;
        const int y = int(r.center().y);
        for (int x = int(r.xMin()) + 2; x < int(r.xMax()) - 2; ++x) {
            const Pixel p = AtScreen(float(x), float(y));
            const float a[3] = {float(p.r), float(p.g), float(p.b)}, b[3] = {c.r, c.g, c.b};
            float ab = 0, aa = 0, bb = 0;
            for (int k = 0; k < 3; ++k) ab += a[k] * b[k], aa += a[k] * a[k], bb += b[k] * b[k];
            n += aa > 900 && ab / std::sqrt(aa * bb) > 0.95f;
        }
        return n;
    }
    // Whether any damage number drawn now stands in the HUD's head.
    bool NumberInHud(const Rect& hud) const {
        for (GameObject* go : Spawned("BulletDamage")) {
            auto* number = go->GetComponent<BulletDamage>();
            if (!number || !number->text || !number->text->enabled()) continue;
            const Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position(), float(width), float(height));
            if (s.z > 0 && hud.Contains({s.x, s.y})) return true;
        }
        return false;
    }
};

TEST_F(StageFeedbackWindowTest, ABossIsAnnouncedItsHealthBarEmptiesUnderFireAndNoNumberCoversTheHud) {
    PreparePanel* prepare = ToPrepare("feedback-boss-data");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    auto* feedback = GameObject::FindComponent<StageFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->hudHead);
    const Rect hud = feedback->hudHead->worldRect();
    Player* player = Player::Existing();

    // The avatar's bar: a shaded fill inside a dark rim, with the health left written on it.
    auto* avatarBar = player->gameObject()->GetComponentInChildren<HealthBar>();
    ASSERT_NE(avatarBar, nullptr);
    Frames(2);
    Snap();
    const Rect ab = ProjectedRect(RectTransform::Of(avatarBar->gameObject()), width, height);
    ASSERT_GT(ab.width, 20) << "the avatar's bar is on screen";
    std::set<int> shades;
    int rim = 0;
    for (int x = int(ab.xMin()) + 3; x < int(ab.xMax()) - 3; ++x) {
        for (int y = int(ab.yMin()); y < int(ab.yMax()); ++y) {
            const Pixel p = AtScreen(float(x), float(y));
            if (p.r > p.g + 60) shades.insert(p.r / 16 * 256 + p.g / 16);  // the red fill's shades
        }
        const Pixel edge = AtScreen(float(x), ab.yMin() + 0.5f);
        rim += edge.r + edge.g + edge.b < 150;
    }
    EXPECT_GE(shades.size(), 3u) << "a shaded fill, not a flat block";
    EXPECT_GT(rim, int(ab.width) / 3) << "a dark outline along the bar's edge";
    EXPECT_EQ(avatarBar->caption->text(), std::to_string(StationManager::Existing()->playerRealHp));

    // Walk on until a boss comes onto the track: the banner shows while it is still far ahead.
    Enemy* boss = nullptr;
    bool numberInHud = false;
    for (int i = 0; i < 60 * 90 && !boss; ++i) {
        Frames(1);
        numberInHud = numberInHud || NumberInHud(hud);
        for (GameObject* go : Spawned("Enemy"))
            if (auto* e = go->GetComponent<Enemy>(); e && e->isBoss == 1) boss = e;
    }
    ASSERT_NE(boss, nullptr) << "no boss in 90 s";
    Frames(20);  // the banner's pop
    EXPECT_TRUE(feedback->bannerShown());
    EXPECT_GT(boss->transform()->position().z - player->transform()->position().z, 3.0f) << "announced before it arrives";
    Snap();
    Save("feedback-boss-warning.png");
    auto* banner = feedback->bossBanner->GetComponentInChildren<Text>();
    ASSERT_NE(banner, nullptr);
    EXPECT_GT(CountLight(RectOf(banner)), 200) << "the banner's words are drawn";

    // Its bar (top right) starts full; as the weapons hit, the shown health and the fill go down together.
    ASSERT_TRUE(feedback->bossBarShown());
    HealthBar* bar = feedback->bossBar.Get();
    EXPECT_EQ(bar->enemy.Get(), boss);
    const Color fillHue{0.69f, 0.25f, 0.88f, 1};  // the boss bar's purple
    const Rect br = RectOf(bar);
    EXPECT_TRUE(br.xMin() >= hud.xMax() || br.yMax() <= hud.yMin()) << "the boss bar keeps clear of the HUD's head";
    int fullPixels = 0;
    if (boss->hp >= boss->maxHp) {
        EXPECT_FLOAT_EQ(bar->fraction(), 1.0f);
        fullPixels = HueCount(br, fillHue);
        EXPECT_GT(fullPixels, int(br.width * 0.8f)) << "a full bar";
        EXPECT_EQ(bar->caption->text(), std::to_string(boss->maxHp)) << "its health left, written on it";
    }
    for (int i = 0; i < 60 * 20 && !(boss->hp < boss->maxHp * 0.7f) && boss->gameObject()->activeInHierarchy(); ++i) {
        Frames(1);
        numberInHud = numberInHud || NumberInHud(hud);
    }
    ASSERT_TRUE(boss->gameObject()->activeInHierarchy()) << "the boss fell before it was measured";
    ASSERT_LT(boss->hp, boss->maxHp) << "the boss was never hit";
    Frames(1);
    EXPECT_NEAR(bar->fraction(), float(boss->hp) / float(boss->maxHp), 0.05f);  // a frame behind the easing
    EXPECT_LT(bar->fraction(), 0.75f);
    // (The shown health eases down within a frame's time of the bar.)
    EXPECT_NEAR(std::stoi(bar->caption->text()), boss->hp, boss->maxHp * 0.05f);
    Snap();
    Save("feedback-boss-hit.png");
    const int left = HueCount(br, fillHue);
    EXPECT_LT(left, int(br.width * 0.8f)) << "less of the bar is filled: " << left << " of " << br.width;
    if (fullPixels > 0) {
        EXPECT_LT(left, fullPixels);
    }
    EXPECT_FALSE(numberInHud) << "a damage number was drawn in the HUD's head";
}

TEST_F(StageFeedbackWindowTest, ANearBossKeepsItsCrownOnScreenAndClearOfTheHud) {
    PreparePanel* prepare = ToPrepare("feedback-crown-data");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    auto* feedback = GameObject::FindComponent<StageFeedback>();
    ASSERT_TRUE(feedback && feedback->hudHead);
    const Rect hud = feedback->hudHead->worldRect();
    Player* player = Player::Existing();
    ASSERT_NE(player, nullptr);
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);

    // Every boss as the spawner places it (three times its size, in the middle lane, turned to the
    // avatar), from 12 units ahead down to 5 (where the weapons meet it; nearer, it is about to be
    // passed): all of its crown is inside the screen and none of it under the HUD's head.
    std::vector<std::string> bosses;
    for (const auto& key : ModelLibrary::KeysIn(ModelLibrary::kDocuments.path()))
        if (key.rfind("Boss_", 0) == 0) bosses.push_back(key);
    ASSERT_EQ(bosses.size(), 10u);
    for (const std::string& key : bosses) {
        SCOPED_TRACE(key);
        auto model = AssetCatalogue::Get().LoadNow<ModelAsset>(key);
        ASSERT_TRUE(model);
        GameObject* boss = model->Instantiate();
        ASSERT_NE(boss, nullptr);
        Transform* body = boss->transform()->Find("Body");
        auto* figure = body ? body->gameObject()->GetComponent<MeshRenderer>() : nullptr;
        ASSERT_TRUE(figure && figure->mesh());
        const std::vector<Vector3> crown = CrownPoints(*figure->mesh());
        ASSERT_GT(crown.size(), 50u) << "the figure wears a crown";
        for (float d = 12; d >= 5; d -= 0.25f) {
            boss->transform()->SetLocalScale({3, 3, 3});
            boss->transform()->SetPosition({0, 0, player->transform()->position().z + d});
            boss->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
            int onScreen = 0, bad = 0;
            Vector3 worst;
            for (const Vector3& p : crown) {
                const Vector3 s = camera->WorldToScreenPoint(body->TransformPoint(p), float(width), float(height));
                const bool in = s.z > 0 && s.x >= 0 && s.x <= float(width) && s.y >= 0 && s.y <= float(height) && !hud.Contains({s.x, s.y});
                onScreen += in;
                if (!in && !bad++) worst = s;
            }
            EXPECT_EQ(bad, 0) << "at " << d << " ahead, " << bad << " of the crown's points are off the screen or under the HUD, e.g. ("
                              << worst.x << ", " << worst.y << ")";
            EXPECT_GT(onScreen, 0);
            if (bad) break;
        }
        GameObject::DestroyImmediate(boss);
    }

    // Seen: the tallest of them 5 units ahead, its gold crown drawn whole, beside the HUD's head.
    auto model = AssetCatalogue::Get().LoadNow<ModelAsset>("Boss_FrostGiant");
    ASSERT_TRUE(model);
    GameObject* boss = model->Instantiate();
    ASSERT_NE(boss, nullptr);
    if (auto* collider = boss->GetComponent<BoxCollider>()) collider->SetEnabled(false);  // only to be looked at
    boss->transform()->SetLocalScale({3, 3, 3});
    boss->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Transform* body = boss->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    const std::vector<Vector3> crown = CrownPoints(*body->gameObject()->GetComponent<MeshRenderer>()->mesh());
    boss->transform()->SetPosition({0, 0, player->transform()->position().z + 5});
    Frames(1);
    boss->transform()->SetPosition({0, 0, player->transform()->position().z + 5});
    Frames(1);
    Snap();
    Save("feedback-boss-crown.png");
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vector3& p : crown) {
        const Vector3 s = camera->WorldToScreenPoint(body->TransformPoint(p), float(width), float(height));
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    int gold = 0;
    for (int y = std::max(0, int(y0)); y < std::min(height, int(y1) + 1); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(width, int(x1) + 1); ++x) {
            const Pixel p = AtScreen(float(x), float(y));
            gold += p.r > 170 && p.g > 110 && p.b < 90 && p.r > p.g;
        }
    EXPECT_GT(gold, 300) << "the crown's gold is drawn where it stands";
    GameObject::DestroyImmediate(boss);
}

TEST_F(StageFeedbackWindowTest, AHitFlashesTheScreenEdgeAndTheComfortSwitchesTakeNumbersAndFlashesAway) {
    PreparePanel* prepare = ToPrepare("feedback-comfort-data");
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(ThroughPrepare(prepare));
    auto* feedback = GameObject::FindComponent<StageFeedback>();
    ASSERT_NE(feedback, nullptr);
    Player* player = Player::Existing();
    StationManager* sm = StationManager::Existing();
    EXPECT_TRUE(feedback->hintShown()) << "the first stage's steering hint";

    auto edgeRed = [&] {
        int red = 0;
        for (int y = height / 4; y < height * 3 / 4; y += 8) {
            const Pixel p = At(2, y);
            red += p.r > p.g + 80 && p.r > p.b + 80;
        }
        return red;
    };
    auto numberShown = [&] {
        auto* shot = GameObject::Create("shot")->AddComponent<Bullet>();
        shot->damage = 42;
        shot->CreatBulletDamage(player->transform()->position() + Vector3{0, 1.0f, 3.0f});
        Frames(2);
        bool shown = false;
        for (GameObject* go : Spawned("BulletDamage"))
            if (auto* n = go->GetComponent<BulletDamage>(); n && n->text && n->text->enabled()) shown = true;
        GameObject::Destroy(shot->gameObject());
        return shown;
    };

    Frames(2);
    Snap();
    const int calm = edgeRed();
    const int hpAtStart = sm->playerRealHp;
    player->TakeDamage(1);
    Frames(2);
    EXPECT_GT(feedback->flashAlpha(), 0.2f) << "health " << hpAtStart << " -> " << sm->playerRealHp << ", flashes "
                                            << ComfortSettings::Get().hitFlashes();
    Snap();
    Save("feedback-hit-flash.png");
    EXPECT_GT(edgeRed(), calm + 10) << "the screen's edge glows red";
    EXPECT_TRUE(numberShown());
    EXPECT_GT(feedback->sparksShown(), 0) << "a spark where the shot landed";

    // Off in the settings: no more flashes, numbers or sparks, from the next frame on.
    ComfortSettings::Get().SetHitFlashes(false);
    ComfortSettings::Get().SetDamageNumbers(false);
    Frames(30);
    const int damageBefore = sm->totalDamage;
    player->TakeDamage(1);
    Frames(2);
    EXPECT_GT(sm->totalDamage, damageBefore) << "the hit itself still counts";
    EXPECT_EQ(feedback->flashAlpha(), 0.0f);
    EXPECT_FALSE(numberShown());
    Snap();
    Save("feedback-comfort-off.png");
    EXPECT_LE(edgeRed(), calm + 2);
}

}  // namespace
}  // namespace corvane
