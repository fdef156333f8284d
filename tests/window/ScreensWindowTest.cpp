// The game's screens in a real window, reached the way a player reaches them (the first scene, the
// loading screen, home, then mouse clicks): the home tabs and the stage select, the stage with its avatar,
// monsters and pickups, the equipment page with a 500-item bag, and the chest screen with its reward
// frame. Each checks colours and glyph pixels where the layout or the camera puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "ui/battle/PreparePanel.h"
#include "battle/Enemy.h"
#include "online/AppInterface.h"
#include "online/WXLogin.h"
#include "platform/sdk/SdkDialog.h"
#include "battle/GameManager.h"
#include "battle/MagicArray.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Ui.h"
#include "platform/Prefs.h"
#include "profile/ComfortSettings.h"
#include "profile/PlayerData.h"
#include "ui/battle/StationItem.h"
#include "ui/battle/StationPanel.h"
#include "ui/battle/UIAnimation.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/equipment/Mix_popup.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BlessPanel.h"
#include "ui/home/BoxItem_GK.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/HomePanel.h"
#include "ui/home/RankPanel.h"
#include "ui/home/RewardFrame.h"
#include "ui/home/SetPanel.h"
#include "ui/home/SignInPanel.h"
#include "window/HomeWindowTestKit.h"

namespace corvane {
namespace {

using namespace platform;
using Pixel = sdl::GameWindow::Pixel;

class ScreensWindowTest : public testkit::HomeWindowTest {
protected:
    // The share of a grid of points inside the image (its outer tenth left out) whose screen colour is
    // the sprite's own pixel there times the image's colour; points where the picture is see-through are
    // not counted. Children drawn over the image lower the share.
    // With `ring`, only points within the outer tenth are counted: a frame's border around a picture.
    double SpriteShare(const Image* image, int tol = 28, bool ring = false) const {
        const auto& sprite = image->sprite();
        if (!sprite || !sprite->texture()) return 0;
        const Texture& tex = *sprite->texture();
        const Rect sr = sprite->rect();
        const Rect r = RectTransform::Of(image->gameObject())->worldRect();
        const Color tint = image->color();
        int counted = 0, same = 0;
        const int n = ring ? 40 : 12;
        const float from = ring ? 0.02f : 0.1f;
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                const float u = from + (1 - 2 * from) * (float(i) - 0.5f) / float(n);
                const float v = from + (1 - 2 * from) * (float(j) - 0.5f) / float(n);
                if (ring && std::min({u, 1 - u, v, 1 - v}) > 0.1f) continue;
                // Sprite rects count from the texture's lower-left corner; its rows are stored from the top.
                const int tx = int(sr.x + u * sr.width), ty = tex.height() - 1 - int(sr.y + v * sr.height);
                const Color c = tex.PixelAt(tx, ty);
                if (c.a * tint.a < 0.95f) continue;
                ++counted;
                const Pixel p = AtScreen(r.xMin() + u * r.width, r.yMin() + v * r.height);
                same += Near(p, int(c.r * tint.r * 255 + 0.5f), int(c.g * tint.g * 255 + 0.5f), int(c.b * tint.b * 255 + 0.5f), tol);
            }
        return counted ? double(same) / counted : 0;
    }

