// The profile's inventory: inventory order, wearing and taking off (two saves each), the four ways to make
// an item and its file-time-plus-random id, chest quality rolls, chest openings (and their failures), and
// the level-chest slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/TableError.h"
#include "profile/EquipMentTestKit.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

using platform::DateTime;
using testkit::ProfileTest;

// 2026-07-04 10:05:09 UTC as a file time.
constexpr int64_t kNowUtcFileTime = 134276331090000000LL;

// The fixture starts from the loaded world of ProfileTest and adds a record of what the device
// held at each save. A test puts items in the profile's lists or reshapes table rows, calls the
// operation, then compares the live lists, the number of saves and the stored text read back.
// Expected random results come from a copy of the engine's generator taken just before the call,
// so an added or reordered draw breaks those tests.
class InventoryTest : public ProfileTest {
public:
    void SetUp() override {
        ProfileTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this check is what
        // stops the rest of the setup here.
        if (HasFatalFailure()) return;
        // What the device held at each save, in order.
        w.engine().log().AddHandler([this](const std::string& m, const std::string&, platform::LogType) {
            // The text is read while the save line is being logged, which captures the state
            // between two saves of one operation. Reading it after the operation would show only
            // the last one.
            if (m == PlayerData::kSavedLogLine) savedTexts.push_back(Stored().value_or(""));
        });
    }
    // The id is built from name and quality, so two items made with the same arguments share an
    // EquipId. Tests that must tell such items apart compare pointers or overwrite the id.
    EquipMentPtr Named(const std::string& name, int quality) { return Item(Attr("atk"), 1.0, 3, 1, 1, quality, name); }
    // Parses a stored text back into a record and lists the worn items or the bag as
    // "name/quality", so saved and live lists can be compared in the same form.
    static std::vector<std::string> SavedNames(const std::string& text, bool worn) {
        const SaveData d = SaveJson::Read(text);
        return Names(worn ? d.equipment_Equiped : d.Equipment_Has);
    }
    // Turns an exception into its message so a test can search it for fragments. When nothing is
    // thrown the fallback text contains none of those fragments, and the search fails as it
    // should.
    std::string What(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nothing thrown)";
    }
    // One entry per save, oldest first. Tests clear it just before the step they examine, so that
    // saves made while arranging the lists are not counted.
    std::vector<std::string> savedTexts;
};

TEST_F(InventoryTest, WearingAndTakingOffKeepBothListsSortedAndSaveTwiceEach) {
    auto x = Named("beta", 3);
    // The bag is handed over out of order on purpose. Quality 5 must come first, then the three
    // items of quality 3 as gamma, beta, alpha, and quality 1 last.
    profile->SetEquipment_Has({Named("alpha", 3), Named("青铜短剑", 1), x, Named("龙鳞战甲", 5), Named("gamma", 3)});
    profile->Setequipment_Equiped({Named("寒铁战斧", 2)});
    savedTexts.clear();

    x->AppareEquip();
    EXPECT_TRUE(x->isEquip);
    // Quality down, then name down in byte order of the UTF-8 text (Chinese after Latin).
    const std::vector<std::string> bagWithout = {"龙鳞战甲/5", "gamma/3", "alpha/3", "青铜短剑/1"};
    const std::vector<std::string> wornWith = {"beta/3", "寒铁战斧/2"};
    EXPECT_EQ(Names(profile->Equipment_Has()), bagWithout);
    EXPECT_EQ(Names(profile->equipment_Equiped()), wornWith);
    ASSERT_EQ(savedTexts.size(), 2u);
    EXPECT_EQ(SavedNames(savedTexts[0], false), bagWithout);  // the bag first ...
    // In the first save x has left the bag but has not yet reached the worn list, so that text
    // holds it in neither.
    EXPECT_EQ(SavedNames(savedTexts[0], true), (std::vector<std::string>{"寒铁战斧/2"}));
    EXPECT_EQ(SavedNames(savedTexts[1], true), wornWith);  // ... then the worn list
    ExpectStoredIsLive();

    savedTexts.clear();
    x->UnfixEquip();
    EXPECT_FALSE(x->isEquip);
    EXPECT_EQ(Names(profile->Equipment_Has()),
              (std::vector<std::string>{"龙鳞战甲/5", "gamma/3", "beta/3", "alpha/3", "青铜短剑/1"}));
    EXPECT_EQ(Names(profile->equipment_Equiped()), (std::vector<std::string>{"寒铁战斧/2"}));
    ASSERT_EQ(savedTexts.size(), 2u);
    EXPECT_EQ(SavedNames(savedTexts[0], false), Names(profile->Equipment_Has()));
    // Taking off also writes the bag first, so here the first save shows beta in both lists; the
    // second save removes it from the worn one.
    EXPECT_EQ(SavedNames(savedTexts[0], true), wornWith);
    ExpectStoredIsLive();
}

