// The stage select: centred on the unlock mark, locked stages refused, the end buttons hidden, the
// pedestal, monster and card pictures cycling, the card row's layout, the sub-panel openers.
#include <gtest/gtest.h>

#include <string>

#include "app/HomeModels.h"
#include "platform/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "profile/SaveJson.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::GameObject;
using platform::Vector3;

namespace {

// Starts the home scene from a saved record with a chosen unlock mark and moves through the stage
// select with its buttons. The panel keeps the chosen stage, counted from 1, and the card row
// keeps the centred card, counted from 0, so stage 5 is card 4; both have to move together. The
// choice is also written to the profile as the current level, and the unlock mark decides whether
// the start button works. Indices change within the click, while card positions need time to slide
// into place.
class StationPanelTest : public ::testing::Test {
protected:
    // The record must be stored before Boot, since the profile is read from it while starting.
    // That is why each test calls this itself with its own mark; s and row are null until it has
    // run.
    void BootWithUnlock(int unlockLevel) {
        SaveData record = SaveData::DefaultRecord();
        record.UnlockLevel = unlockLevel;
        ASSERT_TRUE(platform::Prefs::Get().SetString(ReadJson::kSavedDataKey, SaveJson::Write(record)));
        ASSERT_TRUE(home.Boot()) << home.Problems();
        s = home.station();
        row = s->_UIAnimation.Get();
    }
    // Takes the card index from 0, so the lock of stage 6 is card 5. An index beyond the row
    // throws instead of reading past the end.
    bool LockShown(int card) { return row->allInfos.at(size_t(card))->chain->activeSelf(); }
    bool Shown(const platform::Ref<platform::Button>& b) { return b->gameObject()->activeSelf(); }