    // The same hue as `c` (lighting scales a colour, it does not turn it): the colours as directions agree.
    static bool SameHue(Pixel p, Color c, float minCos = 0.985f) {
        const float a[3] = {float(p.r), float(p.g), float(p.b)}, b[3] = {c.r, c.g, c.b};
        float ab = 0, aa = 0, bb = 0;
        for (int k = 0; k < 3; ++k) ab += a[k] * b[k], aa += a[k] * a[k], bb += b[k] * b[k];
        return aa > 300 && bb > 0 && ab / std::sqrt(aa * bb) >= minCos;
    }
    // (A cell's level caption, "1级" at the cell's size, lights some 20 pixels on its dark tag.)
    // The level caption of a cell stands clear above its frame's quality diamonds, which the frame
    // picture draws along its bottom edge (up to 15/128 of its height), on its dark tag.
    ::testing::AssertionResult GradeClearOfDiamonds(const EquipItem* item) const {
        const Rect cell = RectOf(item), grade = RectOf(item->gradeText.Get());
        const float diamondsTop = cell.yMin() + cell.height * 15.0f / 128.0f;
        if (grade.yMin() < diamondsTop)
            return ::testing::AssertionFailure() << "level caption from " << grade.yMin() << " over the diamonds up to " << diamondsTop;
        const Transform* tag = item->transform()->Find("gradeTag");
        if (!tag || !tag->gameObject()->activeInHierarchy()) return ::testing::AssertionFailure() << "no tag behind the level";
        const Rect t = RectOf(tag->gameObject()->GetComponent<Image>());
        if (t.yMin() < diamondsTop || std::abs(t.center().y - grade.center().y) > 1)
            return ::testing::AssertionFailure() << "tag at " << t.yMin() << ".." << t.yMax();
        return ::testing::AssertionSuccess();
    }
    // The mean spread between the strongest and weakest channel of the pixels in a rectangle, its
    // light caption left out: about 0 for greys, tens for a coloured face.
    double Colourfulness(const Rect& r) const {
        double sum = 0;
        int n = 0;
        for (int y = int(r.yMin()) + 4; y < int(r.yMax()) - 4; ++y)
            for (int x = int(r.xMin()) + 4; x < int(r.xMax()) - 4; ++x) {
                const Pixel p = AtScreen(float(x), float(y));
                if (p.r + p.g + p.b > 450) continue;
                sum += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
                ++n;
            }
        return n ? sum / n : 0;
    }
    Vector3 Screen(Vector3 world) const { return Camera::main()->WorldToScreenPoint(world, float(width), float(height)); }
    static Rect Around(Vector3 s, float halfW, float halfH) { return Rect(s.x - halfW, s.y - halfH, 2 * halfW, 2 * halfH); }
};

// --- the title and the settings ----------------------------------------------------------------------------

TEST_F(ScreensWindowTest, TheLoadingScreenAndTheLoginShowTheTitleArtAndTheSettingsShowTheComfortSwitches) {
    const auto data = testkit::WindowTestOutput() / "screens-title-data";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    Application::Get().SetPersistentDataPath(data.string());
    LoadFirstScene();
    Frames(2);
    Snap();
    Save("screens-loading.png");
    auto logoOnScreen = [&] {
        for (Image* image : GameObject::FindComponents<Image>())
            if (image->gameObject()->name() == "Logo") return LooksLikeAPicture(RectOf(image), 4);
        return ::testing::AssertionFailure() << "no logo";
    };
    EXPECT_TRUE(logoOnScreen()) << "loading screen";
    for (int i = 0; i < 1200 && world.engine.activeSceneName() != "LoginScene"; ++i) Frames(1);
    ASSERT_EQ(world.engine.activeSceneName(), "LoginScene");
    Frames(10);
    Snap();
    Save("screens-login.png");
    EXPECT_TRUE(logoOnScreen()) << "login";
    for (int i = 0; i < 1800 && !HomeShown(); ++i) {
        StepLoginAsPlayer();
        Frames(1);
    }
    ASSERT_TRUE(HomeShown());
    Frames(40);
    auto* station = GameObject::FindComponent<StationPanel>();
    ASSERT_NE(station, nullptr);
    Click(station->setBtn.Get());
    Frames(40);
    Snap();
    Save("screens-settings.png");
    auto* set = GameObject::FindComponent<SetPanel>();
    ASSERT_NE(set, nullptr);
    for (Toggle* t : {set->damageNumbersToggle.Get(), set->hitFlashToggle.Get(), set->largeTextToggle.Get()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_GT(CountLight(RectOf(t->transform()->parent()->Find("Label"))), 60) << "switch caption";
    }
    // Clicked off with the mouse, the two switches are off at once and stored beside the save (what the
    // stage then shows, and what a restart reads back, the stage and home tests check).
    const double onColour = Colourfulness(RectOf(set->damageNumbersToggle.Get()));
    Click(set->damageNumbersToggle.Get());
    Frames(5);
    Click(set->hitFlashToggle.Get());
    Frames(5);
    EXPECT_FALSE(ComfortSettings::Get().damageNumbers());
    EXPECT_FALSE(ComfortSettings::Get().hitFlashes());
    const auto stored = ComfortSettings::Decode(Prefs::Get().GetString(ComfortSettings::kPrefsKey));
    EXPECT_FALSE(stored.damageNumbers);
    EXPECT_FALSE(stored.hitFlashes);
    Snap();
    Save("screens-settings-off.png");
    EXPECT_LT(Colourfulness(RectOf(set->damageNumbersToggle.Get())), onColour - 15) << "the switch shows it is off";
}

// The sign-in's own popup (the account picker), over the login's title art; picking the account
// goes on to home.
TEST_F(ScreensWindowTest, TheSignInPopupStandsOverTheTitleArtAndItsAccountSignsIn) {
    const auto data = testkit::WindowTestOutput() / "screens-sign-in-data";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    Application::Get().SetPersistentDataPath(data.string());
    Application::Get().SetSetting(SdkDialog::kDialogsSetting, "on");
    LoadFirstScene();
    GameObject* popup = nullptr;
    for (int i = 0; i < 1800 && !popup; ++i) {
        if (world.engine.activeSceneName() == "LoginScene") StepLoginAsPlayer();  // agree, then tap to sign in
        Frames(1);
        popup = GameObject::Find("SdkDialog");
    }
    ASSERT_NE(popup, nullptr) << "no sign-in popup";
    Frames(20);
    Snap();
    Save("screens-sign-in.png");
    Text* title = nullptr;
    for (Text* t : popup->GetComponentsInChildren<Text>())
        if (t->text() == "TapTap 登录") title = t;
    ASSERT_NE(title, nullptr);
    EXPECT_GT(CountNear(RectOf(title), title->color(), 40), 60) << "the popup's title";
    Image* logo = nullptr;
    for (Image* image : GameObject::FindComponents<Image>())
        if (image->gameObject()->name() == "Logo") logo = image;
    ASSERT_TRUE(logo && logo->gameObject()->activeInHierarchy());
    // Under the popup's shade the logo is dim, but its gold letters still stand out warm from the sky.
    auto logoShows = [&] {
        const Rect r = RectOf(logo);
        int warm = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const Pixel p = AtScreen(float(x), float(y));
                warm += p.r > p.b + 40 && p.g > p.b + 20;
            }
        return warm;
    };
    EXPECT_GT(logoShows(), 2000) << "the logo behind the popup's shade";
    auto firstChoice = [](GameObject* dialog) { return dialog->transform()->Find("Panel/Choices/Choice0")->gameObject()->GetComponent<Button>(); };
    ASSERT_NE(firstChoice(popup), nullptr);
    Click(firstChoice(popup));
    // Then the real-name check's popup, confirmed the same way, and on to home.
    bool realName = false;
    for (int i = 0; i < 1800 && !HomeShown(); ++i) {
        Frames(1);
        GameObject* next = GameObject::Find("SdkDialog");
        if (!next || next == popup) continue;
        popup = next;
        Frames(20);
        Snap();
        Save("screens-real-name.png");
        EXPECT_GT(logoShows(), 2000) << "the logo behind the real-name popup";
        realName = true;
        Click(firstChoice(popup));
    }
    EXPECT_TRUE(realName) << "the real-name check asked";
    EXPECT_TRUE(HomeShown()) << "signed in with the picked account";
}

// The WeChat build's login (the host signs in by itself, the game server is not reached): the same
// title art and logo while its account step runs, then home.
TEST_F(ScreensWindowTest, TheWeChatLoginShowsTheTitleArtWhileItSignsIn) {
    const auto data = testkit::WindowTestOutput() / "screens-wechat-data";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    Application::Get().SetPersistentDataPath(data.string());
    Application::Get().SetSetting(kLoginVariantSetting, "wechat");
    Application::Get().SetSetting(AppInterface::kServerSetting, "http://127.0.0.1:1");  // nothing listens there
    LoadFirstScene();
    for (int i = 0; i < 1800 && !WXLogin::Existing(); ++i) Frames(1);
    ASSERT_NE(WXLogin::Existing(), nullptr);
    Frames(1);  // drawn once (the host answers at once, and home follows within frames)
    ASSERT_EQ(world.engine.activeSceneName(), "LoginScene");
    Snap();
    Save("screens-login-wechat.png");
    int art = 0;
    for (Image* image : GameObject::FindComponents<Image>()) {
        if (!image->gameObject()->activeInHierarchy()) continue;
        if (image->gameObject()->name() == "Logo") {
            EXPECT_TRUE(LooksLikeAPicture(RectOf(image), 4)) << "the logo";
            ++art;
        } else if (image->gameObject()->name() == "TitleArt") {
            EXPECT_TRUE(LooksLikeAPicture(RectOf(image), 6)) << "the title art";
            ++art;
        }
    }
    EXPECT_EQ(art, 2) << "title art and logo";
    for (int i = 0; i < 1800 && !HomeShown(); ++i) Frames(1);
    EXPECT_TRUE(HomeShown()) << "the host's sign-in goes on to home";
}

// --- home and the stage select ---------------------------------------------------------------------------

TEST_F(ScreensWindowTest, HomeTabsAndStageCardsShowTheirPicturesAndTheMousePathStartsTheStage) {
    StationPanel* station = BootToHome("screens-home-data");
    ASSERT_NE(station, nullptr);
    auto* home = GameObject::FindComponent<HomePanel>();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->bottomToggles.size(), 4u);
    Snap();
    Save("screens-home.png");

