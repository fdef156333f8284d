// The equipment item: rows taken at creation in order, the seeded quality and entry draws (the last gathered
// entry row is never drawn), main stat, score, enhancement, merge candidates, and items read from a save
// keeping their own rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "profile/EquipMentTestKit.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

using testkit::ProfileTest;

class EquipMentTest : public ProfileTest {
public:
    const weaponTable& Kind(int equipId) const {
        for (const weaponTable& k : tables->WeaponTables)
            if (k.equipId == equipId) return k;
        throw std::out_of_range("no kind " + std::to_string(equipId));
    }
    // Replaces the entry table with rows of the given ids, all of one quality, raising "hp" by 5 each.
    void UseEntries(int quality, std::vector<int> ids) {
        tables->WeaponEntries.clear();
        for (int id : ids) tables->WeaponEntries.push_back(weaponEntry{id, quality, 1, 5.0, "生命+50", 1});
    }
    std::string What(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nothing thrown)";
    }
};

TEST_F(EquipMentTest, CreationTakesTheRowsOfKindQualityAndLevel) {
    profile->SetLV(7);
    const weaponTable& sword = Kind(101);  // atk, flat, base 3
    EquipMent given("id-1", sword, 2);
    EXPECT_EQ(given.EquipId, "id-1");
    EXPECT_EQ(given.GetEquipId(), "id-1");
    EXPECT_EQ(given._weaponTable, sword);
    ASSERT_TRUE(given._attribute.has_value());
    EXPECT_EQ(given._attribute->attrName, "atk");
    EXPECT_EQ(given.GetAttribute(), given._attribute);
    ASSERT_TRUE(given._icon.has_value());
    EXPECT_EQ(given._icon->id, sword.show);
    EXPECT_EQ(given.qualityInt, 2);
    ASSERT_TRUE(given._weaponQuality.has_value());
    EXPECT_EQ(given._weaponQuality->id, 2);
    EXPECT_EQ(given.GetWeaponQuality(), given._weaponQuality);
    EXPECT_FALSE(given.isEquip);
    ASSERT_TRUE(given._weaponLv.has_value());
    EXPECT_EQ(given._weaponLv->lv, 7);  // the profile's level at this moment
    EXPECT_EQ(given.GetWeaponLv(), given._weaponLv);
    EXPECT_EQ(given.GetEnhance(), 0);
    EXPECT_TRUE(given.Attr().empty());  // quality 2: no entries
    // 1.3 x (level 7 + base 3) x (0 + 1) x coe 1, and x scoreValue 10 for the score.
    EXPECT_DOUBLE_EQ(given.GetAtk(), 13.0);
    EXPECT_DOUBLE_EQ(given.GetScore(), 130.0);
    EXPECT_DOUBLE_EQ(given.Socer, 130.0);

    EquipMent leveled("id-2", sword, 1, 12);
    ASSERT_TRUE(leveled._weaponLv.has_value());
    EXPECT_EQ(leveled._weaponLv->lv, 12);
    EXPECT_DOUBLE_EQ(leveled.GetAtk(), 1.0 * (12 + 3));
}

struct AtkCase {
    const char* name;
    OptString per;     // of the main attribute
    int enhance;       // AddEnhance calls
    double atk;        // expected GetAtk
    double addAtk;     // expected GetAddAtk
};