// Chinese names order by code point (the UTF-8 bytes compared unsigned), above every Latin name.
TEST_F(InventoryTest, NamesSortDescendingByCodePoint) {
    // 龙 U+9F99 > 青 U+9752 > 寒 U+5BD2 > 'z' > 'Z'; 龙鳞 before 龙 (a longer text after its prefix).
    std::vector<EquipMentPtr> items = {Named("alpha", 2), Named("寒铁战斧", 2), Named("龙", 2),   Named("Zeta", 2),
                                       Named("青铜短剑", 2), Named("龙鳞战甲", 2), Named("zeta", 2)};
    // Case is not folded: 'z' (0x7A) is above 'a' (0x61), which is above 'Z' (0x5A), so alpha
    // lands between zeta and Zeta.
    PlayerData::SortInventory(items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"龙鳞战甲/2", "龙/2", "青铜短剑/2", "寒铁战斧/2", "zeta/2", "alpha/2",
                                                      "Zeta/2"}));
}

TEST_F(InventoryTest, InventoryOrderIsStableForItemsEqualInQualityAndName) {
    // The three items are equal in both sort keys. The comparisons below are between shared
    // pointers, so they check which object stands where, not merely that an equal one does.
    auto first = Named("alpha", 2), second = Named("alpha", 2), third = Named("alpha", 2);
    first->EquipId = "1";
    second->EquipId = "2";
    third->EquipId = "3";
    std::vector<EquipMentPtr> items = {first, Named("zeta", 1), second, Named("alpha", 4), third};
    PlayerData::SortInventory(items);
    ASSERT_EQ(items.size(), 5u);
    // alpha/4 takes index 0 and zeta/1 the end, leaving indexes 1 to 3 for the equal items in the
    // order they were given.
    EXPECT_EQ(items[1], first);
    EXPECT_EQ(items[2], second);
    EXPECT_EQ(items[3], third);
    // A kind without a name sorts below every name of its quality.
    auto nameless = Named("x", 2);
    // The nameless item is then put at the very front, so only the sort can move it to index 4,
    // after the three alphas of quality 2 and before zeta of quality 1.
    nameless->_weaponTable->name = std::nullopt;
    items.insert(items.begin(), nameless);
    PlayerData::SortInventory(items);
    EXPECT_EQ(items[4], nameless);
}

TEST_F(InventoryTest, AnItemIsNeverInAListTwice) {
    auto x = Named("alpha", 3);
    profile->PlayerAddEquip(x);
    profile->PlayerAddEquip(x);
    EXPECT_EQ(profile->Equipment_Has().size(), 1u);
    x->AppareEquip();
    x->AppareEquip();  // already worn, no longer in the bag
    EXPECT_TRUE(profile->Equipment_Has().empty());
    EXPECT_EQ(profile->equipment_Equiped(), std::vector<EquipMentPtr>{x});
    x->UnfixEquip();
    // The second call finds x already in the bag and no longer worn, and must change neither list.
    x->UnfixEquip();
    EXPECT_EQ(profile->Equipment_Has(), std::vector<EquipMentPtr>{x});
    EXPECT_TRUE(profile->equipment_Equiped().empty());
    // The save reads back one item, not two.
    EXPECT_EQ(SaveJson::Read(*Stored()).Equipment_Has.size(), 1u);
}

