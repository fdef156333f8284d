#include "profile/GetAttribute.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/AttributeKeys.h"
#include "data/ReadJson.h"
#include "profile/PlayerData.h"

namespace corvane {

namespace {

// The three sources of one attribute.
struct Parts {
    // The parts stay separate because GetMoveSpeed mixes parts of two keys and AtkProduct adds
    // them one by one onto a running sum.
    double base;
    double gear;
    double buff;
};

// Keys are names but gear and buffs are filed under the row's numeric id, so the row must be found
// first. Each call asks for all three parts again, even when the caller uses only one.
Parts PartsOf(const std::string& key) {
    const auto& dics = ReadJson::Instance()->AttributeDics;
    auto it = dics.find(key);
    if (it == dics.end()) throw std::out_of_range("attribute key \"" + key + "\" is not in the \"attribute\" table");
    const Attribute& a = it->second;
    const PlayerData& p = *PlayerData::Instance();
    return {a.value, p.GetAttr(a.id), p.GetBuffValue(a.id)};
}

// Each part is narrowed to float before adding; summing in double and narrowing once could change
// the last digit of a result.
float S(const std::string& key) {
    const Parts p = PartsOf(key);
    return static_cast<float>(p.base) + static_cast<float>(p.gear) + static_cast<float>(p.buff);
}

// Toward zero into 32 bits; beyond the range it saturates and NaN gives 0 (never undefined behaviour).
int64_t Trunc(double x) {
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int64_t>(static_cast<int>(x));
}

// Cutting before adding drops fractions that together would make a whole: 1.6 + 0.7 + 0.7 gives 1
// + 0 + 0 = 1, not 3.
int I(const std::string& key) {
    const Parts p = PartsOf(key);
    // Three saturated parts still fit in 64 bits, so the limit is applied once, to the total:
    // 2147483647 + 5 - 10 comes out as 2147483642.
    const int64_t sum = Trunc(p.base) + Trunc(p.gear) + Trunc(p.buff);
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// When a is NaN the comparison is false and b is returned, here and in Min, so the argument order
// matters: Clamp turns a NaN x into hi.
float Max(float a, float b) { return a > b ? a : b; }
float Min(float a, float b) { return a < b ? a : b; }
float Clamp(float x, float lo, float hi) { return Max(Min(x, hi), lo); }
int MinInt(int a, int b) { return a < b ? a : b; }

// A damage value: at least 1, otherwise rounded up.
float WholeDamage(float x) { return x < 1.0f ? 1.0f : std::ceil(x); }

// The nine keys of one weapon family.
struct Family {
    // Joins the texts once per family so that getters need not build strings on each call. A key
    // the table lacks goes unnoticed here and shows only when a getter looks it up.
    explicit Family(std::string_view family)
        : AtkPer(Key(family, AttributeKeys::kFamilyAtkPer)),
          Atk(Key(family, AttributeKeys::kFamilyAtk)),
          CDPer(Key(family, AttributeKeys::kFamilyCDPer)),
          CD(Key(family, AttributeKeys::kFamilyCD)),
          MoveSpeedPer(Key(family, AttributeKeys::kFamilyMoveSpeedPer)),
          MoveSpeed(Key(family, AttributeKeys::kFamilyMoveSpeed)),
          Num(Key(family, AttributeKeys::kFamilyNum)),
          RangePer(Key(family, AttributeKeys::kFamilyRangePer)),
          Range(Key(family, AttributeKeys::kFamilyRange)) {}
    static std::string Key(std::string_view family, std::string_view suffix) {
        return std::string(family) + std::string(suffix);
    }
    std::string AtkPer, Atk, CDPer, CD, MoveSpeedPer, MoveSpeed, Num, RangePer, Range;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid;
// the other four families work the same way.
const Family& Sword() {
    static const Family f(AttributeKeys::kSword);
    return f;
}
const Family& Fruity() {
    static const Family f(AttributeKeys::kFruity);
    return f;
}
const Family& Light() {
    static const Family f(AttributeKeys::kLight);
    return f;
}
const Family& Fire() {
    static const Family f(AttributeKeys::kFire);
    return f;
}
const Family& Orb() {
    static const Family f(AttributeKeys::kOrb);
    return f;
}

// These are built during static initialisation, unlike the families, which wait for first use. A
// getter that reads them should not be called from another file's static initialiser.
const std::string kHp(AttributeKeys::kHp), kCrit(AttributeKeys::kCrit), kCritDamage(AttributeKeys::kCritDamage),
    kDodgePer(AttributeKeys::kDodgePer), kMoveSpeed(AttributeKeys::kMoveSpeed),
    kMoveSpeedPer(AttributeKeys::kMoveSpeedPer), kAtkPer(AttributeKeys::kAtkPer), kAtk(AttributeKeys::kAtk),
    kExp(AttributeKeys::kExp);

// (Getatk + base + gear + buff of f's Atk key, left to right) x (GetatkPer + the family's AtkPer).
float AtkProduct(const Family& f, float familyAtkPer) {
    // Getatk already contains the GetatkPer factor, and m applies GetatkPer to the whole sum once
    // more. The two percentages in m add up rather than multiply: Getatk 110, family parts 10 + 0
    // + 0, GetatkPer 1.1 and familyAtkPer 0.2 give 120 x 1.3 = 156.
    const float a = GetAttribute::Getatk();
    const Parts p = PartsOf(f.Atk);
    const float s = a + static_cast<float>(p.base) + static_cast<float>(p.gear) + static_cast<float>(p.buff);
    const float m = GetAttribute::GetatkPer() + familyAtkPer;
    return s * m;
}

// This is a rate that cooldowns divide by, so a higher value means a shorter wait. A sum of 50
// gives 1.5, -95 gives 0.05 raised to 0.1, and 2000 gives 21 cut to 10.
float CDPer(const Family& f) {
    const float c = S(f.CDPer) * 0.01f + 1.0f;
    return c < 0.1f ? 0.1f : Min(c, 10.0f);
}
// Not bounded here: a sum of -150 gives -0.5, and the limits come only in the speed formulas that
// use it.
float MoveSpeedPer(const Family& f) { return S(f.MoveSpeedPer) * 0.01f + 1.0f; }
// The lower bound keeps the factor positive: a sum of -200 gives -1, raised to 0.1.
float RangePer(const Family& f) { return Max(S(f.RangePer) * 0.01f + 1.0f, 0.1f); }
float AtkPerPlusOne(const Family& f) { return S(f.AtkPer) * 0.01f + 1.0f; }
// 1000 / (P x S): a zero product is +infinity and stays so.
float PlainCD(const Family& f, float per, float floor) { return Max(1000.0f / (per * S(f.CD)), floor); }
// With per 1.2, a speed sum of 0.5 and scale 1000 the result is 600; a sum of 1.5 gives 1800, cut
// to a hi of 1500.
float SpeedScaled(const Family& f, float per, float scale, float lo, float hi) {
    return Clamp(per * S(f.MoveSpeed) * scale, lo, hi);
}
// Only the top is limited; a negative sum is returned as it is.
float Num(const Family& f, int cap) { return static_cast<float>(MinInt(I(f.Num), cap)); }
// The range sum is whole, so range grows in steps: with per 1.1 and scale 900, a base of 1 and a
// base of 1.9 both give 990.
float RangeScaled(const Family& f, float per, float scale, float lo, float hi) {
    return Clamp(per * static_cast<float>(I(f.Range)) * scale, lo, hi);
}

}  // namespace

// --- general ---------------------------------------------------------------------------------------------

float GetAttribute::GetHp() { return Max(S(kHp), 0.0f); }
// A sum of 25 gives 0.25. The result is not limited to 1, and neither is GetDodgePer's.
float GetAttribute::GetCrit() { return S(kCrit) * 0.01f; }
float GetAttribute::GetCritDamage() { return S(kCritDamage) * 0.01f + 1.0f; }
float GetAttribute::GetDodgePer() { return S(kDodgePer) * 0.01f; }
float GetAttribute::GetMoveSpeedPer() { return S(kMoveSpeedPer) * 0.01f + 1.0f; }

float GetAttribute::GetMoveSpeed() {
    // The equipment and buff parts are those of "moveSpeedPer", the base that of "moveSpeed".
    const float base = static_cast<float>(PartsOf(kMoveSpeed).base);
    const Parts per = PartsOf(kMoveSpeedPer);
    float x = GetMoveSpeedPer() * (base + static_cast<float>(per.gear) + static_cast<float>(per.buff));
    // Below 1 the percentage, gear and buff are all dropped. With base 3, a "moveSpeedPer" base
    // and gear of 0 and a buff of -60, x is 0.4 x (3 - 60) = -22.8, so 3 is used and the result is
    // 7.5.
    if (x < 1.0f) x = base;
    return x * 2.5f;
}

// Penalties have no effect on their own: a sum of -30 gives 1, not 0.7, while 20 gives 1.2.
float GetAttribute::GetatkPer() {
    const float s = S(kAtkPer);
    return s > 0.0f ? s * 0.01f + 1.0f : 1.0f;
}
// Left unrounded, because the weapon formulas multiply it further and round up only at the end.
float GetAttribute::Getatk() { return GetatkPer() * S(kAtk); }
float GetAttribute::Getexp() { return S(kExp); }

// --- sword -----------------------------------------------------------------------------------------------

float GetAttribute::GetswordAtkPer() { return S(Sword().AtkPer) * 0.01f; }
// With all percentage sums at 0, the multiplier here is 1 + 0 = 1; in the other four families it
// is 1 + 1 = 2.
float GetAttribute::GetswordAtk() { return WholeDamage(AtkProduct(Sword(), GetswordAtkPer())); }
float GetAttribute::GetswordCDPer() { return CDPer(Sword()); }
// With per 1.5, a CD sum of 2 gives about 333 ms; a sum of 40 would give about 17 ms and is held
// at 50.
float GetAttribute::GetswordCD() { return PlainCD(Sword(), GetswordCDPer(), 50.0f); }
float GetAttribute::GetswordMoveSpeedPer() { return MoveSpeedPer(Sword()); }
float GetAttribute::GetswordMoveSpeed() { return SpeedScaled(Sword(), GetswordMoveSpeedPer(), 1000.0f, 400.0f, 1500.0f); }
float GetAttribute::GetswordNum() { return Num(Sword(), 50); }
float GetAttribute::GetswordRangePer() { return RangePer(Sword()); }
float GetAttribute::GetswordRange() { return RangeScaled(Sword(), GetswordRangePer(), 900.0f, 200.0f, 2400.0f); }

// --- fruity ----------------------------------------------------------------------------------------------

float GetAttribute::GetfruityAtkPer() { return AtkPerPlusOne(Fruity()); }
float GetAttribute::GetfruityAtk() { return WholeDamage(AtkProduct(Fruity(), GetfruityAtkPer())); }
float GetAttribute::GetfruityCDPer() { return CDPer(Fruity()); }
float GetAttribute::GetfruityCD() { return PlainCD(Fruity(), GetfruityCDPer(), 500.0f); }
float GetAttribute::GetfruityMoveSpeedPer() { return MoveSpeedPer(Fruity()); }
float GetAttribute::GetfruityMoveSpeed() { return SpeedScaled(Fruity(), GetfruityMoveSpeedPer(), 960.0f, 400.0f, 1500.0f); }
float GetAttribute::GetfruityNum() { return Num(Fruity(), 20); }
float GetAttribute::GetfruityRangePer() { return RangePer(Fruity()); }
float GetAttribute::GetfruityRange() { return RangeScaled(Fruity(), GetfruityRangePer(), 900.0f, 400.0f, 2400.0f); }

// --- light -----------------------------------------------------------------------------------------------

float GetAttribute::GetlightAtkPer() { return AtkPerPlusOne(Light()); }
// The factor comes before rounding so the result stays whole: a product of 7 becomes 10.5, then
// 11.
float GetAttribute::GetlightAtk() { return WholeDamage(AtkProduct(Light(), GetlightAtkPer()) * 1.5f); }
float GetAttribute::GetlightCDPer() { return CDPer(Light()); }
float GetAttribute::GetlightCD() { return PlainCD(Light(), GetlightCDPer(), 500.0f); }
float GetAttribute::GetlightMoveSpeedPer() { return MoveSpeedPer(Light()); }
float GetAttribute::GetlightMoveSpeed() {
    // A delay, hence the inverse; a zero product gives +infinity, which the min turns into 1.
    const float per = GetlightMoveSpeedPer();
    // With per 1, a speed sum of 2 gives 1 / 6, about 0.17; a sum of 10 gives about 0.033, raised
    // to 0.05.
    return Max(Min(1.0f / (per * S(Light().MoveSpeed) * 3.0f), 1.0f), 0.05f);
}
float GetAttribute::GetlightNum() { return Num(Light(), 20); }
float GetAttribute::GetlightRangePer() { return RangePer(Light()); }
float GetAttribute::GetlightRange() { return RangeScaled(Light(), GetlightRangePer(), 960.0f, 400.0f, 2400.0f); }

// --- fire ------------------------------------------------------------------------------------------------

float GetAttribute::GetfireAtkPer() { return AtkPerPlusOne(Fire()); }
float GetAttribute::GetfireAtk() { return WholeDamage(AtkProduct(Fire(), GetfireAtkPer()) * 2.0f); }
float GetAttribute::GetfireCDPer() { return CDPer(Fire()); }
float GetAttribute::GetfireCD() {
    const float per = GetfireCDPer();
    // The + 1 adds a full second to the wait: per 1 and a CD sum of 0.5 give (2 + 1) x 1000 = 3000
    // ms. A positive product never falls below 1000, so the floor acts only on negative ones.
    return Max((1.0f / (per * S(Fire().CD)) + 1.0f) * 1000.0f, 1000.0f);
}
float GetAttribute::GetfireMoveSpeedPer() { return MoveSpeedPer(Fire()); }
float GetAttribute::GetfireMoveSpeed() { return SpeedScaled(Fire(), GetfireMoveSpeedPer(), 200.0f, 400.0f, 1800.0f); }
float GetAttribute::GetfireNum() { return Num(Fire(), 20); }
float GetAttribute::GetfireRangePer() { return RangePer(Fire()); }
float GetAttribute::GetfireRange() {
    const float per = GetfireRangePer();
    // The 400 is added before the limits: with per 1, a range sum of 0 gives 400, raised to 600; 1
    // gives 1300; 3 gives 3100, cut to 2400.
    return Clamp(per * static_cast<float>(I(Fire().Range)) * 900.0f + 400.0f, 600.0f, 2400.0f);
}

// --- orb -------------------------------------------------------------------------------------------------

float GetAttribute::GetorbAtkPer() { return AtkPerPlusOne(Orb()); }
// Division precedes rounding: a product of 12 gives 2.4, then 3, and a product of 3 gives 0.6,
// then the minimum of 1.
float GetAttribute::GetorbAtk() { return WholeDamage(AtkProduct(Orb(), GetorbAtkPer()) / 5.0f); }
float GetAttribute::GetorbCDPer() { return CDPer(Orb()); }
float GetAttribute::GetorbCD() { return PlainCD(Orb(), GetorbCDPer(), 100.0f); }
float GetAttribute::GetorbMoveSpeedPer() { return MoveSpeedPer(Orb()); }
float GetAttribute::GetorbMoveSpeed() { return SpeedScaled(Orb(), GetorbMoveSpeedPer(), 800.0f, 400.0f, 1500.0f); }
float GetAttribute::GetorbNum() { return Num(Orb(), 20); }
float GetAttribute::GetorbRangePer() { return RangePer(Orb()); }
float GetAttribute::GetorbRange() { return RangeScaled(Orb(), GetorbRangePer(), 900.0f, 400.0f, 2400.0f); }

// --- by key ----------------------------------------------------------------------------------------------

float GetAttribute::GetValue(const std::string& funcName) {
    // Filled by hand, so a new getter is unreachable by name until it is listed here.
    static const std::unordered_map<std::string, float (*)()> kGetters = {
        {"hp", &GetHp},
        {"exp", &Getexp},
        {"atk", &Getatk},
        {"atkPer", &GetatkPer},
        {"moveSpeedPer", &GetMoveSpeedPer},
        {"swordAtkPer", &GetswordAtkPer},
        {"swordCDPer", &GetswordCDPer},
        {"swordMoveSpeedPer", &GetswordMoveSpeedPer},
        {"swordNum", &GetswordNum},
        {"swordRangePer", &GetswordRangePer},
        {"fruityAtkPer", &GetfruityAtkPer},
        {"fruityCDPer", &GetfruityCDPer},
        {"fruityMoveSpeedPer", &GetfruityMoveSpeedPer},
        {"fruityNum", &GetfruityNum},
        {"fruityRangePer", &GetfruityRangePer},
        {"lightAtkPer", &GetlightAtkPer},
        {"lightCDPer", &GetlightCDPer},
        {"lightMoveSpeedPer", &GetlightMoveSpeedPer},
        {"lightNum", &GetlightNum},
        {"lightRangePer", &GetlightRangePer},
        {"fireAtkPer", &GetfireAtkPer},
        {"fireCDPer", &GetfireCDPer},
        {"fireMoveSpeedPer", &GetfireMoveSpeedPer},
        {"fireNum", &GetfireNum},
        {"fireRangePer", &GetfireRangePer},
        {"orbAtkPer", &GetorbAtkPer},
        {"orbCDPer", &GetorbCDPer},
        {"orbMoveSpeedPer", &GetorbMoveSpeedPer},
        {"orbNum", &GetorbNum},
        {"orbRangePer", &GetorbRangePer},
    };
    auto it = kGetters.find(funcName);
    // An unknown name gives 0 without an error, which a caller cannot tell from a true 0. A listed
    // name still throws when its attribute row is missing.
    return it == kGetters.end() ? 0.0f : it->second();
}

}  // namespace corvane