TEST_F(EquipMentTest, MainStatTakesTheFlatOrPercentageLevelBonusAndTheEnhanceRow) {
    // weaponLv 3: coe 3, coeIsPer 1.5; quality 4: coe 2.2; kind base 3; weaponIntensify rows 0.0, 0.06, 0.12, 0.18.
    const std::vector<AtkCase> cases = {
        {"flat", "", 0, 2.2 * 6.0, 2.2 * 6.0 * 1.06},
        {"flat enhanced twice", "", 2, 2.2 * 6.0 * 1.12, 2.2 * 6.0 * 1.18},
        {"percentage", "%", 0, 2.2 * 4.5, 2.2 * 4.5 * 1.06},
        {"absent per counts as percentage", std::nullopt, 1, 2.2 * 4.5 * 1.06, 2.2 * 4.5 * 1.12},
    };
    for (const AtkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetAttribute("atk", 10.0, 1, c.per);
        EquipMent e("id", Kind(101), 4, 3);
        for (int i = 0; i < c.enhance; ++i) e.AddEnhance();
        EXPECT_NEAR(e.GetAtk(), c.atk, 1e-12);
        EXPECT_NEAR(e.GetAddAtk(), c.addAtk, 1e-12);
    }
}

TEST_F(EquipMentTest, LevelBonusAndBaseAreAddedInSinglePrecision) {
    weaponTable kind = Kind(101);
    kind.attrValue1 = 0.1f;
    tables->WeaponLvs.push_back(weaponLv{77, 0, 0.2f});
    SetAttribute("atk", 10.0, 1, "%");
    EquipMent e("id", kind, 1, 77);
    const float single = 0.2f + 0.1f;
    EXPECT_EQ(e.GetAtk(), static_cast<double>(single));  // 0.30000001192..., not 0.1f + 0.2f in double
    EXPECT_NE(e.GetAtk(), static_cast<double>(0.2f) + static_cast<double>(0.1f));
}

TEST_F(EquipMentTest, EnhanceHasNoTopAndNeverGoesBelowZero) {
    EquipMent e("id", Kind(101), 1, 1);
    e.DesEnhance();
    EXPECT_EQ(e.GetEnhance(), 0);
    e.AddEnhance();
    e.AddEnhance();
    e.DesEnhance();
    EXPECT_EQ(e.GetEnhance(), 1);
    // The shipped table ends at row 20: the main stat is there, one level higher is not.
    while (e.GetEnhance() < 20) e.AddEnhance();
    EXPECT_NO_THROW(e.GetAtk());
    EXPECT_NE(What([&] { e.GetAddAtk(); }).find("\"weaponIntensify\" has no row at index 21"), std::string::npos);
    e.AddEnhance();
    EXPECT_EQ(e.GetEnhance(), 21);
    EXPECT_NE(What([&] { e.GetAtk(); }).find("index 21"), std::string::npos);
}

TEST_F(EquipMentTest, MissingRowsLeaveFieldsUnsetAndTheMainStatFailsNamingThem) {
    weaponTable orphan = Kind(101);
    orphan.attrId1 = 999;
    orphan.show = 999;
    EquipMent noAttribute("orphan", orphan, 1, 1);
    EXPECT_FALSE(noAttribute._attribute.has_value());
    EXPECT_FALSE(noAttribute._icon.has_value());
    EXPECT_NE(What([&] { noAttribute.GetAtk(); }).find("no Attribute row with id 999"), std::string::npos);
    EXPECT_NE(What([&] { noAttribute.GetScore(); }).find("no Attribute row"), std::string::npos);

    EquipMent noLevel("high", Kind(101), 1, 999);
    EXPECT_FALSE(noLevel._weaponLv.has_value());
    EXPECT_NE(What([&] { noLevel.GetAtk(); }).find("weaponLv"), std::string::npos);
}

struct EntryCase {
    const char* name;
    std::vector<int> rows;         // entry rows of quality 5, in table order
    std::set<int> drawable;        // what may come out
    std::set<int> mustAppear;      // what 300 items must show at least once
};

