// The profile: each persistent setter stores the whole record (after its event, where it has one), PId
// does not store, run values only send their events, the live record is followed, and every verified
// video counts once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>
#include <vector>

#include "data/ReadJsonTestKit.h"
#include "platform/Application.h"
#include "platform/DateTime.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

using platform::LogType;
using testkit::ReadJsonWorld;

// Drives a PlayerData and the ReadJson record behind it in a test world, then compares what
// listeners, the live record and the device store hold around each change. The fixture turns each
// profile event into a snapshot, so a test can tell what was already set and what was already
// stored when the event went out. The storage tests build their own worlds, two in a row on one
// folder, so that the folder alone carries data from the first run to the second. Order matters:
// the record is created before the profile is asked for, and the engine steps once before video
// events are dispatched.
constexpr int kProfileEvents[] = {EventDefine::EVENT_LV_ADD, EventDefine::EVENT_EXP_ADD, EventDefine::EVENT_COIN_ADD,
                                  EventDefine::EVENT_ATT_ADD, EventDefine::EVENT_HP_ADD};

// gtest builds a new fixture object for each test, so the world, both pointers and the snapshots
// start over. That is why tests here can expect default values, an empty store and a save count of
// 0 without cleaning up first.
class PlayerDataTest : public ::testing::Test {
protected:
    // What a listener saw when an event arrived.
    struct Seen {
        int id;
        std::optional<std::string> storedText;  // the device save at that moment
        std::string liveText;                   // the live record at that moment
    };

    void SetUp() override {
        // The record has to exist before the listeners below can run, because they write out
        // readJson->savaData the moment an event arrives.
        readJson = w.CreateReadJson();
        profile = PlayerData::Instance();
        for (int id : kProfileEvents) {
            // The callback takes no argument, so each registration captures its own id. That id is
            // how one vector keeps the five events apart.
            EventDispatcher::Instance().AddEventListener(
                id, EventHandlerFunction(&seen, std::function<void()>([this, id] {
                                             // Both texts are taken inside the dispatch, so later
                                             // changes to the record or the store cannot alter the
                                             // snapshot. A missing save stays nullopt, which
                                             // differs from an empty text.
                                             seen.push_back({id, w.prefs().Find(PlayerData::kSavedDataKey),
                                                             SaveJson::Write(readJson->savaData)});
                                         })));
        }
    }
    // Reads the raw text under the save key. nullopt means that nothing has been stored under it,
    // which several tests use as proof that no save took place.
    std::optional<std::string> Stored() { return w.prefs().Find(PlayerData::kSavedDataKey); }
    // Counts the log lines that report a save instead of comparing stored texts, so a save that
    // writes an identical text still counts. Tests compare it with an earlier count, because the
    // log keeps growing within a test.
    int Saves() const { return w.CountLogged(PlayerData::kSavedLogLine); }

    // Declared first and therefore destroyed last, after the snapshots. The two pointers below are
    // plain ones that the fixture never deletes.
    ReadJsonWorld w;
    ReadJson* readJson = nullptr;
    PlayerData* profile = nullptr;
    // Snapshots in order of arrival. They add up over a test unless it clears them, so an index
    // stands for the position of the event since the last clear.
    std::vector<Seen> seen;
};

// One row of the setter table. The check looks at the getter and at the record, because a setter
// that updated just one of them would leave the profile and the save telling different things.
struct SetterCase {
    const char* name;
    std::function<void(PlayerData&)> set;
    std::function<bool(const PlayerData&, const SaveData&)> holds;  // the new value, in the getter and the record
    int event;                                                      // 0 = none
};

