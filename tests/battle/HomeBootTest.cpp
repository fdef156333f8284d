// From the first scene through the login to home and between the scenes: the loading bar's real
// progress, the stored save as the live record (put there once, by the login), the file log, the chest
// slots, scene changes through the catalogue with the run's survivors kept, and failed scene loads
// that leave the player a way on.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "battle/GameLayers.h"
#include "battle/LoadPanel.h"
#include "battle/SceneLoader.h"
#include "core/LogManager.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "profile/SaveJson.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::GameObject;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own HomeWorld.
// A test that needs an earlier save calls StoreSave before booting, because the login is what
// loads it.
class HomeBootTest : public ::testing::Test {
protected:
    // A stored save as an earlier run left it.
    void StoreSave(const SaveData& record) {
        // A failed ASSERT leaves only this helper; the calling test would run on.
        ASSERT_TRUE(platform::Prefs::Get().SetString(ReadJson::kSavedDataKey, SaveJson::Write(record)));
    }
    // Reads back what is in the preferences, not the live record, so tests can tell a stored
    // change from one made only in memory. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value; after a failure the caller gets a default record.
    SaveData StoredSave() {
        auto text = platform::Prefs::Get().Find(ReadJson::kSavedDataKey);
        EXPECT_TRUE(text.has_value());
        auto record = SaveJson::TryRead(text ? *text : "");
        EXPECT_TRUE(record.has_value());
        return record ? *record : SaveData{};
    }

    testkit::HomeWorld home;
};

// The engine starts with no game layer; the first scene names them, at the numbers the models use.
TEST_F(HomeBootTest, StartUpNamesTheGameLayers) {
    // A name without a layer gives -1, which proves that the numbers below come from the first
    // scene.
    EXPECT_EQ(home.engine().NameToLayer(GameLayers::kEnemyName), -1);
    LoadFirstScene();
    const std::pair<const char*, int> layers[] = {{"Enemy", 6}, {"Bullet", 7}, {"Player", 8}, {"ZuShi", 9}};
    for (auto [name, layer] : layers) {
        EXPECT_EQ(home.engine().NameToLayer(name), layer) << name;
        EXPECT_EQ(home.engine().LayerToName(layer), name);
    }
}

// Samples the bar once per frame from the first scene until home is ready, then checks the shape
// of the whole curve instead of single moments.
TEST_F(HomeBootTest, TheLoadingBarFollowsTablesIconsAndSceneThenHomeShows) {
    // Loads spread over frames: table i takes i + 1 frames, the pictures 1 to 10, the scene 3.
    auto& catalogue = platform::AssetCatalogue::Get();
    // Sets the general load time first; the calls below then give tables and pictures their own.
    catalogue.SetLoadFrames(3);
    for (size_t i = 0; i < kTableCount; ++i) catalogue.SetLoadFrames(std::string(TableKeys[i]), int(i) + 1);
    int n = 0;
    // The remainder spreads the pictures evenly: the first takes 1 frame, the tenth 10, the
    // eleventh 1 again. Staggered ends make the bar pass through intermediate values.
    for (const std::string& key : catalogue.Keys(platform::AssetKind::Texture)) catalogue.SetLoadFrames(key, 1 + n++ % 10);
    LoadFirstScene();
    auto* panel = GameObject::FindObjectOfType<LoadPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->process);
    std::vector<float> fills;
    // Held as a Ref because the loading screen goes away with its scene during the loop; the test
    // on bar then skips the sampling.
    platform::Ref<platform::Image> bar = panel->process;
    while (!home.HomeReady() && home.engine().time() < 20) {
        home.StepAsPlayer();
        if (bar) fills.push_back(bar->fillAmount());
    }
    ASSERT_TRUE(home.HomeReady()) << home.Problems();
    ASSERT_GT(fills.size(), 3u);
    EXPECT_LE(fills.front(), LoadPanel::kTablesShare) << "the bar starts near empty";
    // Equal neighbours are allowed, since a frame in which nothing finishes leaves the bar where
    // it was, but it must never move back.
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "frame " << i;
    bool sawTablesOnly = false, sawIcons = false;
    for (float f : fills) {
        // The two ranges do not overlap: up to kTablesShare counts for the tables, and strictly
        // between kTablesShare and kDataShare for the icons. A bar that jumped over either stage
        // would leave its flag false.
        sawTablesOnly |= f > 0 && f <= LoadPanel::kTablesShare;
        sawIcons |= f > LoadPanel::kTablesShare && f < LoadPanel::kDataShare;
    }
    EXPECT_TRUE(sawTablesOnly && sawIcons) << "the bar moves with the tables, then with the icons";
    // The last sample is only required to reach kDataShare, because the bar may vanish with its
    // scene before a full one is seen.
    EXPECT_GE(fills.back(), LoadPanel::kDataShare);

    // Home: the loading screen is gone, the run's survivors are not.
    EXPECT_EQ(GameObject::FindObjectOfType<LoadPanel>(true), nullptr);
    EXPECT_NE(ReadJson::Existing(), nullptr);
    EXPECT_NE(PlayerData::Existing(), nullptr);
    ASSERT_NE(LogManager::Instance(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(LogManager::Instance()->fileInfo)) << "every run writes its log file";
    EXPECT_EQ(home.ActivePanels(), "00100");
    EXPECT_TRUE(home.home()->gameObject()->activeInHierarchy());
    EXPECT_EQ(home.Problems(), "");
}