// The screens hand over items straight out of the profile's lists; replacing a list must not pull the item
// out from under the operation.
TEST_F(InventoryTest, ItemsPassedStraightFromTheListsAreMovedWhole) {
    profile->SetEquipment_Has({Named("alpha", 3), Named("beta", 2), Named("gamma", 1)});
    // Keeps its own shared pointer to the item, because index 1 of the bag names a different item
    // once beta has moved.
    const EquipMentPtr beta = profile->Equipment_Has()[1];
    profile->AppareEquip(profile->Equipment_Has()[1]);
    EXPECT_EQ(Names(profile->Equipment_Has()), (std::vector<std::string>{"alpha/3", "gamma/1"}));
    EXPECT_EQ(profile->equipment_Equiped(), std::vector<EquipMentPtr>{beta});

    profile->UnfixEquip(profile->equipment_Equiped()[0]);
    EXPECT_EQ(Names(profile->Equipment_Has()), (std::vector<std::string>{"alpha/3", "beta/2", "gamma/1"}));
    EXPECT_TRUE(profile->equipment_Equiped().empty());
    // An item handed over from the bag to take off: the bag is rewritten first, the item still arrives.
    profile->Setequipment_Equiped({Named("delta", 4)});
    // alpha is in the bag and not worn, so the worn list keeps delta. The bag still counts three
    // items, which shows alpha was put back once and not doubled.
    profile->UnfixEquip(profile->Equipment_Has()[0]);
    EXPECT_EQ(Names(profile->equipment_Equiped()), (std::vector<std::string>{"delta/4"}));
    EXPECT_EQ(profile->Equipment_Has().size(), 3u);
    ExpectStoredIsLive();
}

// One conversion: a local time, its offset in minutes east of UTC, and the expected count of
// 100-nanosecond ticks since 1601.
struct FileTimeCase {
    const char* name;
    DateTime local;
    std::optional<int> offsetMinutes;
    int64_t expected;
};

TEST_F(InventoryTest, FileTimeIsLocalTimeLessTheOffsetInTicksSince1601) {
    // The offset is subtracted: 18:05:09 less 480 minutes is 10:05:09 UTC, while 07:00 less -300
    // minutes is 12:00 UTC. A millisecond is 10,000 ticks, so 123 of them add 1,230,000.
    const std::vector<FileTimeCase> cases = {
        {"file time zero", {1601, 1, 1, 0, 0, 0, 0}, 0, 0},
        {"unix epoch", {1970, 1, 1, 0, 0, 0, 0}, 0, 116444736000000000LL},
        {"eight hours east", {2026, 7, 4, 18, 5, 9, 0}, 480, kNowUtcFileTime},
        {"milliseconds kept", {2026, 7, 4, 10, 5, 9, 123}, 0, kNowUtcFileTime + 1230000},
        {"five hours west", {2026, 1, 15, 7, 0, 0, 0}, -300, 134129520000000000LL},
    };
    for (const FileTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerData::ToFileTimeUtc(c.local, c.offsetMinutes), c.expected);
    }
}

// Without a configured offset the C library's zone rules decide, daylight saving included.
TEST_F(InventoryTest, WithoutAnOffsetTheMachineZoneDecides) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the text that getenv returned. Afterwards
    // the old pointer serves only to tell whether TZ was set at all.
    const std::string saved = old ? old : "";
    struct Zone {
        const char* tz;
        DateTime local;
        int64_t expected;
    };
    // POSIX zone strings count hours west as positive, so CST-8 lies eight hours east of UTC. The
    // M3.2.0 and M11.1.0 rules run daylight saving from the second Sunday of March to the first
    // Sunday of November.
    const std::vector<Zone> zones = {
        {"CST-8", {2026, 7, 4, 18, 5, 9, 0}, kNowUtcFileTime},
        {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 4, 6, 5, 9, 0}, kNowUtcFileTime},       // summer: UTC-4
        {"EST5EDT,M3.2.0,M11.1.0", {2026, 1, 15, 7, 0, 0, 0}, 134129520000000000LL},  // winter: UTC-5
        {"UTC0", {1970, 1, 1, 0, 0, 0, 0}, 116444736000000000LL},
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.tz);
        setenv("TZ", z.tz, 1);
        // Makes the C library take up the changed variable before the conversion uses its zone.
        tzset();
        EXPECT_EQ(PlayerData::ToFileTimeUtc(z.local, std::nullopt), z.expected);
    }
    // An unset TZ must be removed again, not set to an empty text, since the two can select
    // different zones. The environment belongs to the whole process, so later tests would
    // otherwise run in the last zone tried.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(InventoryTest, ItemIdIsTheFileTimeFollowedByARandomNumberWithoutPadding) {
    const std::string prefix = std::to_string(kNowUtcFileTime);
    std::set<size_t> suffixLengths;
    for (int i = 0; i < 2000; ++i) {
        // Copying the generator leaves the engine's own state alone, so the copy's draw predicts
        // the one NewEquipId makes.
        platform::Random probe = w.engine().random();  // the id's draw is the next one
        const int expected = probe.Range(0, 1000);
        const std::string id = profile->NewEquipId();
        ASSERT_EQ(id, prefix + std::to_string(expected));
        suffixLengths.insert(id.size() - prefix.size());
    }
    // The integer Range excludes its upper bound, so the suffix runs from 0 to 999 and four digits
    // cannot occur. One-digit suffixes come about once in a hundred draws, which is why the loop
    // is long.
    EXPECT_EQ(suffixLengths, (std::set<size_t>{1, 2, 3}));

    // The made item carries such an id.
    platform::Random probe = w.engine().random();
    const int expected = probe.Range(0, 1000);
    EquipMentPtr item = profile->CreatEquip(tables->WeaponTables[0], 1);
    EXPECT_EQ(item->EquipId, prefix + std::to_string(expected));
}