TEST_F(PlayerDataTest, EachPersistentSetterStoresTheWholeRecordOnceAfterItsEvent) {
    // The same object goes into the bag and the worn list, and the checks compare pointers. They
    // therefore require the record to share this item, not to hold an equal copy.
    auto item = std::make_shared<EquipMent>();
    item->EquipId = "1337";
    item->qualityInt = 4;
    // This chest is compared again after a trip through the save text at the end of the test. Its
    // time is in whole seconds, which the record's date text can hold.
    BoxItemData_GK chest{BoxItemData{7, "宝箱", 0, std::nullopt, 3, 0, 60, "1,2", 0}, {2026, 7, 4, 18, 5, 9, 0}};
    const std::vector<SetterCase> cases = {
        {"OpenId", [](PlayerData& p) { p.SetOpenId("tap-open-id"); },
         [](const PlayerData& p, const SaveData& s) { return p.OpenId() == "tap-open-id" && s.OpenId == "tap-open-id"; }, 0},
        {"PlayerName", [](PlayerData& p) { p.SetPlayerName("玩家\"一\""); },
         [](const PlayerData& p, const SaveData& s) { return p.PlayerName() == "玩家\"一\"" && s.PlayerName == p.PlayerName(); }, 0},
        {"SignDataLast", [](PlayerData& p) { p.SetSignDataLast("07/04/2026 00:00:00"); },
         [](const PlayerData& p, const SaveData& s) { return p.SignDataLast() == "07/04/2026 00:00:00" && s.SignDataLast == p.SignDataLast(); }, 0},
        {"PlayerIconUrl", [](PlayerData& p) { p.SetPlayerIconUrl("https://img.example/head.png"); },
         [](const PlayerData& p, const SaveData& s) { return p.PlayerIconUrl() == "https://img.example/head.png" && s.PlayerIconUrl == p.PlayerIconUrl(); }, 0},
        {"MusicValue", [](PlayerData& p) { p.SetMusicValue(0.25f); },
         [](const PlayerData& p, const SaveData& s) { return p.MusicValue() == 0.25f && s.MusicValue == 0.25f; }, 0},
        {"SoundValue", [](PlayerData& p) { p.SetSoundValue(0.5f); },
         [](const PlayerData& p, const SaveData& s) { return p.SoundValue() == 0.5f && s.SoundValue == 0.5f; }, 0},
        {"Equipment_Has", [item](PlayerData& p) { p.SetEquipment_Has({item}); },
         [item](const PlayerData& p, const SaveData& s) { return p.Equipment_Has().size() == 1 && s.Equipment_Has.at(0) == item; }, 0},
        {"equipment_Equiped", [item](PlayerData& p) { p.Setequipment_Equiped({item}); },
         [item](const PlayerData& p, const SaveData& s) { return p.equipment_Equiped().size() == 1 && s.equipment_Equiped.at(0) == item; }, 0},
        {"BoxItem_GK", [chest](PlayerData& p) { p.SetBoxItem_GK({std::nullopt, chest, std::nullopt}); },
         [chest](const PlayerData& p, const SaveData& s) { return p.BoxItem_GK().size() == 3 && s.Box_GK.at(1) == chest; }, 0},
        {"ADNumWatched", [](PlayerData& p) { p.SetADNumWatched(9); },
         [](const PlayerData& p, const SaveData& s) { return p.ADNumWatched() == 9 && s.ADNumWatched == 9; }, 0},
        {"LV", [](PlayerData& p) { p.SetLV(4); },
         [](const PlayerData& p, const SaveData& s) { return p.LV() == 4 && s.LV == 4; }, EventDefine::EVENT_LV_ADD},
        {"CoinNum", [](PlayerData& p) { p.SetCoinNum(-30); },  // no range check: callers check prices
         [](const PlayerData& p, const SaveData& s) { return p.CoinNum() == -30 && s.CoinNum == -30; }, EventDefine::EVENT_COIN_ADD},
        {"Exp", [](PlayerData& p) { p.SetExp(250); },
         [](const PlayerData& p, const SaveData& s) { return p.Exp() == 250 && s.Exp == 250; }, EventDefine::EVENT_EXP_ADD},
        {"CopyNum", [](PlayerData& p) { p.SetCopyNum(3); },
         [](const PlayerData& p, const SaveData& s) { return p.CopyNum() == 3 && s.CopyNum == 3; }, 0},
        {"SignInDays", [](PlayerData& p) { p.SetSignInDays(6); },
         [](const PlayerData& p, const SaveData& s) { return p.SignInDays() == 6 && s.SignInDays == 6; }, 0},
        {"UnlockLevel", [](PlayerData& p) { p.SetUnlockLevel(12); },
         [](const PlayerData& p, const SaveData& s) { return p.UnlockLevel() == 12 && s.UnlockLevel == 12; }, 0},
    };
    // The rows run on one profile without a reset, so changes pile up in the record. This is what
    // lets the end of the test look for values from early rows in the last save.
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Empty for the first row, and the previous row's save after that. An event's snapshot
        // must match it, which proves that the event went out before this row's save.
        const std::optional<std::string> before = Stored();
        const int savesBefore = Saves();
        c.set(*profile);

        EXPECT_TRUE(c.holds(*profile, readJson->savaData));
        EXPECT_EQ(Saves(), savesBefore + 1);
        ASSERT_TRUE(Stored().has_value());
        // Compares the whole text, so a setter that stored just its own member, or stored before
        // changing the record, would fail here.
        EXPECT_EQ(*Stored(), SaveJson::Write(readJson->savaData));
        // One snapshot also means that no second profile event came along: a level change, for
        // example, must not send the coin event as well.
        if (c.event) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].id, c.event);
            EXPECT_EQ(seen[0].storedText, before);                             // not yet stored
            EXPECT_EQ(seen[0].liveText, SaveJson::Write(readJson->savaData));  // but already set
        } else {
            EXPECT_TRUE(seen.empty());
        }
    }
    // Several changes, several saves: the last one holds them all.
    const SaveData back = SaveJson::Read(*Stored());
    // OpenId comes from the first of the sixteen rows and UnlockLevel from the last, so no save in
    // between may have dropped a member set earlier.
    EXPECT_EQ(back.OpenId, "tap-open-id");
    EXPECT_EQ(back.CoinNum, -30);
    EXPECT_EQ(back.UnlockLevel, 12);
    ASSERT_EQ(back.Box_GK.size(), 3u);
    EXPECT_EQ(back.Box_GK[1], chest);
}

