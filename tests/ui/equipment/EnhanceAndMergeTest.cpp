// Enhancing for coins (rates from the table, a seeded draw), the value lines and result sheet; merging
// three equal items into the next quality; and a merge with the store failing at each of its writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "profile/SaveJson.h"
#include "ui/RewardPanelTestKit.h"
#include "ui/equipment/EnhanceFinish.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/equipment/IntensifyText.h"
#include "ui/equipment/MergeFinish.h"
#include "ui/equipment/Mix_popup.h"

namespace corvane {
namespace {

using platform::GameObject;

class EnhanceAndMergeTest : public testkit::RewardPanelTest {
public:
    EquipFramePanel* Show() {
        root = Open("UIPanel/EquipPanel");
        Run(0.2f);
        return root->GetComponent<EquipFramePanel>();
    }
    IntensifyEquip* SheetFor(EquipFramePanel* page, const EquipMentPtr& item) {
        page->ShowIntensifyEquip(item);
        Run(0.4f);
        return page->_IntensifyEquip.Get();
    }
    std::vector<std::string> Lines(IntensifyEquip* sheet) {
        std::vector<std::string> out;
        for (platform::Transform* t : sheet->contentTransform->children()) {
            if (!t->gameObject()->activeSelf()) continue;
            auto* line = t->gameObject()->GetComponent<IntensifyText>();
            std::string s = line->initValue->text();
            if (line->myIamge->gameObject()->activeSelf()) s += " -> " + line->addValue->text();
            out.push_back(s);
        }
        return out;
    }
    void SetRate(int index, double success, double ad) {
        tables->WeaponIntensifies[size_t(index)].successRate = success;
        tables->WeaponIntensifies[size_t(index)].adRate = ad;
    }
    EquipMentPtr Make(int kindIndex, int quality, int lv = 1) {
        auto item = std::make_shared<EquipMent>(NewId(), tables->WeaponTables[size_t(kindIndex)], quality, lv);
        profile->PlayerAddEquip(item);
        return item;
    }
    std::string NewId() { return "id" + std::to_string(++ids); }
    int ids = 0;
    GameObject* root = nullptr;
};

TEST_F(EnhanceAndMergeTest, EnhancingCostsCoinsAndFollowsTheTableRates) {
    EquipMentPtr item = Make(0, 3, 10);
    for (int i = 0; i < 4; ++i) item->AddEnhance();
    EXPECT_EQ(IntensifyEquip::Cost(*item), 360);  // 3 x (4 x 5 + 10 x 10)
    EquipFramePanel* page = Show();
    IntensifyEquip* sheet = SheetFor(page, item);
    EXPECT_EQ(sheet->materialNumber->displayedText(), "360");
    EXPECT_EQ(sheet->materialNumber->runs().at(0).color, ReadJson::GetColor("#FF4F4F"));  // short of coins

    // Too few coins: refused, nothing spent, nothing stored.
    profile->SetCoinNum(359);
    int saves = Saves();
    ASSERT_TRUE(Tap(sheet->intensifyButton));
    EXPECT_TRUE(w.Logged(platform::LogType::Log, IntensifyEquip::kNoCoinsLog));
    EXPECT_EQ(profile->CoinNum(), 359);
    EXPECT_EQ(item->GetEnhance(), 4);
    EXPECT_EQ(Saves(), saves);

    // Certain success (rates sum to 1): coins and the new level stored as one change.
    profile->SetCoinNum(1000);
    SetRate(4, 0.7, 0.3);
    const double before = item->GetAtk();
    saves = Saves();
    ASSERT_TRUE(Tap(sheet->intensifyButton));
    EXPECT_EQ(item->GetEnhance(), 5);
    EXPECT_EQ(profile->CoinNum(), 640);
    EXPECT_EQ(Saves(), saves + 1);
    ExpectStoredIsLive();
    Run(0.4f);
    EnhanceFinish* result = sheet->_EnhanceFinish.Get();
    EXPECT_TRUE(result->gameObject()->activeSelf());
    EXPECT_EQ(result->titleLab->text(), "强化成功");
    const Attribute& main = *item->_attribute;
    EXPECT_NE(result->content->text().find(" 增加到 "), std::string::npos);
    EXPECT_EQ(result->content->text().rfind(TextOf(main.text), 0), 0u);
    EXPECT_GT(item->GetAtk(), before);
    ASSERT_TRUE(Tap(result->backButton));
    EXPECT_FALSE(result->gameObject()->activeSelf());

    // Certain failure apart from a draw of 0 (rates 0): one level down, the coins gone all the same.
    SetRate(5, 0, 0);
    const int coins = profile->CoinNum();
    const int cost = IntensifyEquip::Cost(*item);
    ASSERT_TRUE(Tap(sheet->intensifyButton));
    EXPECT_EQ(item->GetEnhance(), 4);
    EXPECT_EQ(profile->CoinNum(), coins - cost);
    Run(0.4f);
    EXPECT_EQ(result->titleLab->text(), "强化失败");
    const std::string kind = TextOf(item->_weaponTable->name);
    EXPECT_EQ(result->content->text(), kind + "+5降低到" + kind + "4");
}

TEST_F(EnhanceAndMergeTest, SeededAttemptsSucceedAtTheTableRate) {
    // Row 10 as shipped: the share of successes over many seeded attempts follows (success + ad) rate.
    const weaponIntensify row = tables->WeaponIntensifies[10];
    EquipMentPtr item = Make(0, 1);
    EquipFramePanel* page = Show();
    IntensifyEquip* sheet = SheetFor(page, item);
    int successes = 0;
    const int attempts = 200;
    for (int i = 0; i < attempts; ++i) {
        while (item->GetEnhance() < 10) item->AddEnhance();
        while (item->GetEnhance() > 10) item->DesEnhance();
        profile->SetCoinNum(100000);
        sheet->Intensify();
        successes += item->GetEnhance() == 11;
    }
    const double expected = (row.successRate + row.adRate) * attempts;
    EXPECT_NEAR(successes, expected, 0.1 * attempts) << "rate " << row.successRate + row.adRate;
}

TEST_F(EnhanceAndMergeTest, ValueLinesAndTheTopLevel) {
    EquipMentPtr item = Make(0, 1);
    EquipFramePanel* page = Show();
    IntensifyEquip* sheet = SheetFor(page, item);
    const Attribute& main = *item->_attribute;
    ASSERT_EQ(Lines(sheet).size(), 1u);
    EXPECT_EQ(Lines(sheet)[0].rfind(TextOf(main.text), 0), 0u);
    EXPECT_NE(Lines(sheet)[0].find(" -> "), std::string::npos);
    EXPECT_EQ(sheet->gradeText->displayedText(), "等级：1");
    EXPECT_EQ(sheet->successText->text(), "100%");

    // 19 -> 20 succeeds: the enhance button and the cost area go, one line without an arrow stays.
    for (int i = 0; i < 19; ++i) item->AddEnhance();
    sheet->SetData(item);
    EXPECT_EQ(sheet->successText->text(), "13%");  // 0.13 as shipped
    SetRate(19, 1, 0);
    profile->SetCoinNum(100000);
    sheet->SetData(item);
    sheet->Intensify();
    Run(0.4f);
    EXPECT_EQ(item->GetEnhance(), 20);
    EXPECT_FALSE(sheet->intensifyButton->gameObject()->activeSelf());
    EXPECT_FALSE(sheet->materialPanel->activeSelf());
    ASSERT_EQ(Lines(sheet).size(), 1u);
    EXPECT_EQ(Lines(sheet)[0].find(" -> "), std::string::npos);
    EXPECT_EQ(sheet->gradeText->text(), "等级：1<color=#56FF36>+20</color>");
    sheet->Intensify();
    EXPECT_TRUE(w.Logged(platform::LogType::Log, IntensifyEquip::kFullLog));
}

TEST_F(EnhanceAndMergeTest, TheSheetSaysSoWhenAnItemHasNoEntriesAndOnlyThen) {
    EquipMentPtr plain = Make(0, 1);
    EquipMentPtr rolled;
    for (int i = 0; i < 50 && (!rolled || rolled->Attr().empty()); ++i) rolled = profile->CreatEquip(tables->WeaponTables[0], 5);
    ASSERT_FALSE(rolled->Attr().empty()) << "a quality 5 item rolls entries";
    EquipFramePanel* page = Show();
    IntensifyEquip* sheet = SheetFor(page, plain);
    ASSERT_TRUE(sheet->noEntries);
    EXPECT_EQ(Lines(sheet).size(), 1u);
    EXPECT_TRUE(sheet->noEntries->activeInHierarchy()) << "the main line alone";
    sheet->SetData(rolled);
    EXPECT_EQ(Lines(sheet).size(), 1 + rolled->Attr().size());
    EXPECT_FALSE(sheet->noEntries->activeSelf()) << "entries listed";
    // At the top level the sheet shows the main stat alone by design; nothing is missing there.
    for (int i = 0; i < 20; ++i) plain->AddEnhance();
    sheet->SetData(plain);
    EXPECT_FALSE(sheet->noEntries->activeSelf());
}

TEST_F(EnhanceAndMergeTest, MergingThreeEqualItemsGivesOneOfTheNextQuality) {
    for (int i = 0; i < 6; ++i) Make(0, 2);   // six equal quality 2 items: two passes
    Make(6, 2);                                // another type: no group
    Make(12, 4), Make(12, 4), Make(12, 4);     // three quality 4: one quality 5
    for (int i = 0; i < 3; ++i) Make(18, 5);   // quality 5 never merges
    EquipFramePanel* page = Show();
    ASSERT_TRUE(Tap(page->PopupButton));
    Run(0.4f);
    Mix_popup* popup = page->_MixPopup.Get();
    const int saves = Saves();
    ASSERT_TRUE(Tap(popup->popupButton));
    MergeFinish* finish = page->_MergeFinish.Get();
    EXPECT_EQ(finish->consumed(), 9);
    EXPECT_EQ(Saves(), saves + 3);  // one stored change per pass
    EXPECT_EQ(finish->infoText->text(), "你合成9件装备，获得了以下装备");
    std::map<int, int> byQuality;
    for (const EquipMentPtr& e : profile->Equipment_Has()) ++byQuality[e->qualityInt];
    EXPECT_EQ(byQuality, (std::map<int, int>{{2, 1}, {3, 2}, {5, 4}}));
    int lines = 0;
    for (platform::Transform* t : finish->Content->children()) lines += t->gameObject()->activeSelf();
    EXPECT_EQ(lines, 3);
    Run(0.4f);
    ASSERT_TRUE(Tap(finish->BackButton));
    Run(0.4f);
    EXPECT_FALSE(finish->gameObject()->activeSelf());
    EXPECT_EQ(page->infinityGridLayoutGroup->amount, 7);
}

TEST_F(EnhanceAndMergeTest, UnequalOrEnhancedItemsAreRefusedAndThePopupStays) {
    Make(0, 2), Make(0, 2), Make(0, 1);  // one of another quality
    EquipMentPtr enhanced = Make(6, 3);
    Make(6, 3), Make(6, 3);
    enhanced->AddEnhance();
    EquipFramePanel* page = Show();
    page->ShowMixPopup();
    Run(0.4f);
    const size_t before = profile->Equipment_Has().size();
    ASSERT_TRUE(Tap(page->_MixPopup->popupButton));
    EXPECT_TRUE(w.Logged(platform::LogType::Log, Mix_popup::kNothingLog));
    EXPECT_EQ(profile->Equipment_Has().size(), before);
    EXPECT_FALSE(page->_MergeFinish->gameObject()->activeSelf());
    EXPECT_TRUE(page->_MixPopup->gameObject()->activeSelf());
    ASSERT_TRUE(Tap(page->_MixPopup->back1Button));
    Run(0.4f);
    EXPECT_FALSE(page->_MixPopup->gameObject()->activeSelf());
}

TEST_F(EnhanceAndMergeTest, TheMergeGroupSearchMatchesAPlainWalkOverGetPopup) {
    // The plain rule: the first candidate in bag order whose GetPopup holds more than two items.
    auto plain = [&]() -> std::vector<EquipMentPtr> {
        for (const EquipMentPtr& e : profile->Equipment_Has())
            if (e->GetEnhance() == 0 && e->qualityInt != 5)
                if (auto g = e->GetPopup(); g.size() > 2) return g;
        return {};
    };
    auto& random = w.engine().random();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        profile->SetEquipment_Has({});
        const int n = random.Range(0, 40);
        for (int i = 0; i < n; ++i) {
            EquipMentPtr e = Make(random.Range(0, 24), random.Range(1, 6), random.Range(1, 3));
            if (random.Range(0, 5) == 0) e->AddEnhance();
        }
        EXPECT_EQ(MergeFinish::FirstGroup(), plain());
    }
}

// --- a merge when the program stops at any write --------------------------------------------------

// The items of a stored save text by id, bag and worn list together.
std::multiset<std::string> IdsIn(const std::string& text) {
    const SaveData d = SaveJson::Read(text);
    std::multiset<std::string> ids;
    for (const auto& e : d.Equipment_Has) ids.insert(TextOf(e->EquipId));
    for (const auto& e : d.equipment_Equiped) ids.insert(TextOf(e->EquipId));
    return ids;
}

// What the device holds now, read from the prefs file as the next start of the program would.
std::string OnDisk(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::map<std::string, std::string> entries;
    EXPECT_EQ(platform::Prefs::Decode(bytes.str(), entries), "");
    return entries[PlayerData::kSavedDataKey];
}

TEST_F(EnhanceAndMergeTest, AMergeStoppedAtAnyWriteNeitherLosesNorDoublesItems) {
    // Nine equal items (three passes into quality 2, then one more into quality 3) and two others that
    // must come through untouched.
    for (int i = 0; i < 9; ++i) Make(0, 1);
    EquipMentPtr other = Make(6, 3), worn = Make(12, 2);
    worn->AppareEquip();
    MergeFinish& merge = *Show()->_MergeFinish;
    const std::string file = platform::Prefs::Get().filePath();
    const std::string start = OnDisk(file);
    const std::multiset<std::string> startIds = IdsIn(start);
    ASSERT_EQ(startIds.size(), 11u);

    // For each write of the merge: that write fails (a directory stands where its temporary file
    // goes) and the program is killed right after, so the device keeps what the earlier writes left.
    for (int failAt = 1; failAt <= 4; ++failAt) {
        SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
        platform::Prefs::Get().SetString(PlayerData::kSavedDataKey, start);
        tables->savaData = SaveJson::Read(start);
        int writes = 0;
        std::vector<std::string> seen;  // the device text after each write that went through
        const int hook = w.engine().log().AddHandler([&](const std::string& m, const std::string&, platform::LogType) {
            if (m != PlayerData::kSavedLogLine && m.find("could not be stored") == std::string::npos) return;
            seen.push_back(OnDisk(file));
            if (++writes == failAt - 1) std::filesystem::create_directory(file + ".tmp");
        });
        if (failAt == 1) std::filesystem::create_directory(file + ".tmp");
        int passes = 0;
        while (merge.MergeOnce()) ++passes;
        w.engine().log().RemoveHandler(hook);
        std::filesystem::remove(file + ".tmp");
        EXPECT_EQ(passes, 4);

        // Every text the device held during the merge, the one left after the failure included.
        seen.push_back(OnDisk(file));
        for (const std::string& text : seen) {
            const std::multiset<std::string> ids = IdsIn(text);
            const size_t passes = (startIds.size() - ids.size()) / 2;
            EXPECT_EQ(ids.size(), startIds.size() - 2 * passes) << "a pass half stored";
            EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "an item twice";
            EXPECT_EQ(ids.count(TextOf(other->EquipId)), 1u);
            EXPECT_EQ(ids.count(TextOf(worn->EquipId)), 1u);
            // Three of a quality make one of the next: the merged items' worth in quality-1 pieces stays 9.
            const SaveData d = SaveJson::Read(text);
            int worth = 0;
            for (const auto& e : d.Equipment_Has)
                if (TextOf(e->EquipId) != TextOf(other->EquipId)) worth += e->qualityInt == 1 ? 1 : e->qualityInt == 2 ? 3 : 9;
            EXPECT_EQ(worth, 9);
        }
        // The failed write is not lost: the next store takes the whole merged profile.
        profile->SavaDataByWxStorage();
        EXPECT_EQ(IdsIn(OnDisk(file)).size(), 3u);
    }
}

}  // namespace
}  // namespace corvane