// A seed reproduces items only while the draws keep the order of the creation steps: the kind (random-kind
// form), the id's suffix, the quality (random-quality form), then the entries; a chest draws its quality
// roll before each item. A probe copy of the generator replays that order.
TEST_F(InventoryTest, DrawsFollowTheCreationStepsInOrder) {
    // Collects the entry ids of one quality in table order. An entry draw is an index into this
    // list, so the order matters as much as the contents.
    const auto gathered = [&](int quality) {
        std::vector<int> ids;
        for (const weaponEntry& e : tables->WeaponEntries)
            if (e.quality == quality) ids.push_back(e.id);
        return ids;
    };
    const std::string prefix = std::to_string(kNowUtcFileTime);
    struct Expected {
        std::string id;
        int quality;
        std::vector<int> entries;
    };
    // The entry draws of quality q from the probe.
    const auto entries = [&](platform::Random& probe, int q) {
        std::vector<int> out;
        const std::vector<int> rows = gathered(q);
        // Quality 5 draws two entries, 3 and 4 draw one, and lower qualities draw none. The
        // excluded upper bound keeps the last row of a quality from being drawn when it has
        // several, and a repeated entry is not drawn again.
        for (int k = 0; k < (q == 5 ? 2 : q >= 3 ? 1 : 0); ++k)
            out.push_back(rows[static_cast<size_t>(probe.Range(0, static_cast<int>(rows.size()) - 1))]);
        return out;
    };
    const auto check = [](const EquipMentPtr& item, const Expected& e) {
        EXPECT_EQ(item->EquipId, e.id);
        EXPECT_EQ(item->qualityInt, e.quality);
        EXPECT_EQ(item->Attr(), e.entries);
    };
    const std::vector<weaponTable>& kinds = tables->WeaponTables;

    for (int i = 0; i < 20; ++i) {  // random quality: suffix, quality, entries
        SCOPED_TRACE(i);
        platform::Random probe = w.engine().random();
        Expected e;
        e.id = prefix + std::to_string(probe.Range(0, 1000));
        // With the upper bound excluded this gives qualities 1 to 5. It has to follow the suffix
        // draw: swapping the two would change both results for the same seed.
        e.quality = probe.Range(1, 6);
        e.entries = entries(probe, e.quality);
        check(profile->CreatEquip(kinds[2]), e);
    }
    for (int i = 0; i < 10; ++i) {  // random kind: kind, suffix, entries
        SCOPED_TRACE(i);
        platform::Random probe = w.engine().random();
        // The kind is drawn before the suffix in this form, and the quality is given by the
        // caller, so no quality draw stands between the suffix and the entries.
        const int kind = probe.Range(0, static_cast<int>(kinds.size()) - 1);
        Expected e{prefix + std::to_string(probe.Range(0, 1000)), 5, {}};
        e.entries = entries(probe, 5);
        const EquipMentPtr item = profile->CreatEquip(5);
        EXPECT_EQ(item->_weaponTable, kinds[static_cast<size_t>(kind)]);
        check(item, e);
    }
    {  // by equipId: suffix, entries
        platform::Random probe = w.engine().random();
        Expected e{prefix + std::to_string(probe.Range(0, 1000)), 4, {}};
        e.entries = entries(probe, 4);
        // The arguments are equipId, level 3 and quality 4. The item is then looked up by its
        // predicted id, because the bag is sorted and already holds the items made above.
        profile->CreatEquip(kinds[5].equipId, 3, 4);
        const auto& bag = profile->Equipment_Has();
        auto it = std::find_if(bag.begin(), bag.end(), [&](const EquipMentPtr& x) { return x->EquipId == e.id; });
        ASSERT_NE(it, bag.end());
        check(*it, e);
    }
    // A chest ("0,0,55,35,10", three items): per item the roll, then the random-kind steps.
    const std::vector<std::string> weights = {"0", "0", "55", "35", "10"};
    // One probe covers the whole opening, since the second item's draws begin where the first
    // item's end. All expectations are worked out before the engine's generator moves.
    platform::Random probe = w.engine().random();
    std::vector<Expected> want;
    std::vector<int> wantKinds;
    for (int i = 0; i < 3; ++i) {
        // The float literals select the floating-point Range; integer bounds would draw a whole
        // number instead and give a different roll.
        const int q = PlayerData::GetQuality(weights, probe.Range(0.0f, 100.0f));
        wantKinds.push_back(probe.Range(0, static_cast<int>(kinds.size()) - 1));
        Expected e{prefix + std::to_string(probe.Range(0, 1000)), q, {}};
        e.entries = entries(probe, q);
        want.push_back(e);
    }
    // The returned list keeps the order in which the items were made, unlike the bag, so it can be
    // compared with the expectations index by index.
    const std::vector<EquipMentPtr> made = profile->BoxAddEquip(8);
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->_weaponTable, kinds[static_cast<size_t>(wantKinds[i])]);
        check(made[i], want[i]);
    }
}