TEST_F(PlayerDataTest, CoinListenerSeesTheNewValueBeforeTheDeviceSave) {
    int coinsSeen = -1;
    // A start value the store never holds. If the listener did not run, the text would stay
    // "unset" and the nullopt check after the first change would fail.
    std::optional<std::string> storedSeen = "unset";
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_COIN_ADD,
                                                 EventHandlerFunction(&coinsSeen, std::function<void()>([&] {
                                                     coinsSeen = PlayerData::Instance()->CoinNum();
                                                     storedSeen = Stored();
                                                 })));
    profile->SetCoinNum(40);
    EXPECT_EQ(coinsSeen, 40);
    // On the first change the store was still empty when the listener ran, although the getter
    // already gave 40.
    EXPECT_EQ(storedSeen, std::nullopt);
    profile->SetCoinNum(55);
    ASSERT_TRUE(storedSeen.has_value());
    EXPECT_EQ(SaveJson::Read(*storedSeen).CoinNum, 40);  // the previous save, not yet this one
    EXPECT_EQ(SaveJson::Read(*Stored()).CoinNum, 55);
}

// The setter has to store even while the listener's exception is on its way out. Otherwise the
// live record would hold a value that is lost if the game ends before the next change.
TEST_F(PlayerDataTest, AFailingListenerStillLetsTheNewValueReachTheDevice) {
    struct Case {
        int event;
        std::function<void(PlayerData&)> set;
        std::function<int(const SaveData&)> stored;
    };
    const Case cases[] = {
        {EventDefine::EVENT_LV_ADD, [](PlayerData& p) { p.SetLV(6); }, [](const SaveData& s) { return s.LV; }},
        {EventDefine::EVENT_COIN_ADD, [](PlayerData& p) { p.SetCoinNum(88); }, [](const SaveData& s) { return s.CoinNum; }},
        {EventDefine::EVENT_EXP_ADD, [](PlayerData& p) { p.SetExp(31); }, [](const SaveData& s) { return s.Exp; }},
    };
    // Matched to the rows above by index, so a new row needs its value at the same position.
    const int expected[] = {6, 88, 31};
    int broken = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].event);
        // Kept in a variable because the same handler is needed again for the removal. The throw
        // comes from the callback, so it passes through the dispatch and the setter before it
        // reaches the test.
        const EventHandlerFunction thrower(&broken, std::function<void()>([] { throw std::runtime_error("broken label"); }));
        EventDispatcher::Instance().AddEventListener(cases[i].event, thrower);
        const int savesBefore = Saves();
        EXPECT_THROW(cases[i].set(*profile), std::runtime_error);  // the listener's failure still reaches the caller
        EventDispatcher::Instance().RemoveEventListener(cases[i].event, thrower);
        EXPECT_EQ(Saves(), savesBefore + 1);
        ASSERT_TRUE(Stored().has_value());
        EXPECT_EQ(cases[i].stored(SaveJson::Read(*Stored())), expected[i]);
    }
}