    // The tab bar: the stage tab on, the others off, each background the sprite of its state, its icon
    // the tab's picture, its caption in the state's colour.
    for (size_t i = 0; i < home->bottomToggles.size(); ++i) {
        const bool on = i == size_t(HomePanel::kStationTab);
        auto* background = home->bottomToggles[i]->gameObject()->GetComponent<Image>();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->sprite(), on ? home->bottomtoggleIsonSprite : home->bottomtoggleIsoffSprite) << "tab " << i;
        EXPECT_GT(SpriteShare(background), 0.4) << "tab " << i << " background drawn";
        Image* icon = background->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
        EXPECT_GT(SpriteShare(icon), 0.6) << "tab " << i << " picture";
        Text* caption = background->transform()->Find("Caption")->gameObject()->GetComponent<Text>();
        const Color want = ReadJson::GetColor(on ? HomePanel::kCaptionOn : HomePanel::kCaptionOff);
        EXPECT_GT(CountNear(RectOf(caption), want, 30), 60) << "tab " << i << " caption glyphs in " << (on ? "on" : "off") << " colour";
    }
    // The off tabs do not look like the on one.
    auto* offBackground = home->bottomToggles[0]->gameObject()->GetComponent<Image>();
    const Rect ob = RectOf(offBackground);
    const Color onFill = home->bottomtoggleIsonSprite->texture()->PixelAt(8, 8);
    EXPECT_FALSE(Near(AtScreen(ob.xMin() + 12, ob.yMin() + 12), int(onFill.r * 255), int(onFill.g * 255), int(onFill.b * 255)));

    // The stage select: the centred card shows stage 1's picture and caption, the pedestal and monster
    // their first pictures.
    UIAnimation* row = station->_UIAnimation.Get();
    ASSERT_TRUE(row && row->built());
    ASSERT_EQ(row->CurrentItem(), 0);
    StationItem* first = row->allInfos[0].Get();
    ASSERT_TRUE(first && first->icon);
    EXPECT_EQ(first->icon->sprite(), row->icons[0]);
    EXPECT_GT(SpriteShare(first->icon.Get()), 0.5) << "card picture";
    EXPECT_GT(CountLight(RectOf(first->StationIndexText.Get())), 80) << "card caption " << first->StationIndexText->text();
    EXPECT_GT(SpriteShare(station->Dizuo.Get()), 0.4) << "pedestal picture";
    EXPECT_GT(SpriteShare(station->Monster.Get()), 0.4) << "monster picture";
    EXPECT_NEAR(RectOf(first->icon.Get()).center().x, width / 2.0f, 2.0f) << "centred";

    const double unlockedColour = Colourfulness(RectOf(station->startBtn.Get()));

    // A click on the right arrow moves the row a card to the left: stage 2 in the middle, locked.
    const float firstX = RectOf(first->icon.Get()).center().x;
    StationItem* second = row->allInfos[1].Get();
    const float secondX = RectOf(second->icon.Get()).center().x;
    EXPECT_GT(secondX, firstX + 100);
    Click(station->rightBtn.Get());
    Frames(45);  // the 0.5 s glide and a little
    EXPECT_EQ(row->CurrentItem(), 1);
    EXPECT_EQ(station->StationIndex(), 2);
    EXPECT_NEAR(RectOf(second->icon.Get()).center().x, firstX, 2.0f) << "stage 2's card now centred";
    EXPECT_LT(RectOf(first->icon.Get()).center().x, firstX - 100) << "stage 1's card moved left";
    EXPECT_TRUE(station->leftBtn->gameObject()->activeInHierarchy());
    EXPECT_FALSE(station->startBtn->interactable()) << "stage 2 is locked";
    Snap();
    Save("screens-stage-select-2.png");
    const double lockedColour = Colourfulness(RectOf(station->startBtn.Get()));
    EXPECT_LT(lockedColour, 10) << "the locked stage's start button is drawn in greys";
    EXPECT_GT(unlockedColour, lockedColour + 20) << "unlocked it wears its colour";
    ASSERT_TRUE(second->chain);
    EXPECT_TRUE(second->chain->activeInHierarchy());
    EXPECT_GT(SpriteShare(second->chain->GetComponent<Image>()), 0.5) << "the lock over stage 2";
    EXPECT_EQ(station->Monster->sprite(), station->monsters[1]);
    EXPECT_GT(SpriteShare(station->Monster.Get()), 0.4) << "stage 2's monster picture";
    Click(station->startBtn.Get());  // refused: locked
    Frames(10);
    EXPECT_EQ(world.engine.activeSceneName(), "MainScene");

    // Back to stage 1 with the left arrow, and the start button loads the stage.
    Click(station->leftBtn.Get());
    Frames(45);
    EXPECT_EQ(station->StationIndex(), 1);
    EXPECT_NEAR(RectOf(first->icon.Get()).center().x, firstX, 2.0f);
    Click(station->startBtn.Get());
    for (int i = 0; i < 600 && world.engine.activeSceneName() != "StationScene"; ++i) Frames(1);
    EXPECT_EQ(world.engine.activeSceneName(), "StationScene");
}