TEST_F(HomeBootTest, TheStoredSaveIsTheLiveRecordBeforeTheFirstChangeAndItsChestsAreKept) {
    // The values set here are checked again after the login and after a later change, so a default
    // record written over the save at either point would show.
    SaveData earlier = SaveData::DefaultRecord();
    earlier.UnlockLevel = 7;
    earlier.CoinNum = 1234;
    earlier.LV = 4;
    BoxItemData_GK chest;
    chest.boxItemData = BoxItemData{};
    chest.boxItemData->id = 2;
    // One filled and one empty slot, two in all: a list rebuilt with the three slots of a new
    // profile would differ in size.
    earlier.Box_GK = {chest, std::nullopt};
    StoreSave(earlier);

    ASSERT_TRUE(home.Boot()) << home.Problems();
    EXPECT_EQ(home.profile()->UnlockLevel(), 7);
    EXPECT_EQ(home.profile()->CoinNum(), 1234);
    // The login's account step put it there, once; the first scene left it to the login.
    EXPECT_EQ(home.data.CountLogged("AppInterface: the stored save is the live record (level 4, stage 7 unlocked)"), 1);
    // The login's own profile write (name and head) was made on the loaded record.
    SaveData afterLogin = StoredSave();
    EXPECT_EQ(afterLogin.UnlockLevel, 7);
    EXPECT_EQ(afterLogin.CoinNum, 1234);
    // The player id was not set in the earlier save, so finding it beside the old level and coins
    // shows that the login wrote onto the loaded record.
    EXPECT_EQ(afterLogin.OpenId.value_or(""), testkit::HomeWorld::kPlayerId);
    ASSERT_EQ(home.profile()->BoxItem_GK().size(), 2u) << "a chest list with entries is kept as it is";
    EXPECT_TRUE(home.profile()->BoxItem_GK()[0].has_value());
    EXPECT_FALSE(home.profile()->BoxItem_GK()[1].has_value());

    // A change at home stores the loaded record with it, not the default one.
    home.profile()->SetCoinNum(1300);
    // Only the coins were changed; level, stage and chests must come through the same write
    // untouched.
    SaveData stored = StoredSave();
    EXPECT_EQ(stored.CoinNum, 1300);
    EXPECT_EQ(stored.UnlockLevel, 7);
    EXPECT_EQ(stored.LV, 4);
    EXPECT_EQ(stored.Box_GK.size(), 2u);
}

// No save is stored beforehand, so the login works with a new profile. The slots are checked in
// the live profile and in the stored text, as creating them in memory alone would not last.
TEST_F(HomeBootTest, ANewProfileGetsThreeEmptyChestSlotsStored) {
    ASSERT_TRUE(home.Boot()) << home.Problems();
    ASSERT_EQ(home.profile()->BoxItem_GK().size(), 3u);
    for (const auto& slot : home.profile()->BoxItem_GK()) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(StoredSave().Box_GK.size(), 3u);
}