TEST_F(PlayerDataTest, PIdChangesTheRecordButIsStoredOnlyWithTheNextOtherChange) {
    profile->SetPId("pid-42");
    EXPECT_EQ(profile->PId(), "pid-42");
    EXPECT_EQ(readJson->savaData.PId, "pid-42");
    EXPECT_FALSE(Stored().has_value());
    EXPECT_EQ(Saves(), 0);
    EXPECT_TRUE(seen.empty());

    // Any storing setter writes the full record, so the id set earlier reaches the device along
    // with the level.
    profile->SetUnlockLevel(2);
    ASSERT_TRUE(Stored().has_value());
    EXPECT_NE(Stored()->find("\"PId\":\"pid-42\""), std::string::npos);

    profile->SetPId("pid-43");  // a stored save keeps the old id until the next change
    EXPECT_NE(Stored()->find("\"PId\":\"pid-42\""), std::string::npos);
}

TEST_F(PlayerDataTest, RunValuesStartFreshAndOnlyAttAndHpSendEvents) {
    EXPECT_EQ(profile->CurrentLevel(), 1);
    EXPECT_EQ(profile->Att(), 0);
    EXPECT_EQ(profile->ExpInGame(), 0);
    EXPECT_EQ(profile->FirstSelectType(), 0);
    EXPECT_EQ(profile->HpInGame(), 0);
    EXPECT_TRUE(profile->BuffDic.empty());
    EXPECT_EQ(profile->PlayerIcon, nullptr);
    EXPECT_FALSE(profile->isOpenRank);

    profile->SetCurrentLevel(5);
    profile->SetExpInGame(17);
    profile->SetFirstSelectType(3);
    // The three values differ from the start values checked above (5 against 1, 17 and 3 against
    // 0), so the silence is not due to unchanged values.
    EXPECT_TRUE(seen.empty());
    profile->SetAtt(321);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, EventDefine::EVENT_ATT_ADD);
    profile->SetHpInGame(900);
    // The list is not cleared after the attack event, so the hit point event must be the second
    // entry and the only new one.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].id, EventDefine::EVENT_HP_ADD);

    EXPECT_EQ(profile->CurrentLevel(), 5);
    EXPECT_EQ(profile->ExpInGame(), 17);
    EXPECT_EQ(profile->FirstSelectType(), 3);
    EXPECT_EQ(profile->Att(), 321);
    EXPECT_EQ(profile->HpInGame(), 900);
    EXPECT_FALSE(Stored().has_value());  // run values never reach the device
    EXPECT_EQ(Saves(), 0);
}

TEST_F(PlayerDataTest, PropertiesFollowAReplacedRecordWithoutEventsOrSaves) {
    EXPECT_EQ(profile->LV(), 1);
    EXPECT_EQ(profile->PlayerName(), SaveData::kDefaultPlayerName);
    EXPECT_EQ(profile->PlayerIconUrl(), std::nullopt);
    EXPECT_EQ(profile->MusicValue(), 1.0f);

    SaveData loaded = SaveData::DefaultRecord();
    loaded.LV = 8;
    loaded.CoinNum = 1234;
    loaded.PlayerName = "载入";
    // The record is replaced by plain assignment, with no setter involved. A profile that kept its
    // own copies would still answer 1 for LV; reading through to the record gives 8.
    readJson->savaData = loaded;
    EXPECT_EQ(profile->LV(), 8);
    EXPECT_EQ(profile->CoinNum(), 1234);
    EXPECT_EQ(profile->PlayerName(), "载入");
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(Stored().has_value());
}

TEST_F(PlayerDataTest, EveryVerifiedVideoRaisesTheCountByExactlyOne) {
    w.engine().Step();  // the profile subscribes when it starts
    profile->SetADNumWatched(2);
    // Taken after the count was set to 2, so that save is left out. The three dispatches below
    // must add three saves and bring the count from 2 to 5.
    const int savesBefore = Saves();
    // Any reward name, and the no-data form: each dispatch counts once.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(std::string("revive")));
    EXPECT_EQ(profile->ADNumWatched(), 3);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(std::string("")));
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD);
    EXPECT_EQ(profile->ADNumWatched(), 5);
    EXPECT_EQ(Saves(), savesBefore + 3);
    EXPECT_EQ(SaveJson::Read(*Stored()).ADNumWatched, 5);

    // Gone with the profile: no stale listener is left on the bus.
    platform::GameObject::Destroy(profile->gameObject());
    // The step after Destroy lets the removal take effect. The check then looks for the event's
    // key itself, so an entry left behind with no handlers would also fail.
    w.engine().Step();
    EXPECT_EQ(EventDispatcher::Instance().listener.count(EventDefine::EVENT_AD_ADD), 0u);
}