// The home screen's popups and tabs, each on its framed sheet with readable rows: the blessings, the
// daily sign-in, the ranking and the merge question.
TEST_F(ScreensWindowTest, TheHomePopupsAndTabsStandOnFramedSheets) {
    StationPanel* station = BootToHome("screens-popups-data");
    ASSERT_NE(station, nullptr);
    auto* home = GameObject::FindComponent<HomePanel>();
    ASSERT_NE(home, nullptr);
    auto sheetOf = [](Component* panel) { return panel->transform()->Find("sheet")->gameObject()->GetComponent<Image>(); };
    auto rowsLookFramed = [&](Transform* content, const char* what) {
        int rows = 0;
        for (Transform* row : content->children()) {
            auto* image = row->gameObject()->GetComponent<Image>();
            if (!image || !row->gameObject()->activeInHierarchy() || RectOf(image).yMin() < 0 || RectOf(image).yMax() > height) continue;
            EXPECT_TRUE(LooksLikeAPicture(RectOf(image), 2)) << what << " row";
            ++rows;
        }
        EXPECT_GT(rows, 0) << what;
    };

    Click(station->blessBtn.Get());
    Frames(40);
    auto* bless = GameObject::FindComponent<BlessPanel>();
    ASSERT_TRUE(bless && bless->gameObject()->activeInHierarchy());
    Snap();
    Save("screens-bless.png");
    EXPECT_TRUE(LooksLikeAPicture(RectOf(sheetOf(bless)))) << "the blessings' sheet";
    rowsLookFramed(bless->content.Get(), "blessing");
    Click(bless->closeBtn.Get());
    Frames(40);
    EXPECT_FALSE(bless->gameObject()->activeInHierarchy());

    Click(station->signinBtn.Get());
    Frames(40);
    auto* signIn = GameObject::FindComponent<SignInPanel>();
    ASSERT_TRUE(signIn && signIn->gameObject()->activeInHierarchy());
    Snap();
    Save("screens-daily-sign-in.png");
    EXPECT_TRUE(LooksLikeAPicture(RectOf(sheetOf(signIn)))) << "the sign-in sheet";
    rowsLookFramed(signIn->content.Get(), "sign-in day");
    Click(signIn->closeBtn.Get());
    Frames(40);

    Click(home->bottomToggles[HomePanel::kRankTab].Get());
    Frames(40);
    Snap();
    Save("screens-rank.png");
    auto* rank = GameObject::FindComponent<RankPanel>();
    ASSERT_TRUE(rank && rank->gameObject()->activeInHierarchy());
    EXPECT_GT(CountLight(RectOf(rank->offlineTip.Get()), 150) + CountLight(RectOf(rank->myInfo.Get()), 150), 60)
        << "the ranking says something readable";

    Click(home->bottomToggles[0].Get());
    Frames(30);
    auto* page = GameObject::FindComponent<EquipFramePanel>();
    ASSERT_TRUE(page && page->gameObject()->activeInHierarchy());
    Click(page->PopupButton.Get());
    Frames(40);
    Snap();
    Save("screens-merge-popup.png");
    ASSERT_TRUE(page->_MixPopup && page->_MixPopup->gameObject()->activeInHierarchy());
    EXPECT_TRUE(LooksLikeAPicture(RectOf(page->_MixPopup->gameObject()->GetComponent<Image>()))) << "the merge question's sheet";
}