TEST_F(InventoryTest, CreatEquipWithKindAndQualityTakesTheProfileLevelAndSavesOnce) {
    profile->SetLV(5);
    // Counted after SetLV, so only the saves of the creations below are measured.
    const int saves = Saves();
    EquipMentPtr item = profile->CreatEquip(tables->WeaponTables[3], 2);
    EXPECT_EQ(item->_weaponTable, tables->WeaponTables[3]);
    EXPECT_EQ(item->qualityInt, 2);
    EXPECT_EQ(item->_weaponLv->lv, 5);
    EXPECT_EQ(profile->Equipment_Has(), std::vector<EquipMentPtr>{item});
    EXPECT_EQ(Saves(), saves + 1);
    ExpectStoredIsLive();

    EquipMentPtr random = profile->CreatEquip(tables->WeaponTables[3]);
    EXPECT_GE(random->qualityInt, 1);
    EXPECT_LE(random->qualityInt, 5);
    EXPECT_EQ(random->_weaponLv->lv, 5);
    EXPECT_EQ(profile->Equipment_Has().size(), 2u);
    EXPECT_EQ(Saves(), saves + 2);
}

TEST_F(InventoryTest, RandomKindNeverTakesTheLastRowAndFailsOnAnEmptyTable) {
    const std::vector<weaponTable> shipped = tables->WeaponTables;
    // With three rows the draw is Range(0, 2), which gives index 0 or 1, so shipped[12] must never
    // appear. Sixty draws make it practically certain that both others do.
    tables->WeaponTables = {shipped[0], shipped[6], shipped[12]};
    std::set<int> kinds;
    for (int i = 0; i < 60; ++i) kinds.insert(profile->CreatEquip(1)->_weaponTable->equipId);
    EXPECT_EQ(kinds, (std::set<int>{shipped[0].equipId, shipped[6].equipId}));

    // A single row is still usable, because equal bounds give index 0.
    tables->WeaponTables = {shipped[12]};
    EXPECT_EQ(profile->CreatEquip(1)->_weaponTable->equipId, shipped[12].equipId);

    tables->WeaponTables.clear();
    const size_t bag = profile->Equipment_Has().size();
    const int saves = Saves();
    try {
        profile->CreatEquip(1);
        ADD_FAILURE() << "an empty kind table must fail";
    } catch (const TableError& e) {
        EXPECT_EQ(e.table(), "weaponTable");
    }
    // The failure has to come before the item reaches the bag, so neither the bag nor the save
    // count may change.
    EXPECT_EQ(profile->Equipment_Has().size(), bag);
    EXPECT_EQ(Saves(), saves);
}