    testkit::HomeWorld home;
    StationPanel* s = nullptr;
    UIAnimation* row = nullptr;
};

TEST_F(StationPanelTest, OpensCentredOnTheUnlockMarkAndTheNextStageIsLocked) {
    BootWithUnlock(5);
    EXPECT_EQ(s->StationIndex(), 5);
    EXPECT_EQ(row->CurrentItem(), 4);
    EXPECT_EQ(home.profile()->CurrentLevel(), 5);
    EXPECT_TRUE(s->startBtn->interactable());
    EXPECT_FALSE(LockShown(4));
    EXPECT_TRUE(Shown(s->leftBtn) && Shown(s->rightBtn));
    EXPECT_TRUE(home.engine().log().Contains("差几关-4"));
    // Gives the row time to finish sliding; read earlier, the positions would be somewhere between
    // two places.
    home.engine().RunFor(0.6f);
    const auto& card4 = row->items[4];
    EXPECT_NEAR(card4->transform()->localPosition().x, row->rightPos[0].first.x, 1e-3) << "centred where card 0 began";
    EXPECT_NEAR(card4->transform()->localScale().x, 1.0f, 1e-5);
    // Place 0 is the centre and is shared by both sides, so with card 4 there, card 3 takes the
    // first place on the left.
    EXPECT_NEAR(row->items[3]->transform()->localPosition().x, row->leftPos[1].first.x, 1e-3);

    ASSERT_TRUE(platform::EventSystem::current().ClickOn(s->rightBtn->gameObject()));
    EXPECT_EQ(s->StationIndex(), 6);
    EXPECT_EQ(home.profile()->CurrentLevel(), 6);
    // A locked stage can still be looked at: selection and current level move on to 6, and only
    // starting is refused.
    EXPECT_TRUE(LockShown(5));
    EXPECT_FALSE(s->startBtn->interactable());
    EXPECT_FALSE(s->startBtn->Click()) << "a locked stage cannot be started";
    // Frames are stepped so that a scene load, had the refused click begun one, would show in the
    // active scene name.
    home.engine().Step(3);
    EXPECT_EQ(home.engine().activeSceneName(), "MainScene");

    s->OnLeftBtn();
    EXPECT_TRUE(s->startBtn->interactable());
    s->OnLeftBtn();
    EXPECT_EQ(s->StationIndex(), 4) << "earlier stages can be replayed";
    EXPECT_TRUE(s->startBtn->interactable());
}

TEST_F(StationPanelTest, TheEndButtonsHideAtStageOneAndStageTwenty) {
    BootWithUnlock(1);
    EXPECT_EQ(s->StationIndex(), 1);
    EXPECT_FALSE(Shown(s->leftBtn));
    EXPECT_TRUE(Shown(s->rightBtn));
    // Nineteen steps lead from stage 1 to 20. Each click must be accepted, so this also proves
    // that the button does not hide before the end.
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(s->rightBtn->Click()) << i;
    EXPECT_EQ(s->StationIndex(), 20);
    EXPECT_EQ(row->CurrentItem(), 19);
    EXPECT_FALSE(Shown(s->rightBtn));
    EXPECT_TRUE(Shown(s->leftBtn));
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(s->leftBtn->Click()) << i;
    EXPECT_EQ(s->StationIndex(), 1);
    EXPECT_EQ(row->CurrentItem(), 0);
    EXPECT_FALSE(Shown(s->leftBtn));
}

TEST_F(StationPanelTest, PedestalMonsterAndCardPicturesCycle) {
    BootWithUnlock(7);
    ASSERT_EQ(s->dizuos.size(), 6u);
    ASSERT_EQ(s->monsters.size(), 20u);
    // Pedestals repeat after six: (7 - 1) % 6 is 0. There are twenty monsters, so stage 7 simply
    // uses index 6.
    EXPECT_EQ(s->dizuo_index, 0) << "stage 7 shows the first pedestal again";
    EXPECT_EQ(s->Dizuo->sprite(), s->dizuos[0]);
    EXPECT_EQ(s->monsters_index, 6);
    EXPECT_EQ(s->Monster->sprite(), s->monsters[6]);
    // Moving to stage 8 gives 7 % 6 = 1, so the pedestal goes on from the start of its list.
    s->OnRightBtn();
    EXPECT_EQ(s->dizuo_index, 1);
    EXPECT_EQ(s->Dizuo->sprite(), s->dizuos[1]);
    ASSERT_EQ(row->icons.size(), 6u);
    ASSERT_EQ(row->allInfos.size(), ReadJson::Instance()->LevelDatas.size());
    EXPECT_EQ(row->allInfos[7]->icon->sprite(), row->icons[1]) << "card 8 uses the second picture";
    EXPECT_EQ(row->allInfos[0]->icon->sprite(), row->icons[0]);
    EXPECT_EQ(row->allInfos[3]->StationIndexText->text(), TextOf(ReadJson::Instance()->LevelDatas[3].mapName));
    for (const auto& sprite : s->dizuos) EXPECT_TRUE(sprite && sprite->texture()) << "pedestal art loaded";
    for (const auto& sprite : row->icons) EXPECT_TRUE(sprite && sprite->texture()) << "card art loaded";
}

// Card k is scaled by 1 - reduceSize * k, and the places move closer together as the cards shrink.
// For k = 2 the offset from the centre is 2 * (w + gaps - reduceSize * w).
TEST_F(StationPanelTest, TheCardRowIsLaidOutByGapsAndReduceSizeAndMirrored) {
    BootWithUnlock(1);
    home.engine().RunFor(0.6f);
    // The width comes from the unscaled prefab, because cards already in the row are shrunk by
    // their distance from the centre.
    const float w = platform::RectTransform::Of(row->itemPrefab.Get())->rect().width;
    const float p0 = row->rightPos[0].first.x;
    for (int k = 0; k < 5; ++k) {
        const float x = (w + row->gaps - 0.5f * row->reduceSize * float(k) * w) * float(k);
        EXPECT_NEAR(row->rightPos[k].first.x - p0, x, 1e-3) << k;
        EXPECT_NEAR(row->rightPos[k].second, 1 - row->reduceSize * float(k), 1e-6) << k;
        // The left side is the right side reflected about the centre p0: a place 100 to the right
        // has its partner 100 to the left.
        EXPECT_NEAR(row->leftPos[k].first.x, 2 * p0 - row->rightPos[k].first.x, 1e-3) << k;
        // Holds because stage 1 is centred: card k then stands exactly k places to the right.
        EXPECT_NEAR(row->items[size_t(k)]->transform()->localPosition().x, row->rightPos[k].first.x, 1e-3) << k;
    }
    // The scale falls with every step outwards, so too large a reduceSize would shrink the
    // farthest cards to nothing or flip them.
    for (const auto& [k, place] : row->rightPos) EXPECT_GT(place.second, 0) << "card " << k << " keeps a positive scale";
}

TEST(StationPanelUnlockMark, AnUnlockMarkOutsideTheStagesIsClampedForTheSelect) {
    struct Case {
        int stored, centred;
    };
    for (Case c : {Case{2000000000, 20}, Case{-7, 1}, Case{0, 1}, Case{21, 20}}) {
        // Each case boots its own world, as the stored mark is taken over during the start. The
        // edges are 0, which becomes stage 1, and 21, which becomes stage 20.
        testkit::HomeWorld run;
        SaveData record = SaveData::DefaultRecord();
        record.UnlockLevel = c.stored;
        ASSERT_TRUE(platform::Prefs::Get().SetString(ReadJson::kSavedDataKey, SaveJson::Write(record)));
        ASSERT_TRUE(run.Boot()) << run.Problems();
        EXPECT_EQ(run.station()->StationIndex(), c.centred) << c.stored;
        // The start button must follow the limited value too: a mark of -7 still leaves stage 1
        // playable.
        EXPECT_TRUE(run.station()->startBtn->interactable()) << c.stored;
        EXPECT_EQ(run.profile()->UnlockLevel(), c.stored) << "the stored value itself is left alone";
    }
}

TEST_F(StationPanelTest, EveryVisitOfTheTabCentresTheUnlockMarkAgain) {
    BootWithUnlock(5);
    s->OnLeftBtn();
    s->OnLeftBtn();
    EXPECT_EQ(s->StationIndex(), 3);
    // Leaves for another tab and comes back to the stage select, which is toggle 2. Coming back
    // must drop the browsed stage 3 in favour of the mark.
    home.home()->bottomToggles.at(3)->Click();
    home.home()->bottomToggles.at(2)->Click();
    EXPECT_EQ(s->StationIndex(), 5);
    EXPECT_EQ(row->CurrentItem(), 4);
}

TEST_F(StationPanelTest, SubPanelsPopInAndMissingOnesAreOnlyLogged) {
    BootWithUnlock(1);
    GameObject* settings = s->setPanel.Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->activeSelf());
    ASSERT_TRUE(platform::EventSystem::current().ClickOn(s->setBtn->gameObject()));
    EXPECT_TRUE(settings->activeSelf());
    // The panel is active at once but starts at zero size, so nothing is seen until the animation
    // has run.
    EXPECT_EQ(settings->transform()->localScale(), Vector3::zero());
    // Halfway through the animation the size must lie between the two ends, which tells a real
    // pop-in from a jump to full size.
    home.engine().RunFor(0.15f);
    const float mid = settings->transform()->localScale().x;
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 1.0f);
    EXPECT_EQ(settings->GetComponent<platform::Image>()->color().a, 0) << "dimmed only once popped in";
    home.engine().RunFor(0.2f);
    EXPECT_EQ(settings->transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(settings->GetComponent<platform::Image>()->color().a, 100 / 255.0f);

    auto& catalogue = platform::AssetCatalogue::Get();
    if (catalogue.Contains("UIPanel/BlessPanel", platform::AssetKind::Model) ||
        catalogue.Contains("UIPanel/SignInPanel", platform::AssetKind::Model))
        return;  // the reward screens are in this build: ARegisteredBlessingPanelIsOpenedByItsButton covers them
    EXPECT_EQ(s->blessPanel.Get(), nullptr);
    // Clears what the start logged, so the messages looked for below must come from these two
    // clicks.
    home.engine().log().ClearRecent();
    // The click is still accepted when there is no panel behind the button; the only effect
    // expected is the log line.
    EXPECT_TRUE(s->blessBtn->Click());
    EXPECT_TRUE(s->signinBtn->Click());
    EXPECT_TRUE(home.engine().log().Contains("blessing panel is not in this build yet"));
    EXPECT_TRUE(home.engine().log().Contains("sign-in panel is not in this build yet"));
}