// --- the stage --------------------------------------------------------------------------------------------

TEST_F(ScreensWindowTest, TheStageDrawsTheWalkingAvatarMonstersWithTheirHealthAndGlowingPickups) {
    StationPanel* station = BootToHome("screens-stage-data");
    ASSERT_NE(station, nullptr);
    Click(station->startBtn.Get());
    for (int i = 0; i < 600 && !(world.engine.activeSceneName() == "StationScene" && Player::Existing()); ++i) Frames(1);
    ASSERT_EQ(world.engine.activeSceneName(), "StationScene");
    Player* player = Player::Existing();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    // The prepare screen, as a player goes through it: the free draw, take it, start.
    Frames(40);
    auto* prepare = GameObject::FindComponent<PreparePanel>();
    ASSERT_NE(prepare, nullptr);
    Click(prepare->QiYuBtn.Get());
    auto shown = [](const Ref<Button>& b) { return b && b->gameObject()->activeInHierarchy(); };
    for (int i = 0; i < 600 && !shown(prepare->GetBtn); ++i) Frames(1);  // the chest opens, then the offer
    ASSERT_TRUE(shown(prepare->GetBtn));
    Frames(30);
    Snap();
    Save("screens-prepare-offer.png");
    Click(prepare->GetBtn.Get());
    for (int i = 0; i < 600 && !shown(prepare->startBtn); ++i) Frames(1);
    ASSERT_TRUE(shown(prepare->startBtn));
    Frames(30);
    Click(prepare->startBtn.Get());
    Frames(30);
    ASSERT_EQ(StationManager::Existing()->GameState, EGameState::Playing);

    // Walk until a monster and a pickup stand ahead on screen.
    const float startZ = player->transform()->position().z;
    auto ahead = [&](Vector3 p) {
        const Vector3 s = Screen(p);
        return p.z > player->transform()->position().z + 1.5f && s.z > 0 && s.x > 30 && s.x < width - 30 && s.y > 200 &&
               s.y < height - 250;
    };
    Enemy* monster = nullptr;
    MagicArray* pickup = nullptr;
    // Every pickup label drawn is whole: its band on the screen, its name on one line within the band.
    Font font;
    std::string why;
    ASSERT_TRUE(font.Open(Font::Find(""), &why)) << why;
    GlyphAtlas atlas(font, 1024);
    int labelsSeen = 0;
    auto labelsWhole = [&] {
        for (MagicArray* m : GameObject::FindComponents<MagicArray>()) {
            if (!m->buffName || !m->bg || !m->buffName->enabled() || !m->buffName->gameObject()->activeInHierarchy()) continue;
            Vector3 c[4];
            RectTransform::Of(m->bg->gameObject())->GetWorldCorners(c);
            for (const Vector3& w : c) {
                const Vector3 p = Screen(w);
                EXPECT_TRUE(p.z > 0 && p.x >= 0 && p.x <= float(width) && p.y >= 0 && p.y <= float(height))
                    << "label \"" << m->buffName->text() << "\" reaches off the screen at " << p.x << "," << p.y;
            }
            TextLayout layout;
            const int px = int(std::lround(float(m->buffName->fontSize()) * EventSystem::current().textScale()));
            const float room = RectTransform::Of(m->buffName->gameObject())->rect().width;
            ASSERT_TRUE(layout.Build(atlas, m->buffName->runs(), px, int(room), m->buffName->alignment()));
            EXPECT_EQ(layout.lines, 1) << "\"" << m->buffName->text() << "\" wraps in its band";
            ++labelsSeen;
            if (HasFailure()) return;
        }
    };
    for (int i = 0; i < 1200 && !(monster && pickup); ++i) {
        Frames(1);
        labelsWhole();
        if (HasFailure()) return;
        if (!monster)
            for (Enemy* e : GameObject::FindComponents<Enemy>())
                if (ahead(e->transform()->position())) monster = e;
        if (!pickup)
            for (MagicArray* m : GameObject::FindComponents<MagicArray>())
                if (ahead(m->transform()->position())) pickup = m;
        if (monster && !ahead(monster->transform()->position())) monster = nullptr;
        if (pickup && !ahead(pickup->transform()->position())) pickup = nullptr;
    }
    ASSERT_NE(monster, nullptr) << "no monster ahead on screen";
    EXPECT_GT(labelsSeen, 0) << "pickup labels were checked";
    Frames(2);
    Snap();
    Save("screens-stage.png");
    EXPECT_GT(player->transform()->position().z, startZ + 1.0f) << "the avatar walks the track";

    // The avatar from behind: its red cape over the blue robe (beside the orb that circles at its middle).
    const Vector3 at = player->transform()->position();
    const Vector3 cape = Screen(at + Vector3{0.09f, 0.5f, -0.22f});
    const Vector3 arm = Screen(at + Vector3{-0.3f, 0.5f, 0});
    EXPECT_TRUE(SameHue(AtScreen(arm.x, arm.y), {0x2f / 255.0f, 0x6f / 255.0f, 0xd8 / 255.0f}, 0.97f))
        << "robe sleeve at " << arm.x << "," << arm.y << ": " << AtScreen(arm.x, arm.y).r << " " << AtScreen(arm.x, arm.y).g
        << " " << AtScreen(arm.x, arm.y).b;
    EXPECT_TRUE(SameHue(AtScreen(cape.x, cape.y), {0xb8 / 255.0f, 0x32 / 255.0f, 0x32 / 255.0f}, 0.97f))
        << "cape at " << cape.x << "," << cape.y << ": " << AtScreen(cape.x, cape.y).r << " " << AtScreen(cape.x, cape.y).g
        << " " << AtScreen(cape.x, cape.y).b;

    // The monster in the colours of its own figure, at its projected body.
    auto* body = monster->gameObject()->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(body && body->mesh());
    std::vector<Color> own;
    for (const MeshVertex& v : body->mesh()->vertices())
        if (const Color c = v.color; (std::none_of(own.begin(), own.end(), [&](const Color& o) { return std::abs(o.r - c.r) + std::abs(o.g - c.g) + std::abs(o.b - c.b) < 0.02f; })))
            own.push_back(c);
    ASSERT_FALSE(own.empty());
    const Vector3 mp = monster->transform()->position();
    const float scale = monster->transform()->localScale().y;
    const Vector3 ms = Screen(mp + Vector3{0, 0.3f * scale, 0});
    int inOwn = 0, probed = 0;
    for (int dy = -4; dy <= 4; dy += 2)
        for (int dx = -4; dx <= 4; dx += 2) {
            ++probed;
            const Pixel p = AtScreen(ms.x + float(dx), ms.y + float(dy));
            inOwn += std::any_of(own.begin(), own.end(), [&](const Color& c) { return SameHue(p, c); });
        }
    EXPECT_GE(inOwn, probed / 2) << monster->gameObject()->name() << " at " << ms.x << "," << ms.y;

    // Its health over its head: light glyph pixels around the label's projection, the label saying the health.
    Transform* label = monster->transform()->Find("HpLabel");
    ASSERT_NE(label, nullptr);
    Text* hp = label->Find("Text")->gameObject()->GetComponent<Text>();
    ASSERT_NE(hp, nullptr);
    EXPECT_FALSE(hp->displayedText().empty());
    const Vector3 ls = Screen(label->position());
    int glyph = 0, area = 0;
    for (int y = int(ls.y) - 14; y < int(ls.y) + 14; ++y)
        for (int x = int(ls.x) - 40; x < int(ls.x) + 40; ++x) {
            ++area;
            const Pixel p = AtScreen(float(x), float(y));
            glyph += (p.r > 200 && p.g > 180) ;
        }
    EXPECT_GT(glyph, 25) << "health \"" << hp->displayedText() << "\" at " << ls.x << "," << ls.y;
    EXPECT_LT(glyph, area / 2) << "glyphs, not a block";

    // A pickup glowing in its quality's colour: its ring's light over the disc, in that hue.
    if (pickup) {
        GameObject* shown = nullptr;
        for (const auto& v : pickup->tx)
            if (v && v->activeSelf()) shown = v.Get();
        ASSERT_NE(shown, nullptr);
        const Color light = shown->transform()->Find("Glow")->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
        auto* disc = shown->transform()->Find("Disc")->gameObject()->GetComponent<MeshRenderer>();
        const Vector3 ds = Screen(disc->transform()->position() + Vector3{0, 0, -0.2f});
        const Pixel p = AtScreen(ds.x, ds.y);
        EXPECT_TRUE(SameHue(p, light, 0.97f)) << "glow " << light.r << " " << light.g << " " << light.b << " at " << ds.x
                                              << "," << ds.y << ": " << p.r << " " << p.g << " " << p.b;
        const Vector3 rs = Screen(disc->transform()->position() + Vector3{0, 0, 0.36f});  // the ring's far side
        const Pixel q = AtScreen(rs.x, rs.y);
        EXPECT_GT(q.r + q.g + q.b, p.r + p.g + p.b) << "the ring glows brighter than the disc";
    } else {
        ADD_FAILURE() << "no pickup ahead on screen";
    }
}