TEST_F(InventoryTest, CreatEquipByIdUsesTheFirstRowOfThatNameAtTheGivenLevel) {
    weaponTable first = tables->WeaponTables[0], other = tables->WeaponTables[1], again = tables->WeaponTables[2];
    first.equipId = 1;
    first.name = "同名";
    other.equipId = 2;
    other.name = "别名";
    again.equipId = 3;
    again.name = "同名";
    tables->WeaponTables = {first, other, again};

    // Id 3 leads to the name 同名, and the first row with that name is the one with id 1. The item
    // is therefore built from that row, not from the row that was asked for.
    profile->CreatEquip(3, 9, 4);
    ASSERT_EQ(profile->Equipment_Has().size(), 1u);
    const EquipMentPtr& item = profile->Equipment_Has()[0];
    EXPECT_EQ(item->_weaponTable, first);
    EXPECT_EQ(item->_weaponLv->lv, 9);
    EXPECT_EQ(item->qualityInt, 4);
    EXPECT_EQ(item->Attr().size(), 1u);

    const int saves = Saves();
    EXPECT_NE(What([&] { profile->CreatEquip(77, 1, 1); }).find("no row with equipId 77"), std::string::npos);
    EXPECT_EQ(profile->Equipment_Has().size(), 1u);
    EXPECT_EQ(Saves(), saves);
}

// One roll: the weights as texts, the draw, and the expected quality, which is the position of the
// chosen weight counted from 1.
struct QualityCase {
    const char* name;
    std::vector<std::string> weights;
    float r;
    int quality;
};

TEST_F(InventoryTest, QualityIsTheFirstRunningSumAboveTheDraw) {
    // When no running sum exceeds the draw, the last weight above zero wins, and quality 1 if
    // there is none. In the last case the sums are 0.5 and 2.0, so a draw of 1.9 gives quality 2.
    const std::vector<QualityCase> cases = {
        {"60/30/10 at 60: 60 is not above 60, 90 is", {"60", "30", "10"}, 60.0f, 2},
        {"60/30/10 at 0", {"60", "30", "10"}, 0.0f, 1},
        {"60/30/10 just below 60", {"60", "30", "10"}, 59.99f, 1},
        {"60/30/10 at 95", {"60", "30", "10"}, 95.0f, 3},
        {"60/30/10 at the very top: the top quality, not 1", {"60", "30", "10"}, 100.0f, 3},
        {"zero weights at the top are skipped", {"0", "0", "55", "35", "10", "0"}, 100.0f, 5},
        {"zero weights are never drawn", {"0", "0", "55", "35", "10"}, 0.0f, 3},
        {"five zero weights", {"0", "0", "0", "0", "0"}, 0.0f, 1},
        {"a single weight", {"7"}, 3.5f, 1},
        {"decimals and blanks", {" 0.5", "1.5 ", "+2"}, 1.9f, 2},
    };
    for (const QualityCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerData::GetQuality(c.weights, c.r), c.quality);
    }
    // The draw is 0, which the first weight of 60 would already settle, yet the blank second
    // weight must still throw: malformed weights are rejected even where the result would not need
    // them.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"60", "", "10"}, {"6o"}, {"1,5"}, {"nan"}}) {
        EXPECT_THROW(PlayerData::GetQuality(bad, 0.0f), std::invalid_argument);
    }
    EXPECT_NE(What([] { PlayerData::GetQuality({"60", "", "10"}, 0.0f); }).find("weight 2 (\"\")"), std::string::npos);
}