TEST_F(PlayerDataTest, SurvivesSceneLoads) {
    w.engine().Step();
    w.engine().ClearScene();
    EXPECT_EQ(PlayerData::Instance(), profile);
    EXPECT_EQ(ReadJson::Instance(), readJson);
    // One dispatch must give exactly 1. A subscription lost with the scene would give 0, and a
    // second one made on the way would give 2.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(std::string("chest")));
    EXPECT_EQ(profile->ADNumWatched(), 1);
}

// A null item would be written as null, which the reader skips: the setters refuse such a list whole.
TEST_F(PlayerDataTest, ListSettersRefuseANullItemAndStoreNothing) {
    auto item = std::make_shared<EquipMent>();
    item->EquipId = "E1";
    // Both lists start with one good item, so a setter that cleared or partly filled a list before
    // refusing it would be noticed.
    profile->SetEquipment_Has({item});
    profile->Setequipment_Equiped({item});
    const std::optional<std::string> before = Stored();
    const int saves = Saves();
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* message;
    };
    const Case cases[] = {
        {"bag", [&] { profile->SetEquipment_Has({item, nullptr}); },
         "SetEquipment_Has: item 1 of the list is null; the list was not stored"},
        {"worn", [&] { profile->Setequipment_Equiped({nullptr}); },
         "Setequipment_Equiped: item 0 of the list is null; the list was not stored"},
    };
    // The null sits behind a good item in the first row and at the front in the second, so the
    // message must name the real index, 1 and then 0. Both lists are checked in each row, because
    // a refusal may not touch the other one either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.set();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        ASSERT_EQ(profile->Equipment_Has().size(), 1u);
        EXPECT_EQ(profile->Equipment_Has()[0], item);
        ASSERT_EQ(profile->equipment_Equiped().size(), 1u);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Saves(), saves);
    }
}

// The id clock's offset: the member, else the application setting, else the machine's zone.
TEST_F(PlayerDataTest, TheUtcOffsetSettingIsUsedWhenNoOffsetIsSet) {
    auto& app = platform::Application::Get();
    // nullopt says that neither the member nor the setting gives an offset. It is kept apart from
    // 0, which would be a real offset of no minutes.
    EXPECT_EQ(profile->EffectiveUtcOffsetMinutes(), std::nullopt);
    app.SetSetting(PlayerData::kUtcOffsetSetting, "480");
    EXPECT_EQ(profile->EffectiveUtcOffsetMinutes(), 480);
    app.SetSetting(PlayerData::kUtcOffsetSetting, "-300");
    EXPECT_EQ(profile->EffectiveUtcOffsetMinutes(), -300);
    // The member wins over the setting, which still holds -300 here. The reset further down hands
    // the choice back to the setting.
    profile->utcOffsetMinutes = 60;
    EXPECT_EQ(profile->EffectiveUtcOffsetMinutes(), 60);
    profile->utcOffsetMinutes.reset();
    // Unusable settings count as not set, with a warning, and never as a partly read number: "8h"
    // must not become 8, nor "1.5" become 1. 99999 minutes is over 69 days, far outside any time
    // zone.
    for (const char* bad : {"8h", "", "99999", "1.5"}) {
        SCOPED_TRACE(bad);
        app.SetSetting(PlayerData::kUtcOffsetSetting, bad);
        EXPECT_EQ(profile->EffectiveUtcOffsetMinutes(), std::nullopt);
        EXPECT_TRUE(w.Logged(LogType::Warning, PlayerData::kUtcOffsetSetting));
    }
    // The id follows the setting: two offsets an hour apart give file times an hour apart.
    w.engine().SetNowProvider([] { return platform::DateTime{2026, 7, 4, 18, 5, 9, 0}; });
    app.SetSetting(PlayerData::kUtcOffsetSetting, "480");
    const std::string east = profile->NewEquipId();
    app.SetSetting(PlayerData::kUtcOffsetSetting, "420");
    const std::string west = profile->NewEquipId();
    // The first 18 characters hold the file time, in units of 100 nanoseconds. The clock stands at
    // local 18:05:09, which is 10:05:09 UTC at 480 minutes and 11:05:09 UTC at 420. The second id
    // is thus one hour later: 3600 seconds times 10,000,000 units.
    EXPECT_EQ(std::stoll(west.substr(0, 18)) - std::stoll(east.substr(0, 18)), 36000000000LL);
}