// Makes the round trip from home to a stage and back, with a bare stage scene that creates a
// single marker object.
TEST_F(HomeBootTest, StartLoadsTheStageSceneAndTheStageReturnsHomeWithTheSurvivors) {
    int stagesBuilt = 0;
    home.RegisterStationScene([&] {
        ++stagesBuilt;
        GameObject::Create("BareStage");
    });
    ASSERT_TRUE(home.Boot()) << home.Problems();
    // Both Refs are taken before the scene change and turn false once their object is destroyed,
    // which tells a surviving object from a newly made one of the same kind.
    platform::Ref<GameObject> hub(ReadJson::Instance()->gameObject());
    platform::Ref<GameObject> oldHome(home.home()->gameObject());

    home.station()->startBtn->Click();
    EXPECT_FALSE(home.station()->startBtn->interactable()) << "no second press while the stage loads";
    ASSERT_TRUE(home.RunUntilScene("StationScene")) << home.Problems();
    EXPECT_EQ(stagesBuilt, 1);
    EXPECT_TRUE(hub) << "the data hub survives the scene change";
    EXPECT_FALSE(oldHome) << "the home scene was replaced";
    EXPECT_NE(GameObject::Find("BareStage"), nullptr);
    // The GameManager belongs to what is replaced with home, unlike the data hub; the bare stage
    // creates none of its own.
    EXPECT_EQ(GameManager::Existing(), nullptr);

    SceneLoader::Load("MainScene");
    ASSERT_TRUE(home.RunUntilHome()) << home.Problems();
    EXPECT_EQ(GameObject::Find("BareStage"), nullptr);
    EXPECT_TRUE(hub);
    EXPECT_EQ(home.ActivePanels(), "00100");
}

TEST_F(HomeBootTest, AnUnknownSceneKeyIsLoggedAndTheCurrentSceneStays) {
    ASSERT_TRUE(home.Boot()) << home.Problems();
    platform::Ref<GameObject> homeGo(home.home()->gameObject());
    std::string failure;
    // The callback receives the error text, so the failure is checked both there and in the log.
    SceneLoader::Load("NoSuchScene", [&](const std::string& e) { failure = e; });
    // A few frames give a wrongly started scene change time to show before the current scene is
    // checked.
    home.engine().Step(3);
    EXPECT_NE(failure.find("NoSuchScene"), std::string::npos);
    EXPECT_TRUE(home.data.Logged(platform::LogType::Error, "NoSuchScene"));
    EXPECT_EQ(home.engine().activeSceneName(), "MainScene");
    EXPECT_TRUE(homeGo) << "nothing of the current scene was cleared";
}

TEST_F(HomeBootTest, AStageSceneThatFailsToBuildFallsBackHome) {
    home.RegisterStationScene([] {
        GameObject::Create("HalfAStage");
        // Thrown after an object has been created, so the fallback has to cope with a partly built
        // scene.
        throw std::runtime_error("the stage's models are missing");
    });
    ASSERT_TRUE(home.Boot()) << home.Problems();
    home.station()->startBtn->Click();
    // Waits until the stage is the active scene first; otherwise the wait for home below could be
    // met by the home that was never left.
    ASSERT_TRUE(home.engine().RunUntil([&] { return home.engine().activeSceneName() == "StationScene"; }, 2));
    ASSERT_TRUE(home.RunUntilHome()) << "never left on a half-built screen";
    EXPECT_TRUE(home.data.Logged(platform::LogType::Error, "the stage's models are missing"));
    // The press above disabled the start button, so the player could not try again unless home
    // came back with it enabled.
    EXPECT_TRUE(home.station()->startBtn->interactable());
}

