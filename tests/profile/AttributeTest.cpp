// Attribute aggregation: the worn equipment total (cut per item and per entry), the stage buffs, and every
// getter's single-precision formula and bounds, by the shipped base values and by edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "profile/EquipMentTestKit.h"
#include "profile/GetAttribute.h"

namespace corvane {
namespace {

using testkit::ProfileTest;
using G = GetAttribute;

// Feeds the three parts of an attribute (table base, worn gear, stage buff) into a live profile
// and compares the totals and the static getters with worked numbers. Base edits the table row,
// Wear adds an item and Buff adds a stage buff; the getters take no arguments and read whatever
// state these left behind. The table-driven tests run many cases on one profile, so each case
// starts with Reset, which writes back the tables saved in SetUp and strips gear and buffs.
// Without that, a case would inherit the numbers of the one before.
class AttributeTest : public ProfileTest {
public:
    void SetUp() override {
        ProfileTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the copies below would read tables that may not have been set up.
        if (HasFatalFailure()) return;
        shippedAttributes = tables->Attributes;
        shippedIndex = tables->AttributeDics;
        shippedEntries = tables->WeaponEntries;
    }
    // Back to the shipped tables, nothing worn, no buffs.
    void Reset() {
        // The row list and the index by name are separate containers and go back together; one
        // test erases a key from the index alone.
        tables->Attributes = shippedAttributes;
        tables->AttributeDics = shippedIndex;
        tables->WeaponEntries = shippedEntries;
        profile->Setequipment_Equiped({});
        profile->ClearBuff();
    }
    // Keeps the row's coe and per and replaces only the base. per matters for worn gear, since it
    // decides whether a value is cut to two decimals or to a whole number.
    void Base(const std::string& key, double value) {
        const Attribute a = Attr(key);
        SetAttribute(key, value, a.coe, a.per);
    }
    // Buffs are stored by attribute id and add up, so two calls on one key leave their sum.
    void Buff(const std::string& key, double value) { profile->AddBuff(Attr(key).id, value); }
    // A worn item whose main stat on `key` is exactly `stat` (quality coe = stat, level bonus 1, base 0).
    EquipMentPtr Wear(const std::string& key, double stat) {
        auto item = Item(Attr(key), stat, 0, 1, 1);
        // Works on a copy of the worn list and sets it back with one more item, so calling Wear
        // twice leaves both items on.
        auto worn = profile->equipment_Equiped();
        worn.push_back(item);
        profile->Setequipment_Equiped(worn);
        return item;
    }