TEST_F(EquipMentTest, EntryDrawsNeverTakeTheLastGatheredRow) {
    const std::vector<EntryCase> cases = {
        {"rows A, B, C", {901, 902, 903}, {901, 902}, {901, 902}},
        {"rows A, B", {901, 902}, {901}, {901}},
        {"row A", {901}, {901}, {901}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseEntries(5, c.rows);
        std::set<int> seen;
        bool sameTwice = false;
        for (int i = 0; i < 300; ++i) {
            EquipMent e("id", Kind(101), 5, 1);
            ASSERT_EQ(e.Attr().size(), 2u);
            for (int id : e.Attr()) {
                EXPECT_TRUE(c.drawable.count(id)) << id;
                seen.insert(id);
            }
            sameTwice |= e.Attr()[0] == e.Attr()[1];
        }
        for (int id : c.mustAppear) EXPECT_TRUE(seen.count(id)) << id;
        EXPECT_TRUE(sameTwice);  // the two draws are independent
    }
}

TEST_F(EquipMentTest, QualityDecidesTheNumberOfEntries) {
    // Shipped rows: quality 3 has 31..35, quality 4 has 41..46; the last of each is never drawn.
    const std::map<int, std::pair<size_t, std::set<int>>> expected = {
        {1, {0, {}}}, {2, {0, {}}}, {3, {1, {31, 32, 33, 34}}}, {4, {1, {41, 42, 43, 44, 45}}}};
    for (const auto& [quality, want] : expected) {
        SCOPED_TRACE(quality);
        for (int i = 0; i < 100; ++i) {
            EquipMent e("id", Kind(201), quality, 1);
            ASSERT_EQ(e.Attr().size(), want.first);
            for (int id : e.Attr()) EXPECT_TRUE(want.second.count(id)) << id;
        }
    }
}

TEST_F(EquipMentTest, WithoutAnEntryRowOfItsQualityTheItemIsNotMade) {
    std::erase_if(tables->WeaponEntries, [](const weaponEntry& e) { return e.quality == 4; });
    EXPECT_NE(What([&] { EquipMent("id", Kind(101), 4, 1); }).find("\"weaponEntry\" has no row of quality 4"),
              std::string::npos);
    const int saves = Saves();
    EXPECT_THROW(profile->CreatEquip(Kind(101), 4), std::runtime_error);
    EXPECT_TRUE(profile->Equipment_Has().empty());
    EXPECT_EQ(Saves(), saves);
}

TEST_F(EquipMentTest, RandomQualityIsUniformOneToFiveLoggedAndReproducedBySeed) {
    const auto draw = [&](uint32_t seed) {
        w.engine().random().InitState(seed);
        std::vector<std::pair<int, std::vector<int>>> out;
        for (int i = 0; i < 400; ++i) {
            EquipMent e("id", Kind(101));
            out.emplace_back(e.qualityInt, e.Attr());
        }
        return out;
    };
    const size_t logBefore = w.logs.size();
    const auto first = draw(99);
    std::map<int, int> counts;
    for (const auto& [q, entries] : first) ++counts[q];
    EXPECT_EQ(counts.size(), 5u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 5);
    for (const auto& [q, n] : counts) EXPECT_GT(n, 40) << q;  // 80 expected each
    // The drawn number is logged, in order.
    std::vector<std::string> logged;
    for (size_t i = logBefore; i < w.logs.size(); ++i) logged.push_back(w.logs[i].second);
    ASSERT_EQ(logged.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(logged[i], std::to_string(first[i].first));

    EXPECT_EQ(draw(99), first);
    EXPECT_NE(draw(100), first);
}

TEST_F(EquipMentTest, ScoreIsMainStatTimesScoreValuePlusEntryValuesTimesCoe) {
    UseEntries(5, {901, 902});  // "hp" + 5, coe 10: 50 each
    EquipMent five("id", Kind(101), 5, 1);
    ASSERT_EQ(five.Attr(), (std::vector<int>{901, 901}));
    // 3.0 x (1 + 3) x 1 x 1 x scoreValue 10 = 120, plus 2 x 50.
    EXPECT_DOUBLE_EQ(five.GetScore(), 220.0);
    EXPECT_DOUBLE_EQ(five.Socer, 220.0);
    five.AddEnhance();  // x 1.06 on the main stat only
    EXPECT_DOUBLE_EQ(five.GetScore(), 120.0 * 1.06 + 100.0);

    // An entry id the tables no longer have (an old save) scores nothing instead of failing.
    tables->WeaponEntries.clear();
    EXPECT_DOUBLE_EQ(five.GetScore(), 120.0 * 1.06);
}

TEST_F(EquipMentTest, MergeCandidatesShareLevelQualityAndTypeAndAreUnenhanced) {
    const Attribute atk = Attr("atk");
    auto a = Item(atk, 1.3, 3, 1, 1, 2, "A", 1, 1);
    auto b = Item(atk, 1.3, 3, 1, 1, 2, "B", 1, 1);
    auto otherLevel = Item(atk, 1.3, 3, 1, 1, 2, "C", 1, 2);
    auto otherQuality = Item(atk, 1.7, 3, 1, 1, 3, "D", 1, 1);
    auto otherType = Item(atk, 1.3, 3, 1, 1, 2, "E", 2, 1);
    auto c = Item(atk, 1.3, 3, 1, 1, 2, "F", 1, 1);
    profile->SetEquipment_Has({a, otherLevel, b, otherQuality, otherType, c});

    EXPECT_EQ(a->GetPopup(), (std::vector<EquipMentPtr>{a, b, c}));
    EXPECT_EQ(b->GetPopup(), (std::vector<EquipMentPtr>{a, b, c}));
    b->AddEnhance();
    EXPECT_EQ(a->GetPopup(), (std::vector<EquipMentPtr>{a, c}));
    // An enhanced item still finds the others, but not itself.
    EXPECT_EQ(b->GetPopup(), (std::vector<EquipMentPtr>{a, c}));

    for (const auto& e : profile->Equipment_Has()) e->AddEnhance();
    EXPECT_FALSE(w.Logged(platform::LogType::Log, "没有可以合成的装备"));
    EXPECT_TRUE(a->GetPopup().empty());
    EXPECT_EQ(w.CountLogged("没有可以合成的装备"), 1);
}

TEST_F(EquipMentTest, AnItemReadFromASaveKeepsTheRowsItWasSavedWith) {
    UseEntries(3, {301, 302});
    EquipMentPtr made = profile->CreatEquip(Kind(104), 3);
    made->AddEnhance();
    made->AddEnhance();
    profile->SavaDataByWxStorage();  // as the enhance screen does after an attempt
    const double atk = made->GetAtk();
    const SaveData back = SaveJson::Read(*Stored());
    ASSERT_EQ(back.Equipment_Has.size(), 1u);
    const EquipMentPtr& loaded = back.Equipment_Has[0];
    EXPECT_EQ(loaded->GetEnhance(), 2);
    EXPECT_EQ(loaded->Attr(), made->Attr());
    EXPECT_EQ(loaded->EquipId, made->EquipId);
    EXPECT_EQ(loaded->_weaponQuality, made->_weaponQuality);

    // The tables change; the loaded item does not.
    for (weaponQuality& q : tables->WeaponQualities) q.coe *= 10;
    for (weaponLv& l : tables->WeaponLvs) l.coe += 100;
    SetAttribute("atk", 10.0, 5, "");
    EXPECT_DOUBLE_EQ(loaded->GetAtk(), atk);
    EXPECT_NE(EquipMent("fresh", Kind(104), 3, 1).GetAtk(), atk);
}

TEST_F(EquipMentTest, WearingNeedsAnItemHeldByTheLists) {
    EquipMent loose("loose", Kind(101), 1, 1);
    const int saves = Saves();
    EXPECT_THROW(loose.AppareEquip(), std::logic_error);
    EXPECT_THROW(loose.UnfixEquip(), std::logic_error);
    EXPECT_FALSE(loose.isEquip);
    EXPECT_EQ(Saves(), saves);
}

}  // namespace
}  // namespace corvane