TEST_F(InventoryTest, AChestMakesItsItemsInOrderSavingEach) {
    // Chest 1: "60,30,10"; gameConfig 4: 3 items.
    const int saves = Saves();
    const size_t logStart = w.logs.size();
    const std::vector<EquipMentPtr> made = profile->BoxAddEquip(1);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(Saves(), saves + 3);
    ExpectStoredIsLive();
    std::vector<std::string> chestLines;
    // Looks only at lines logged since the opening began and keeps those starting with one of the
    // two chest texts, since saves write to the log as well.
    for (size_t i = logStart; i < w.logs.size(); ++i)
        if (w.logs[i].second.rfind("装备品质", 0) == 0 || w.logs[i].second.rfind("福利宝箱开,获取", 0) == 0)
            chestLines.push_back(w.logs[i].second);
    ASSERT_EQ(chestLines.size(), 6u);
    for (size_t i = 0; i < made.size(); ++i) {
        // The chest has three weights, so no quality above 3 can come out.
        EXPECT_LE(made[i]->qualityInt, 3);
        EXPECT_EQ(chestLines[2 * i], "装备品质" + std::to_string(made[i]->qualityInt));
        EXPECT_EQ(chestLines[2 * i + 1], "福利宝箱开,获取1" + *made[i]->_weaponTable->name);
    }
    // The bag shows them in inventory order.
    std::vector<EquipMentPtr> sorted = made;
    PlayerData::SortInventory(sorted);
    // The bag was sorted after each addition, while this list is sorted once. They agree even for
    // equal items because the order is stable.
    EXPECT_EQ(profile->Equipment_Has(), sorted);
}

TEST_F(InventoryTest, ChestsFollowTheirWeightsAndASeedRepeatsAnOpening) {
    const auto open = [&](uint32_t seed, int chest) {
        // Resetting the generator is enough to repeat the ids as well, because the test clock
        // stands still and their file-time part stays the same.
        w.engine().random().InitState(seed);
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i)
            for (const EquipMentPtr& e : profile->BoxAddEquip(chest))
                out.push_back(*e->EquipId + "/" + std::to_string(e->qualityInt) + "/" + std::to_string(e->_weaponTable->equipId));
        return out;
    };
    EXPECT_EQ(open(11, 2), open(11, 2));
    EXPECT_NE(open(11, 2), open(12, 2));

    profile->SetEquipment_Has({});
    // With only zero weights no sum exceeds any draw, so the roll falls back to quality 1.
    tables->BoxItemDatas[0].rata = "0,0,0,0,0";
    for (int i = 0; i < 10; ++i)
        for (const EquipMentPtr& e : profile->BoxAddEquip(1)) EXPECT_EQ(e->qualityInt, 1);
    // Chest 8: "0,0,55,35,10", quality 3 or better.
    profile->SetEquipment_Has({});
    for (int i = 0; i < 15; ++i)
        for (const EquipMentPtr& e : profile->BoxAddEquip(8)) EXPECT_GE(e->qualityInt, 3);
}

TEST_F(InventoryTest, AChestThatCannotBeOpenedMakesNothing) {
    const int saves = Saves();
    try {
        profile->BoxAddEquip(99);
        ADD_FAILURE() << "no such chest";
    } catch (const TableError& e) {
        EXPECT_EQ(e.table(), "box");
        EXPECT_NE(std::string(e.what()).find("no row with id 99"), std::string::npos);
    }
    tables->BoxItemDatas[0].rata = "60,,10";
    const std::string bad = What([&] { profile->BoxAddEquip(1); });
    EXPECT_NE(bad.find("table \"box\" row 0 member \"rata\": weight 2 (\"\") is not a decimal number"), std::string::npos) << bad;
    // The message already knows the total of 3, so the item count is settled before the first roll
    // is attempted.
    EXPECT_NE(bad.find("after 0 of 3 items"), std::string::npos) << bad;

    // Valid weights are put back so that the next failure can only come from the emptied
    // gameConfig table.
    tables->BoxItemDatas[0].rata = "60,30,10";
    tables->GameConfigs.clear();
    try {
        profile->BoxAddEquip(1);
        ADD_FAILURE() << "no gameConfig row 4";
    } catch (const TableError& e) {
        EXPECT_EQ(e.table(), "gameConfig");
    }
    EXPECT_TRUE(profile->Equipment_Has().empty());
    EXPECT_EQ(Saves(), saves);
}