    // Held by value, so edits to the live tables can't reach them and Reset can restore from them
    // any number of times.
    std::vector<Attribute> shippedAttributes;
    std::map<std::string, Attribute> shippedIndex;
    std::vector<weaponEntry> shippedEntries;
};

// One worn-gear case: setup runs on a freshly reset profile, and gear is the expected worn total
// for key, before base and buffs come in.
struct GearCase {
    const char* name;
    // Takes the fixture as an argument, so the lambdas capture nothing; they can call its helpers
    // because those are public.
    std::function<void(AttributeTest&)> setup;
    std::string key;
    double gear;
};

TEST_F(AttributeTest, WornTotalsAreCutPerItemAndPerEntry) {
    const std::vector<GearCase> cases = {
        {"flat main stat 12.345 gives 12.34", [](AttributeTest& t) { t.Wear("swordAtk", 12.345); }, "swordAtk", 12.34},
        {"percentage main stat 12.9 gives 12", [](AttributeTest& t) { t.Wear("swordAtkPer", 12.9); }, "swordAtkPer", 12.0},
        {"absent per cuts to a whole number",
         [](AttributeTest& t) {
             // With no per at all the value is cut like a percentage: 2.99 gives 2, not 2.99.
             t.SetAttribute("swordRange", 1.0, 1, std::nullopt);
             t.Wear("swordRange", 2.99);
         },
         "swordRange", 2.0},
        {"two items of one attribute each cut on their own",
         [](AttributeTest& t) {
             // Each item gives 12.34, so 24.68 in all; cutting only the sum would give 24.69.
             t.Wear("swordAtk", 12.345);
             t.Wear("swordAtk", 12.345);
         },
         "swordAtk", 24.68},
        {"other attributes add nothing", [](AttributeTest& t) { t.Wear("fireAtk", 7.5); }, "swordAtk", 0.0},
        {"entries: value x coe, each cut by its attribute",
         [](AttributeTest& t) {
             // Quality 5 with the single row A: entries A, A. A raises swordAtk by 1.237.
             t.tables->WeaponEntries = {weaponEntry{501, 5, 10, 1.237, "", 1}};
             // The main stat is on hp, so only the entries reach swordAtk: 1.237 is cut to 1.23
             // and counted twice, 2.46. Cutting the sum of 2.474 would give 2.47.
             auto item = std::make_shared<EquipMent>("e", t.tables->WeaponTables[6], 5, 1);  // main stat: hp
             t.profile->Setequipment_Equiped({item});
         },
         "swordAtk", 2.46},
        {"entries on a percentage attribute with coe",
         [](AttributeTest& t) {
             // The coe of 2 is applied before the cut: 1.9 x 2 = 3.8 becomes 3 for each entry, 6
             // in all. Cutting the sum of 7.6 would give 7.
             t.SetAttribute("swordAtkPer", 0.0, 2, "%");
             t.tables->WeaponEntries = {weaponEntry{501, 5, 11, 1.9, "", 1}};  // 3.8 -> 3, twice
             t.profile->Setequipment_Equiped({std::make_shared<EquipMent>("e", t.tables->WeaponTables[6], 5, 1)});
         },
         "swordAtkPer", 6.0},
        {"an entry the table no longer has adds nothing",
         [](AttributeTest& t) {
             t.tables->WeaponEntries = {weaponEntry{501, 5, 10, 1.237, "", 1}};
             t.profile->Setequipment_Equiped({std::make_shared<EquipMent>("e", t.tables->WeaponTables[6], 5, 1)});
             // Cleared only after the item is built and worn: the item needs the row to receive
             // its entries, and the total is then read with the row gone.
             t.tables->WeaponEntries.clear();
         },
         "swordAtk", 0.0},
        {"an item without a main attribute row still adds its entries",
         [](AttributeTest& t) {
             t.tables->WeaponEntries = {weaponEntry{501, 5, 10, 1.5, "", 1}};
             auto item = std::make_shared<EquipMent>("e", t.tables->WeaponTables[6], 5, 1);
             // Removes the main attribute after construction, leaving the two entries of 1.5 as
             // the only source: 3.0.
             item->_attribute.reset();
             t.profile->Setequipment_Equiped({item});
         },
         "swordAtk", 3.0},
    };
    for (const GearCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before setup, because Wear and the buffs add to what is already there.
        Reset();
        c.setup(*this);
        // The cut values are decimal fractions that a double can't hold exactly, hence the small
        // tolerance.
        EXPECT_NEAR(profile->GetAttr(Attr(c.key).id), c.gear, 1e-9);
    }
}

TEST_F(AttributeTest, CountsTruncateEachPartBeforeAddingAndAreCapped) {
    Base("swordNum", 2);
    Wear("swordNum", 1.9);
    Buff("swordNum", 0.5);
    // The worn total keeps its fraction; dropping it is the getter's work, done for each part on
    // its own.
    EXPECT_NEAR(profile->GetAttr(Attr("swordNum").id), 1.9, 1e-12);
    EXPECT_EQ(G::GetswordNum(), 3.0f);  // 2 + 1 + 0, where the sum would be 4.4
    // Clears the gear and the buff, so that the cap is tested on the base alone.
    Reset();
    Base("swordNum", 60);
    EXPECT_EQ(G::GetswordNum(), 50.0f);
    // The cap differs by family: 50 for swordNum, 20 for fruityNum and lightNum.
    Base("fruityNum", 25);
    EXPECT_EQ(G::GetfruityNum(), 20.0f);
    Base("orbNum", -3);
    EXPECT_EQ(G::GetorbNum(), -3.0f);  // no lower bound
    Base("lightNum", 1e12);            // far past 32 bits: saturates, then capped
    EXPECT_EQ(G::GetlightNum(), 20.0f);
}

TEST_F(AttributeTest, SumsAreSinglePrecision) {
    // 16777216 is 2^24, where neighbouring floats lie 2 apart. Adding 1 lands halfway and rounds
    // back to the even value.
    Base("hp", 16777216.0);
    Buff("hp", 1.0);
    EXPECT_EQ(G::GetHp(), 16777216.0f);  // the 1 is below float resolution there
    Reset();
    // hp stops at zero, unlike the counts, which may go negative.
    Base("hp", -5);
    EXPECT_EQ(G::GetHp(), 0.0f);
    Base("crit", 0.1);
    Buff("crit", 0.2);
    // The expected value repeats the getter's steps in float, sum first and then x 0.01f, so it
    // can be compared exactly.
    EXPECT_EQ(G::GetCrit(), (0.1f + 0.2f) * 0.01f);
}

// One getter case. The getter is kept as a plain pointer and called only after setup has run, so
// it reads the state that setup made.
struct GetterCase {
    const char* name;
    std::function<void(AttributeTest&)> setup;  // on top of the shipped tables
    float (*getter)();
    float expected;
};

TEST_F(AttributeTest, GettersFollowTheirFormulasAndBounds) {
    // For cases that need nothing beyond the bases the loop sets up.
    const auto none = [](AttributeTest&) {};
    // The cooldowns divide by speed, and in float a positive number over zero is infinity. That
    // passes a lower bound unchanged, so a zero speed means the cooldown never ends, while a
    // negative quotient is raised to the floor.
    const float inf = std::numeric_limits<float>::infinity();
    // Bounds are applied after the formula. swordCD is 1000 / 1.5, about 667; a base of 100 gives
    // 10, raised to 50. swordCDPer at -95 gives 1 - 0.95 = 0.05, raised to 0.1, and at 2000 gives
    // 21, cut to 10. swordRange is 900 per whole count: 1.9 counts as 1, 0 is raised to 200, and
    // 10 gives 9000, cut to 2400. lightMoveSpeed turns speed into a delay with a top of 1, so a
    // zero speed ends at 1 and not at infinity.
    const std::vector<GetterCase> cases = {
        // Every result is compared exactly (single precision, float constants).
        // Shipped bases: atk 10, atkPer 0, swordCD 1.5, orbCD 2, fireMoveSpeed 4, the other CD, speed and
        // range keys 1, counts 1 for sword and 0 for the rest.
        {"atkPer with a zero sum is exactly 1", none, &G::GetatkPer, 1.0f},
        {"atkPer with a negative sum is exactly 1", [](AttributeTest& t) { t.Base("atkPer", -5); }, &G::GetatkPer, 1.0f},
        {"atkPer 50", [](AttributeTest& t) { t.Buff("atkPer", 50); }, &G::GetatkPer, 1.5f},
        {"atk", [](AttributeTest& t) { t.Buff("atkPer", 50); }, &G::Getatk, 15.0f},
        {"exp", [](AttributeTest& t) { t.Buff("exp", 7); }, &G::Getexp, 7.0f},
        {"critDamage", none, &G::GetCritDamage, 1.5f},
        // x 0.01f, not / 100: 30 x 0.01f is one step below 0.3f.
        {"dodgePer", [](AttributeTest& t) { t.Base("dodgePer", 30); }, &G::GetDodgePer, 30.0f * 0.01f},
        {"moveSpeed", none, &G::GetMoveSpeed, 1.6f * 2.5f},
        {"moveSpeed ignores its own gear and buffs", [](AttributeTest& t) {
             // Neither part may show: the result stays 1.6 x 2.5 = 4. A moveSpeedPer buff of 2, in
             // the next case, counts both as 2 percent and as 2 added to the base: 1.02 x 3.6 x
             // 2.5 = 9.18.
             t.Buff("moveSpeed", 10);
             t.Wear("moveSpeed", 3);
         }, &G::GetMoveSpeed, 1.6f * 2.5f},
        {"moveSpeed adds the moveSpeedPer parts", [](AttributeTest& t) { t.Buff("moveSpeedPer", 2); }, &G::GetMoveSpeed,
         1.02f * (1.6f + 2.0f) * 2.5f},
        {"moveSpeed below 1 falls back to the base", [](AttributeTest& t) { t.Base("moveSpeed", 0.5); }, &G::GetMoveSpeed, 1.25f},

        {"swordAtkPer has no + 1", [](AttributeTest& t) { t.Base("swordAtkPer", 20); }, &G::GetswordAtkPer, 20.0f * 0.01f},
        {"swordAtk", none, &G::GetswordAtk, 10.0f},
        {"swordAtk rounds up", [](AttributeTest& t) { t.Base("swordAtk", 0.2); }, &G::GetswordAtk, 11.0f},
        {"fruityAtk", none, &G::GetfruityAtk, 20.0f},
        {"lightAtk x 1.5", none, &G::GetlightAtk, 30.0f},
        {"fireAtk x 2", none, &G::GetfireAtk, 40.0f},
        {"orbAtk 10 x 2 / 5", none, &G::GetorbAtk, 4.0f},
        {"orbAtk 10.5 x 2 / 5 = 4.2 rounds up", [](AttributeTest& t) { t.Base("atk", 10.5); }, &G::GetorbAtk, 5.0f},
        {"orbAtk 1 x 2 / 5 = 0.4 gives 1", [](AttributeTest& t) { t.Base("atk", 1); }, &G::GetorbAtk, 1.0f},

        {"swordCDPer -95 gives 0.1", [](AttributeTest& t) { t.Buff("swordCDPer", -95); }, &G::GetswordCDPer, 0.1f},
        {"swordCDPer 2000 gives 10", [](AttributeTest& t) { t.Buff("swordCDPer", 2000); }, &G::GetswordCDPer, 10.0f},
        {"fireCDPer -50", [](AttributeTest& t) { t.Buff("fireCDPer", -50); }, &G::GetfireCDPer, 0.5f},
        {"swordCD", none, &G::GetswordCD, 1000.0f / 1.5f},
        {"swordCD floor 50", [](AttributeTest& t) { t.Base("swordCD", 100); }, &G::GetswordCD, 50.0f},
        {"swordCD of a zero product is infinite", [](AttributeTest& t) { t.Base("swordCD", 0); }, &G::GetswordCD, inf},
        {"swordCD of a negative product is the floor", [](AttributeTest& t) { t.Base("swordCD", -1); }, &G::GetswordCD, 50.0f},
        {"fruityCD floor 500", none, &G::GetfruityCD, 1000.0f},
        {"fruityCD at the floor", [](AttributeTest& t) { t.Base("fruityCD", 4); }, &G::GetfruityCD, 500.0f},
        {"lightCD of a zero product is infinite", [](AttributeTest& t) { t.Base("lightCD", 0); }, &G::GetlightCD, inf},
        {"fireCD", none, &G::GetfireCD, 2000.0f},
        {"fireCD floor 1000", [](AttributeTest& t) { t.Base("fireCD", 1e9); }, &G::GetfireCD, 1000.0f},
        {"fireCD of a zero product is infinite", [](AttributeTest& t) { t.Base("fireCD", 0); }, &G::GetfireCD, inf},
        {"orbCD", none, &G::GetorbCD, 500.0f},
        {"orbCD floor 100", [](AttributeTest& t) { t.Base("orbCD", 20); }, &G::GetorbCD, 100.0f},

        {"swordMoveSpeedPer has no bounds", [](AttributeTest& t) { t.Buff("swordMoveSpeedPer", -300); }, &G::GetswordMoveSpeedPer, -2.0f},
        {"swordMoveSpeed", none, &G::GetswordMoveSpeed, 1000.0f},
        {"swordMoveSpeed top", [](AttributeTest& t) { t.Base("swordMoveSpeed", 5); }, &G::GetswordMoveSpeed, 1500.0f},
        {"swordMoveSpeed bottom", [](AttributeTest& t) { t.Base("swordMoveSpeed", 0.1); }, &G::GetswordMoveSpeed, 400.0f},
        {"fruityMoveSpeed", none, &G::GetfruityMoveSpeed, 960.0f},
        {"lightMoveSpeed is a delay", none, &G::GetlightMoveSpeed, 1.0f / 3.0f},
        {"lightMoveSpeed top", [](AttributeTest& t) { t.Base("lightMoveSpeed", 0.1); }, &G::GetlightMoveSpeed, 1.0f},
        {"lightMoveSpeed bottom", [](AttributeTest& t) { t.Base("lightMoveSpeed", 100); }, &G::GetlightMoveSpeed, 0.05f},
        {"lightMoveSpeed of a zero product is 1", [](AttributeTest& t) { t.Base("lightMoveSpeed", 0); }, &G::GetlightMoveSpeed, 1.0f},
        {"fireMoveSpeed", none, &G::GetfireMoveSpeed, 800.0f},
        {"fireMoveSpeed top", [](AttributeTest& t) { t.Base("fireMoveSpeed", 10); }, &G::GetfireMoveSpeed, 1800.0f},
        {"orbMoveSpeed", none, &G::GetorbMoveSpeed, 800.0f},

        {"swordRangePer floor 0.1", [](AttributeTest& t) { t.Buff("swordRangePer", -95); }, &G::GetswordRangePer, 0.1f},
        {"orbRangePer", [](AttributeTest& t) { t.Buff("orbRangePer", 25); }, &G::GetorbRangePer, 1.25f},
        {"swordRange", none, &G::GetswordRange, 900.0f},
        {"swordRange takes the truncated count", [](AttributeTest& t) { t.Base("swordRange", 1.9); }, &G::GetswordRange, 900.0f},
        {"swordRange bottom 200", [](AttributeTest& t) { t.Base("swordRange", 0); }, &G::GetswordRange, 200.0f},
        {"swordRange top 2400", [](AttributeTest& t) { t.Base("swordRange", 10); }, &G::GetswordRange, 2400.0f},
        {"fruityRange bottom 400", [](AttributeTest& t) { t.Base("fruityRange", 0); }, &G::GetfruityRange, 400.0f},
        {"lightRange", none, &G::GetlightRange, 960.0f},
        {"fireRange adds 400", none, &G::GetfireRange, 1300.0f},
        {"fireRange bottom 600", [](AttributeTest& t) { t.Base("fireRange", 0); }, &G::GetfireRange, 600.0f},
        {"orbRange", [](AttributeTest& t) { t.Base("orbRange", 2); }, &G::GetorbRange, 1800.0f},
    };
    for (const GetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The cases are worked out for these bases, whatever the shipped balance holds.
        Base("atk", 10);
        Base("fruityCD", 1);
        Base("fireCD", 1);
        Base("fireRange", 1);
        // Runs after the fixed bases so that a case can replace them: the orbAtk case with atk
        // 10.5 gives 10.5 x 2 / 5 = 4.2, rounded up to 5.
        c.setup(*this);
        // Exact equality also accepts infinity against infinity, which the zero-speed cases need.
        EXPECT_EQ(c.getter(), c.expected);
    }
}

// A family's attack adds Getatk and its own three parts one by one in single precision, so a part below
// float resolution is lost at each step; summing the family parts first would keep them.
TEST_F(AttributeTest, FamilyAttackAddsGetatkAndEachPartLeftToRight) {
    Base("atk", 16777216.0);  // 2^24: adding 1 rounds back to 2^24
    Base("swordAtk", 1.0);
    Buff("swordAtk", 1.0);
    Base("fruityAtk", 1.0);
    Buff("fruityAtk", 1.0);
    // Stops the test here if atk is not exactly 2^24, because the checks below rest on it. Each 1
    // added alone rounds back to 2^24; adding 1 + 1 first would give 2, which survives as
    // 16777218.
    ASSERT_EQ(G::Getatk(), 16777216.0f);
    EXPECT_EQ(G::GetswordAtk(), 16777216.0f);          // not 16777218
    EXPECT_EQ(G::GetfruityAtk(), 16777216.0f * 2.0f);  // x (1 + 1)
}

TEST_F(AttributeTest, InStageExperienceBuffsSendTheirAmount) {
    std::vector<double> sent;
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_GET_EXP_IN_GAME, DataEventHandlerFunction(&sent, [&](Corvane::EventArgs& e) {
            // A failed ASSERT leaves only this lambda, which is enough to keep the next line from
            // dereferencing data of another type.
            ASSERT_TRUE(e.Data().Is<double>());
            sent.push_back(*e.Data().As<double>());
        }));
    profile->AddBuff(9, 3);
    EXPECT_EQ(profile->GetBuffValue(9), 3.0);
    EXPECT_EQ(sent, std::vector<double>{3.0});
    EXPECT_EQ(w.CountLogged("ExpInGame增加:3现有+0"), 1);
    // The event carries the amount just added, 2.5, while the stored buff holds the running total,
    // 3 + 2.5 = 5.5.
    profile->AddBuff(9, 2.5);
    EXPECT_EQ(profile->GetBuffValue(9), 5.5);
    // Id 8 is stored like any other buff but sends nothing, so the list of sent amounts keeps its
    // two values.
    profile->AddBuff(8, 3);
    EXPECT_EQ(profile->GetBuffValue(8), 3.0);
    EXPECT_EQ(sent, (std::vector<double>{3.0, 2.5}));
}

TEST_F(AttributeTest, BuffRowsApplyEachSlotThatNamesAnAttribute) {
    // hp (coe 10) + 5, an unknown attribute, swordNum + 2.
    tables->BuffTables.push_back(BuffTable{9001, 0, 0, "", "生命+50", 2, 1, 5.0, 999, 7.0, 16, 2.0, 101});
    // Each slot adds value x coe under its attribute id: 5 x 10 = 50 for id 1 and 2 for id 16. Id
    // 999 has no attribute and must not leave a key behind.
    profile->AddBuffDic(9001);
    EXPECT_EQ(profile->BuffDic, (std::map<int, double>{{1, 50.0}, {16, 2.0}}));
    profile->AddBuffDic(9001);
    EXPECT_EQ(profile->BuffDic, (std::map<int, double>{{1, 100.0}, {16, 4.0}}));
    // Takes off one application of the row and leaves the other, so applying and removing have to
    // use the same coe.
    profile->DesBuffDic(9001);
    EXPECT_EQ(profile->BuffDic, (std::map<int, double>{{1, 50.0}, {16, 2.0}}));
    profile->DesBuff(3, 1.0);  // absent: stays absent
    EXPECT_EQ(profile->BuffDic.count(3), 0u);
    EXPECT_EQ(profile->GetBuffValue(3), 0.0);
    // An unknown row id throws, whereas an unknown attribute inside a known row is skipped.
    EXPECT_THROW(profile->AddBuffDic(424242), std::out_of_range);
    profile->ClearBuff();
    EXPECT_TRUE(profile->BuffDic.empty());
}

TEST_F(AttributeTest, GetValueAnswersItsThirtyKeysAndZeroForTheRest) {
    // Distinct values everywhere, so a key wired to the wrong getter shows.
    int n = 0;
    // Gives the rows 1.37, 1.74, 2.11 and so on. The loop walks the saved copy, so changing the
    // live tables through Base does not disturb it.
    for (const Attribute& a : shippedAttributes) Base(*a.attrName, 1.0 + 0.37 * ++n);
    const std::vector<std::pair<std::string, float (*)()>> keys = {
        {"hp", &G::GetHp}, {"exp", &G::Getexp}, {"atk", &G::Getatk}, {"atkPer", &G::GetatkPer},
        {"moveSpeedPer", &G::GetMoveSpeedPer},
        {"swordAtkPer", &G::GetswordAtkPer}, {"swordCDPer", &G::GetswordCDPer},
        {"swordMoveSpeedPer", &G::GetswordMoveSpeedPer}, {"swordNum", &G::GetswordNum},
        {"swordRangePer", &G::GetswordRangePer},
        {"fruityAtkPer", &G::GetfruityAtkPer}, {"fruityCDPer", &G::GetfruityCDPer},
        {"fruityMoveSpeedPer", &G::GetfruityMoveSpeedPer}, {"fruityNum", &G::GetfruityNum},
        {"fruityRangePer", &G::GetfruityRangePer},
        {"lightAtkPer", &G::GetlightAtkPer}, {"lightCDPer", &G::GetlightCDPer},
        {"lightMoveSpeedPer", &G::GetlightMoveSpeedPer}, {"lightNum", &G::GetlightNum},
        {"lightRangePer", &G::GetlightRangePer},
        {"fireAtkPer", &G::GetfireAtkPer}, {"fireCDPer", &G::GetfireCDPer},
        {"fireMoveSpeedPer", &G::GetfireMoveSpeedPer}, {"fireNum", &G::GetfireNum},
        {"fireRangePer", &G::GetfireRangePer},
        {"orbAtkPer", &G::GetorbAtkPer}, {"orbCDPer", &G::GetorbCDPer},
        {"orbMoveSpeedPer", &G::GetorbMoveSpeedPer}, {"orbNum", &G::GetorbNum}, {"orbRangePer", &G::GetorbRangePer},
    };
    // Guards the list itself: a key dropped from it would otherwise go untested without notice.
    ASSERT_EQ(keys.size(), 30u);
    for (const auto& [key, getter] : keys) {
        SCOPED_TRACE(key);
        // Compares with the getter called directly, so this checks only which getter a key leads
        // to; the formulas are tested above.
        EXPECT_EQ(G::GetValue(key), getter());
    }
    // Several of these have getters of their own, yet GetValue does not answer them. "Hp" shows
    // that case counts, since "hp" is answered.
    for (const char* other : {"crit", "critDamage", "moveSpeed", "swordAtk", "swordCD", "orbRange", "Hp", ""})
        EXPECT_EQ(G::GetValue(other), 0.0f) << other;
}

TEST_F(AttributeTest, AKeyMissingFromTheTableFailsItsGetterNamingIt) {
    // Only the index entry goes; the row stays in the list. The getter must still fail, so it
    // depends on the index.
    tables->AttributeDics.erase("swordCD");
    try {
        G::GetswordCD();
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "a missing key must fail";
    } catch (const std::out_of_range& e) {
        // The key is searched for with its quotes, so the message has to name exactly this key.
        EXPECT_NE(std::string(e.what()).find("\"swordCD\""), std::string::npos) << e.what();
    }
    // One missing key must not break getters that don't use it.
    EXPECT_NO_THROW(G::GetswordAtk());
}

}  // namespace
}  // namespace corvane