TEST_F(StationPanelTest, ARegisteredBlessingPanelIsOpenedByItsButton) {
    // Registered before the boot, because the select looks for its panels while it is being set
    // up. The image starts fully transparent, so the alpha checked at the end can only come from
    // the pop-in.
    platform::AssetCatalogue::Get().RegisterModel("UIPanel/BlessPanel", [] {
        GameObject* go = GameObject::Create<platform::RectTransform>("BlessPanel");
        go->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
        return go;
    });
    BootWithUnlock(1);
    ASSERT_NE(s->blessPanel.Get(), nullptr);
    EXPECT_FALSE(s->blessPanel->activeSelf());
    s->blessBtn->Click();
    home.engine().RunFor(0.4f);
    EXPECT_TRUE(s->blessPanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(s->blessPanel->GetComponent<platform::Image>()->color().a, 100 / 255.0f);
}

// The stage select on its own, in a build without a stage scene: the start button comes back.
TEST(StationPanelAlone, AStageSceneThatCannotLoadGivesTheStartButtonBack) {
    // Uses the plain data world, adding just the home models and a canvas, so the select runs
    // without the rest of the home scene.
    testkit::ReadJsonWorld data;
    data.CreateReadJson();
    ASSERT_TRUE(data.RunUntilReady()) << data.Problems();
    RegisterHomeModels(data.catalogue());
    GameObject* canvas = GameObject::Create<platform::RectTransform>("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto model = data.catalogue().LoadNow<platform::ModelAsset>("UIPanel/StationPanel");
    ASSERT_TRUE(model);
    GameObject* go = model->Instantiate(canvas->transform());
    platform::RectTransform::Of(go)->Stretch();
    go->SetActive(true);
    auto* s = go->GetComponent<StationPanel>();
    ASSERT_TRUE(platform::EventSystem::current().ClickOn(s->startBtn->gameObject()));
    // The button is switched off within the click, which keeps a second press from asking for the
    // scene again while the load is pending.
    EXPECT_FALSE(s->startBtn->interactable());
    // The failure is known only some frames later; it must be logged, give the button back and
    // leave the select on screen.
    data.engine().Step(3);
    EXPECT_TRUE(data.Logged(platform::LogType::Error, "StationScene"));
    EXPECT_TRUE(s->startBtn->interactable()) << "the player can try again";
    EXPECT_TRUE(go->activeInHierarchy());
}

}  // namespace