// --- the equipment page and the chest screen --------------------------------------------------------------

std::vector<EquipMentPtr> Bag(int items) {
    ReadJson* tables = ReadJson::Instance();
    std::vector<EquipMentPtr> bag;
    for (int i = 0; i < items; ++i)
        bag.push_back(std::make_shared<EquipMent>(std::to_string(2000000 + i), tables->WeaponTables[size_t(i % 20)],
                                                  1 + i % 5, 1 + i % 3));
    PlayerData::SortInventory(bag);
    return bag;
}

TEST_F(ScreensWindowTest, TheEquipmentPageFramesItemsInTheirQualityAndScrollsA500ItemBag) {
    ASSERT_NE(BootToHome("screens-equip-data"), nullptr);
    auto* home = GameObject::FindComponent<HomePanel>();
    ASSERT_NE(home, nullptr);
    PlayerData::Instance()->SetEquipment_Has(Bag(500));
    Click(home->bottomToggles[0].Get());
    Frames(30);
    auto* page = GameObject::FindComponent<EquipFramePanel>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->gameObject()->activeInHierarchy()) << "the equipment tab shows the page";
    Snap();
    Save("screens-equipment.png");

    const auto& frames = ReadJson::Instance()->qualityImage;
    InfinityGridLayoutGroup* grid = page->infinityGridLayoutGroup.Get();
    ASSERT_NE(grid, nullptr);
    auto* scroll = grid->transform()->parent()->parent()->gameObject()->GetComponent<ScrollRect>();
    const Rect view = RectOf(scroll);
    auto checkCells = [&](const char* when) {
        int checked = 0;
        for (Transform* cell : grid->transform()->children()) {
            auto* item = cell->gameObject()->GetComponent<EquipItem>();
            if (!item || !cell->gameObject()->activeInHierarchy() || !item->MyEquipMent) continue;
            const Rect r = RectOf(item);
            if (r.yMin() < view.yMin() || r.yMax() > view.yMax()) continue;  // partly scrolled out
            const size_t q = size_t(item->MyEquipMent->qualityInt);
            ASSERT_LT(q, frames.size());
            EXPECT_EQ(item->quality->sprite(), frames[q]) << when;
            EXPECT_GT(SpriteShare(item->quality.Get(), 28, true), 0.6) << when << ": frame of quality " << q;
            EXPECT_GT(CountLight(RectOf(item->gradeText.Get())), 15) << when << ": level caption " << item->gradeText->text();
            EXPECT_TRUE(GradeClearOfDiamonds(item)) << when;
            ++checked;
        }
        EXPECT_GE(checked, 8) << when << ": whole cells in the view";
    };
    checkCells("top of the bag");
    // The page's captions: the slot names under the slot holders.
    int named = 0;
    for (Transform* t : page->transform()->children())
        if (t->gameObject()->name() == "slotName") {
            EXPECT_GT(CountNear(RectOf(t->gameObject()->GetComponent<Text>()), {0.7f, 0.7f, 0.7f, 1}, 40), 10);
            ++named;
        }
    EXPECT_EQ(named, 4);

    // Scrolled a screen at a time to the end, the cells show the bag's last items.
    for (int i = 0; i < 200 && scroll->verticalNormalizedPosition() > 0.0001f; ++i) {
        scroll->ScrollFromUser({0, view.height / RectTransform::Of(scroll->gameObject())->lossyScale().y});
        Frames(1);
    }
    Frames(20);  // the elastic settle
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.01f);
    Snap();
    Save("screens-equipment-end.png");
    checkCells("end of the bag");
    const auto bag = PlayerData::Instance()->Equipment_Has();
    bool last = false;
    for (Transform* cell : grid->transform()->children())
        if (auto* item = cell->gameObject()->GetComponent<EquipItem>())
            last |= cell->gameObject()->activeInHierarchy() && item->MyEquipMent == bag.back();
    EXPECT_TRUE(last) << "the bag's last item is shown at its end";
    EXPECT_FALSE(page->emptyBag->activeInHierarchy());

    // A cell tapped opens its enhance sheet; these items have no entries, and the sheet says so.
    EquipItem* tapped = nullptr;
    for (Transform* cell : grid->transform()->children())
        if (auto* item = cell->gameObject()->GetComponent<EquipItem>();
            item && cell->gameObject()->activeInHierarchy() && item->MyEquipMent && view.Contains(RectOf(item).center()))
            tapped = item;
    ASSERT_NE(tapped, nullptr);
    Click(tapped);
    Frames(40);
    IntensifyEquip* sheet = page->_IntensifyEquip.Get();
    ASSERT_TRUE(sheet && sheet->gameObject()->activeInHierarchy());
    Snap();
    Save("screens-enhance.png");
    ASSERT_TRUE(tapped->MyEquipMent->Attr().empty());
    ASSERT_TRUE(sheet->noEntries && sheet->noEntries->activeInHierarchy());
    Text* none = sheet->noEntries->GetComponent<Text>();
    EXPECT_GT(CountNear(RectOf(none), none->color(), 30), 100) << none->text();
    EXPECT_TRUE(LooksLikeAPicture(RectOf(sheet))) << "the sheet's framed panel";
}