TEST_F(HomeBootTest, TheLoadingScreenOffersARetryWhenTheNextSceneCannotLoad) {
    LoadFirstScene();
    auto& catalogue = platform::AssetCatalogue::Get();
    auto* panel = GameObject::FindObjectOfType<LoadPanel>();
    ASSERT_NE(panel, nullptr);
    // Changed before any frame runs, so tables and icons load normally and only the final scene
    // load fails.
    panel->sceneName = "MainSceneMissing";
    ASSERT_TRUE(home.engine().RunUntil([&] { return panel->retryBtn->gameObject()->activeSelf(); }, 20))
        << home.Problems();
    EXPECT_NE(panel->tips->text().find(LoadPanel::kFailedTip), std::string::npos);
    // The data part was complete, so the bar stands exactly at kDataShare and not at a lower
    // value.
    EXPECT_FLOAT_EQ(panel->process->fillAmount(), LoadPanel::kDataShare) << "a failed load did not fill the bar";

    // Registering the scene now removes the cause of the failure, so the same button press leads
    // through to it.
    catalogue.RegisterScene("MainSceneMissing", [] { GameObject::Create("Reached"); });
    EXPECT_TRUE(panel->retryBtn->Click());
    ASSERT_TRUE(home.RunUntilScene("MainSceneMissing"));
    EXPECT_NE(GameObject::Find("Reached"), nullptr);
}

// Covers two GameManager services at home: the background music's volume and the tip banner.
TEST_F(HomeBootTest, TipsPopTheBannerAndTheMusicFollowsTheStoredVolume) {
    SaveData earlier = SaveData::DefaultRecord();
    earlier.MusicValue = 0.25f;
    StoreSave(earlier);
    ASSERT_TRUE(home.Boot()) << home.Problems();
    GameManager* gm = home.gm();
    // The audio source is not expected right after boot, so the test allows it up to a second to
    // appear.
    ASSERT_TRUE(home.engine().RunUntil([&] { return bool(gm->bgAudio); }, 1));
    EXPECT_FLOAT_EQ(gm->bgAudio->volume(), 0.25f) << "the stored volume from the first note";
    // UpdateBgAudio changes only what is heard, as the settings panel's preview does. SetBgAudio
    // therefore returns from 0.75 to the stored 0.25.
    gm->UpdateBgAudio(0.75f);
    EXPECT_FLOAT_EQ(gm->bgAudio->volume(), 0.75f);
    gm->SetBgAudio();
    EXPECT_FLOAT_EQ(gm->bgAudio->volume(), 0.25f);

    ASSERT_TRUE(gm->effect);
    // Switched off first, so that finding it active afterwards proves Tips turned it on.
    gm->effect->gameObject()->SetActive(false);
    gm->Tips("暂未开放", 5);
    EXPECT_TRUE(gm->effect->gameObject()->activeSelf());
    EXPECT_EQ(gm->effect->text->text(), "暂未开放");
    EXPECT_FLOAT_EQ(gm->effect->bg->rectTransform()->sizeDelta().y, 140);
    // Half a second after the call the banner has grown to full size; at two seconds in total it
    // has shrunk to nothing. The margins of 0.01 leave room for the tween's last step.
    home.engine().RunFor(0.5f);
    EXPECT_GT(gm->effect->transform()->localScale().x, 0.99f);
    home.engine().RunFor(1.5f);
    EXPECT_LT(gm->effect->transform()->localScale().x, 0.01f);
}

}  // namespace

namespace {

// Replaces one table with a row whose id is text, so parsing fails while the other tables stay as
// they were.
TEST(HomeBootBadData, ATableThatCannotBeReadIsShownOnTheLoadingScreen) {
    testkit::HomeWorld home;
    home.data.OverrideTable("level", "[{\"id\": \"not a number\"}]");
    LoadFirstScene();
    auto* panel = GameObject::FindObjectOfType<LoadPanel>();
    ASSERT_NE(panel, nullptr);
    home.engine().RunFor(2);
    EXPECT_EQ(home.engine().activeSceneName(), "") << "no home without its tables";
    EXPECT_NE(panel->tips->text().find(LoadPanel::kDataFailedTip), std::string::npos) << panel->tips->text();
    EXPECT_NE(panel->tips->text().find("level"), std::string::npos) << "the notice names the table";
    // The bar must stay short of the data share, as one table never finished.
    EXPECT_LT(panel->process->fillAmount(), LoadPanel::kDataShare);
}

}  // namespace
