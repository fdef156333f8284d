// The stored save at login: none, a good one, and one that cannot be read (kept aside, never lost).
#include <gtest/gtest.h>

#include <string>

#include "data/ReadJsonTestKit.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

using platform::LogType;
using testkit::ReadJsonWorld;

TEST(ReadJsonSave, NoStoredSaveKeepsTheDefaultRecord) {
    for (bool storeEmpty : {false, true}) {
        SCOPED_TRACE(storeEmpty);
        ReadJsonWorld w;
        if (storeEmpty) w.prefs().SetString(ReadJson::kSavedDataKey, "");
        ReadJson* rj = w.CreateReadJson();
        EXPECT_FALSE(rj->LoadLocalSave());
        EXPECT_EQ(SaveJson::Write(rj->savaData), SaveJson::Write(SaveData::DefaultRecord()));
        EXPECT_FALSE(w.prefs().HasKey(ReadJson::kSavedDataBackupKey));
        EXPECT_EQ(w.CountLogged(LogType::Error), 0) << w.Problems();
    }
}

TEST(ReadJsonSave, AStoredSaveReplacesTheLiveRecord) {
    ReadJsonWorld w;
    SaveData stored = SaveData::DefaultRecord();
    stored.CoinNum = 77;
    stored.PlayerName = "测试\"名\\";
    stored.Box_GK.resize(3);
    const std::string text = SaveJson::Write(stored);
    w.prefs().SetString(ReadJson::kSavedDataKey, text);

    ReadJson* rj = w.CreateReadJson();
    EXPECT_EQ(rj->savaData.CoinNum, 0);  // nothing is read before the login asks
    ASSERT_TRUE(rj->LoadLocalSave());
    EXPECT_EQ(rj->savaData.CoinNum, 77);
    EXPECT_EQ(rj->savaData.PlayerName, "测试\"名\\");
    EXPECT_EQ(SaveJson::Write(rj->savaData), text);
    EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataKey), text);
    EXPECT_FALSE(w.prefs().HasKey(ReadJson::kSavedDataBackupKey));
}

TEST(ReadJsonSave, AnUnreadableStoredSaveIsKeptAsideAndTheDefaultRecordStays) {
    using namespace std::string_literals;
    const std::string texts[] = {
        "{\"CoinNum\":1e400}",
        "{\"CoinNum\":12,\"MusicValue\":-1e400}",
        "{\"CoinNum\":1e-400}",
        "{\"CoinNum\":12}\0{\"CoinNum\":99999}"s,
        "not json at all",
        "{\"CoinNum\":12,\"LV\":\"one\"}",
        "[1,2,3]",
        "{\"OpenId\":\"abc\",\"CoinNum\":1",  // cut off mid-write by an older version
        "{\"Equipment_Has\":[{\"qualityInt\":\"x\"}]}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        ReadJsonWorld w;
        w.prefs().SetString(ReadJson::kSavedDataKey, text);
        ReadJson* rj = w.CreateReadJson();
        // Set aside as soon as the data hub exists, before any profile change could store over it.
        EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataBackupKey), text);
        EXPECT_FALSE(rj->LoadLocalSave());
        EXPECT_EQ(SaveJson::Write(rj->savaData), SaveJson::Write(SaveData::DefaultRecord()));
        EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataBackupKey), text);
        EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataKey), text);  // untouched until the next save
        EXPECT_TRUE(w.Logged(LogType::Error, ReadJson::kSavedDataBackupKey)) << w.Problems();
        EXPECT_EQ(w.CountLogged(LogType::Error), 1) << w.Problems();  // once, although read twice
    }
}

// The whole start-up with a save the JSON library cannot hold: the text is set aside, the tables load,
// the ready event comes, and the next profile save cannot take the player's text away.
TEST(ReadJsonSave, AnOverflowingNumberInTheStoredSaveDoesNotStopTheStartUp) {
    for (const char* text : {"{\"CoinNum\":1e400}", "{\"CoinNum\":-1e400}"}) {
        SCOPED_TRACE(text);
        ReadJsonWorld w;
        w.prefs().SetString(ReadJson::kSavedDataKey, text);
        ReadJson* rj = w.CreateReadJson();
        ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
        EXPECT_EQ(rj->tablesLoaded(), 25);
        EXPECT_FALSE(rj->Attributes.empty());
        EXPECT_EQ(w.CountLogged(LogType::Exception), 0) << w.Problems();
        EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataBackupKey), text);
        PlayerData::Instance()->SetCoinNum(3);
        EXPECT_EQ(w.prefs().GetString(ReadJson::kSavedDataBackupKey), text);
    }
}

TEST(ReadJsonSave, ALaterDifferentUnreadableSaveDoesNotReplaceTheOneKeptEarlier) {
    const auto folder = ReadJsonWorld::NewFolder();
    {
        ReadJsonWorld first(1, folder, false);
        first.prefs().SetString(ReadJson::kSavedDataKey, "first broken text");
        EXPECT_FALSE(first.CreateReadJson()->LoadLocalSave());
    }
    {
        ReadJsonWorld second(2, folder, false);
        EXPECT_EQ(second.prefs().GetString(ReadJson::kSavedDataBackupKey), "first broken text");
        second.prefs().SetString(ReadJson::kSavedDataKey, "second broken text");
        EXPECT_FALSE(second.CreateReadJson()->LoadLocalSave());
        EXPECT_EQ(second.prefs().GetString(ReadJson::kSavedDataBackupKey), "first broken text");
        EXPECT_EQ(second.prefs().GetString(std::string(ReadJson::kSavedDataBackupKey) + ".1"), "second broken text");
        EXPECT_TRUE(second.Logged(LogType::Error, std::string(ReadJson::kSavedDataBackupKey) + ".1"));
    }
    {
        // The same broken text seen again is not copied a second time.
        ReadJsonWorld third(3, folder, true);
        EXPECT_FALSE(third.CreateReadJson()->LoadLocalSave());
        EXPECT_FALSE(third.prefs().HasKey(std::string(ReadJson::kSavedDataBackupKey) + ".2"));
    }
}

}  // namespace
}  // namespace corvane