TEST_F(ScreensWindowTest, TheChestScreenNamesItsRowsFramesTheRewardsAndTheBagThenShowsThem) {
    ASSERT_NE(BootToHome("screens-chest-data"), nullptr);
    auto* home = GameObject::FindComponent<HomePanel>();
    ASSERT_NE(home, nullptr);
    Click(home->bottomToggles[0].Get());  // the equipment page seen once, still empty
    Frames(30);
    {
        auto* page = GameObject::FindComponent<EquipFramePanel>();
        ASSERT_TRUE(page && page->emptyBag);
        Snap();
        Save("screens-equipment-empty.png");
        ASSERT_TRUE(page->emptyBag->activeInHierarchy()) << "an empty bag says so";
        Text* caption = page->emptyBag->GetComponent<Text>();
        EXPECT_GT(CountNear(RectOf(caption), caption->color(), 30), 150) << caption->text();
    }
    Click(home->bottomToggles[1].Get());
    Frames(30);
    auto* panel = GameObject::FindComponent<BoxPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    Snap();
    Save("screens-chests.png");
    // The level-chest slots: each a framed slot whose frame is nine-sliced, and the chest's quality
    // frame inside it drawn at its picture's own proportions, not stretched to the slot.
    ASSERT_EQ(panel->box_GK.size(), 3u);
    for (const auto& slot : panel->box_GK) {
        ASSERT_TRUE(slot && slot->bgImage && slot->bgImage->sprite());
        const auto* back = slot->gameObject()->GetComponent<Image>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->type(), Image::Type::Sliced) << "the slot's own frame";
        EXPECT_GT(back->slices().left, 0);
        EXPECT_GT(back->slices().top, 0);
        EXPECT_NE(slot->bgImage.Get(), back) << "the quality frame is not the slot's background";
        const Rect r = RectOf(slot->bgImage.Get()), sr = slot->bgImage->sprite()->rect();
        EXPECT_NEAR(r.width / r.height, sr.width / sr.height, 0.02f) << "the quality frame keeps its proportions";
        EXPECT_GT(SpriteShare(slot->bgImage.Get(), 28, true), 0.6) << "the quality frame drawn as its picture";
    }
    ASSERT_FALSE(panel->box_FL.empty());
    for (const auto& row : panel->box_FL) {
        ASSERT_TRUE(row && row->nameText);
        EXPECT_FALSE(row->nameText->text().empty());
        EXPECT_GT(CountNear(RectOf(row->nameText.Get()), row->nameText->color(), 30), 60) << "row name " << row->nameText->text();
    }

    // The free chest, opened with the mouse: after the opening the reward frame shows the new items.
    BoxItem_FL* free = nullptr;
    for (const auto& row : panel->box_FL)
        if (row->buyVideoButton && row->buyVideoButton->gameObject()->activeInHierarchy()) free = row.Get();
    ASSERT_NE(free, nullptr) << "a free chest row";
    Click(free->buyVideoButton.Get());
    Frames(120);
    RewardFrame* reward = panel->_RewardFrame.Get();
    ASSERT_TRUE(reward && reward->gameObject()->activeInHierarchy());
    Snap();
    Save("screens-chest-reward.png");
    const auto& frames = ReadJson::Instance()->qualityImage;
    int cells = 0;
    for (Transform* t : reward->content->children()) {
        auto* item = t->gameObject()->GetComponent<EquipItem>();
        if (!item || !t->gameObject()->activeInHierarchy()) continue;
        const size_t q = size_t(item->MyEquipMent->qualityInt);
        ASSERT_LT(q, frames.size());
        EXPECT_EQ(item->quality->sprite(), frames[q]);
        EXPECT_GT(SpriteShare(item->quality.Get(), 28, true), 0.6) << "reward frame of quality " << q;
        EXPECT_GT(CountLight(RectOf(item->gradeText.Get())), 15) << "level caption";
        EXPECT_TRUE(GradeClearOfDiamonds(item)) << "reward cell";
        ++cells;
    }
    EXPECT_EQ(cells, 3);
    Click(reward->backButtn.Get());
    Frames(10);
    EXPECT_FALSE(reward->gameObject()->activeInHierarchy());

    // Back on the equipment tab, the bag shows the three new items, each drawn in its frame.
    Click(home->bottomToggles[0].Get());
    Frames(30);
    auto* page = GameObject::FindComponent<EquipFramePanel>();
    ASSERT_TRUE(page && page->gameObject()->activeInHierarchy());
    Snap();
    Save("screens-chest-bag.png");
    int drawn = 0;
    for (Transform* cell : page->infinityGridLayoutGroup->transform()->children()) {
        auto* item = cell->gameObject()->GetComponent<EquipItem>();
        if (!item || !cell->gameObject()->activeInHierarchy() || !item->MyEquipMent) continue;
        EXPECT_GT(SpriteShare(item->quality.Get(), 28, true), 0.6) << "bag cell frame";
        EXPECT_GT(CountLight(RectOf(item->gradeText.Get())), 15) << "bag cell level caption";
        ++drawn;
    }
    EXPECT_EQ(drawn, 3) << "the bag shows what the chest gave";
    EXPECT_FALSE(page->emptyBag->activeInHierarchy()) << "no empty-bag caption over the items";
}

}  // namespace
}  // namespace corvane