TEST_F(InventoryTest, AChestFailingMidwayKeepsAndSavesWhatItMadeAndSaysSo) {
    // Quality 2 has no row: a draw of it fails the opening after the quality 1 items before it.
    std::erase_if(tables->WeaponQualities, [](const weaponQuality& q) { return q.id == 2; });
    // The roll still spans 0 to 100, so only a draw below 1 gives quality 1 and everything higher
    // gives quality 2. About one roll in a hundred succeeds, so many seeds may have to be tried.
    tables->BoxItemDatas[0].rata = "1,1";
    tables->GameConfigs[0].parameter = 6;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        // Emptying the bag makes its later size equal to the number of items this opening made.
        // The save count is taken afterwards so that this replacement is left out.
        profile->SetEquipment_Has({});
        w.engine().random().InitState(seed);
        const int saves = Saves();
        const std::string what = What([&] { profile->BoxAddEquip(1); });
        const size_t kept = profile->Equipment_Has().size();
        // Skips seeds that failed on the first item or completed all six, as neither shows a
        // partial opening.
        if (kept == 0 || kept == 6) continue;
        SCOPED_TRACE(seed);
        EXPECT_NE(what.find("opening chest 1 failed after " + std::to_string(kept) + " of 6 items"), std::string::npos) << what;
        EXPECT_NE(what.find("table \"box\" row 0 member \"rata\""), std::string::npos) << what;
        EXPECT_NE(what.find("quality 2"), std::string::npos) << what;
        // Each item was saved as it was made, and the failure neither undoes those items nor adds
        // a save.
        EXPECT_EQ(Saves(), saves + static_cast<int>(kept));
        EXPECT_EQ(SaveJson::Read(*Stored()).Equipment_Has.size(), kept);  // what stayed is on the device
        return;
    }
    // Guards against the test passing without having checked anything.
    FAIL() << "no seed failed midway";
}

TEST_F(InventoryTest, ALevelChestSlotIsFreeWhenAnyIsEmpty) {
    const BoxItemData_GK chest{tables->BoxItemDatas[2], kNow};
    using Slots = std::vector<std::optional<BoxItemData_GK>>;
    // A profile with no slots at all has no free one, so an empty list gives false just as a full
    // one does.
    const std::vector<std::pair<Slots, bool>> cases = {
        {{}, false},
        {{std::nullopt, std::nullopt, std::nullopt}, true},
        {{chest, std::nullopt, chest}, true},
        {{chest, chest, chest}, false},
    };
    for (const auto& [slots, free] : cases) {
        profile->SetBoxItem_GK(slots);
        EXPECT_EQ(profile->IsAddBox_GK(), free) << slots.size();
    }
}

TEST_F(InventoryTest, ALevelChestTakesTheFirstEmptySlotAndEveryAwardSaves) {
    const BoxItemData_GK old{tables->BoxItemDatas[2], {2026, 7, 1, 8, 0, 0, 0}};
    profile->SetBoxItem_GK({old, std::nullopt, std::nullopt});
    int saves = Saves();
    profile->AddBox_GK(7);
    EXPECT_EQ(Saves(), saves + 1);
    ASSERT_EQ(profile->BoxItem_GK().size(), 3u);
    EXPECT_EQ(profile->BoxItem_GK()[0], old);
    ASSERT_TRUE(profile->BoxItem_GK()[1].has_value());
    EXPECT_EQ(profile->BoxItem_GK()[1]->boxItemData->id, 7);
    // The slot records the local time of the clock, not UTC.
    EXPECT_EQ(profile->BoxItem_GK()[1]->time, kNow);
    EXPECT_FALSE(profile->BoxItem_GK()[2].has_value());
    ExpectStoredIsLive();

    // An unknown chest fills nothing, says so, and still saves.
    saves = Saves();
    // Unlike opening an unknown chest, which throws, awarding one only logs an error and leaves
    // the slot empty.
    profile->AddBox_GK(99);
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(profile->BoxItem_GK()[2].has_value());
    EXPECT_TRUE(w.Logged(platform::LogType::Error, "table \"box\" member \"id\": no row with id 99"));

    // Fills the last free slot. The list is then copied, so the next award can be compared with
    // the state before it.
    profile->AddBox_GK(3);
    const auto full = profile->BoxItem_GK();
    saves = Saves();
    profile->AddBox_GK(7);  // all slots full: the chest is lost, the save is stored anyway
    EXPECT_EQ(profile->BoxItem_GK(), full);
    EXPECT_EQ(Saves(), saves + 1);
    ExpectStoredIsLive();
}

}  // namespace
}  // namespace corvane