TEST(PlayerDataStorage, TheDeviceSaveOutlivesTheRunAndIsReadBackAtTheNextLogin) {
    const auto folder = ReadJsonWorld::NewFolder();
    std::string written;
    {
        // The inner block ends this world before the next one starts, so the values checked later
        // can come from the folder alone. The text to compare with is copied out before that.
        ReadJsonWorld w(1, folder, false);
        w.CreateReadJson();
        PlayerData* p = PlayerData::Instance();
        p->SetCoinNum(500);
        p->SetPlayerName("回来");
        p->SetBoxItem_GK({std::nullopt, std::nullopt, std::nullopt});
        written = w.prefs().GetString(PlayerData::kSavedDataKey);
        EXPECT_TRUE(w.Logged(LogType::Log, PlayerData::kSavedLogLine));
    }
    ReadJsonWorld next(2, folder, true);
    ReadJson* rj = next.CreateReadJson();
    EXPECT_EQ(next.prefs().GetString(PlayerData::kSavedDataKey), written);
    // The stored text is already there, but the record takes its values from it in this call, so
    // it has to come before the getters are asked.
    ASSERT_TRUE(rj->LoadLocalSave());
    PlayerData* p = PlayerData::Instance();
    EXPECT_EQ(p->CoinNum(), 500);
    EXPECT_EQ(p->PlayerName(), "回来");
    EXPECT_EQ(p->BoxItem_GK().size(), 3u);
}

TEST(PlayerDataStorage, AStoreThatFailsIsNotReportedAsSavedAndTheNextSaveCatchesUp) {
    const auto folder = ReadJsonWorld::NewFolder();
    {
        ReadJsonWorld w(1, folder, false);
        // A plain file takes the name the data folder needs, so the folder cannot be made. The
        // temporary stream closes at the end of the statement, which lets the file be removed
        // later.
        std::ofstream(folder / "data") << "not a folder";  // nothing can be created in the data folder
        w.CreateReadJson();
        PlayerData* p = PlayerData::Instance();
        p->SetCoinNum(70);
        EXPECT_EQ(w.CountLogged(PlayerData::kSavedLogLine), 0);
        // The failed store does not throw out of the setter: the new value stays in the live
        // record and the failure shows up in the log.
        EXPECT_TRUE(w.Logged(LogType::Error, "could not be stored")) << w.Problems();

        std::filesystem::remove(folder / "data");
        // With the obstacle gone, a change to another member writes the full record. That is how
        // the 70 coins, refused by the first store, reach the device together with level 3.
        p->SetLV(3);
        EXPECT_EQ(w.CountLogged(PlayerData::kSavedLogLine), 1);
    }
    ReadJsonWorld next(2, folder, true);
    ReadJson* rj = next.CreateReadJson();
    ASSERT_TRUE(rj->LoadLocalSave());
    EXPECT_EQ(rj->savaData.CoinNum, 70);
    EXPECT_EQ(rj->savaData.LV, 3);
}

TEST(PlayerDataStorage, AnUnreadableStoredSaveSurvivesTheFirstProfileChange) {
    const auto folder = ReadJsonWorld::NewFolder();
    // Cut off in the middle of an item, so it is not complete JSON and cannot be read as a record.
    const std::string broken = "{\"CoinNum\":9000,\"Equipment_Has\":[{\"qualityInt\":";
    {
        ReadJsonWorld w(1, folder, false);
        w.prefs().SetString(PlayerData::kSavedDataKey, broken);
        w.CreateReadJson();
        // A change before (or without) the login's read stores a fresh record over "savedData".
        PlayerData::Instance()->SetMusicValue(0.5f);
        EXPECT_NE(w.prefs().GetString(PlayerData::kSavedDataKey), broken);
        // The unreadable text moves to the backup key unchanged before the fresh record takes its
        // place. Without this step a single volume change would wipe out the player's only copy.
        EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataBackupKey), broken);
        EXPECT_TRUE(w.Logged(LogType::Error, "savedData"));
    }
    ReadJsonWorld next(2, folder, true);
    ReadJson* rj = next.CreateReadJson();
    EXPECT_EQ(next.prefs().GetString(ReadJson::kSavedDataBackupKey), broken);
    // The second run loads the fresh record, not the backup, which stays beside it untouched.
    ASSERT_TRUE(rj->LoadLocalSave());
    EXPECT_EQ(PlayerData::Instance()->MusicValue(), 0.5f);
}

}  // namespace
}  // namespace corvane
