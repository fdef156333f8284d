// The player's battle numbers: base value + worn equipment + stage buffs, each shaped by its own formula.
//
// Every getter recomputes from the current tables, worn items and buff values (nothing is cached), in
// single precision. For an attribute key k:
//   S(k) = float(base) + float(gear) + float(buff), added left to right,
//   I(k) = int(base) + int(gear) + int(buff), each truncated toward zero first,
// where base is the "attribute" row's value, gear PlayerData::GetAttr and buff PlayerData::GetBuffValue.
// A key the attribute table lacks makes its getter throw std::out_of_range naming the key.
// Bounds use max(a, b) = a > b ? a : b and min(a, b) = a < b ? a : b; clamp applies the upper bound first.
#pragma once
#include <string>

namespace corvane {

class GetAttribute {
public:
    GetAttribute() = delete;

    // --- general ---
    static float GetHp();            // max(S, 0)
    static float GetCrit();          // S x 0.01
    static float GetCritDamage();    // S x 0.01 + 1
    static float GetDodgePer();      // S x 0.01
    static float GetMoveSpeed();     // GetMoveSpeedPer x (base "moveSpeed" + gear, buff of "moveSpeedPer") x 2.5
    static float GetMoveSpeedPer();  // S x 0.01 + 1
    static float GetatkPer();        // S x 0.01 + 1 when S > 0, else exactly 1
    static float Getatk();           // GetatkPer x S
    static float Getexp();           // S

    // --- weapon families: Atk ceil to whole numbers (at least 1), CD in milliseconds, Num at most 50 / 20 ---
    static float GetswordAtkPer();  // the only AtkPer without + 1
    static float GetswordAtk();
    static float GetswordCDPer();
    static float GetswordCD();
    static float GetswordMoveSpeedPer();
    static float GetswordMoveSpeed();
    static float GetswordNum();
    static float GetswordRangePer();
    static float GetswordRange();

    static float GetfruityAtkPer();
    static float GetfruityAtk();
    static float GetfruityCDPer();
    static float GetfruityCD();
    static float GetfruityMoveSpeedPer();
    static float GetfruityMoveSpeed();
    static float GetfruityNum();
    static float GetfruityRangePer();
    static float GetfruityRange();

    static float GetlightAtkPer();
    static float GetlightAtk();  // x 1.5
    static float GetlightCDPer();
    static float GetlightCD();
    static float GetlightMoveSpeedPer();
    static float GetlightMoveSpeed();  // a delay: 1 / (P x S x 3) within [0.05, 1]
    static float GetlightNum();
    static float GetlightRangePer();
    static float GetlightRange();

    static float GetfireAtkPer();
    static float GetfireAtk();  // x 2
    static float GetfireCDPer();
    static float GetfireCD();
    static float GetfireMoveSpeedPer();
    static float GetfireMoveSpeed();
    static float GetfireNum();
    static float GetfireRangePer();
    static float GetfireRange();

    static float GetorbAtkPer();
    static float GetorbAtk();  // / 5
    static float GetorbCDPer();
    static float GetorbCD();
    static float GetorbMoveSpeedPer();
    static float GetorbMoveSpeed();
    static float GetorbNum();
    static float GetorbRangePer();
    static float GetorbRange();

    // The getter of the same name for "hp", "exp", "atk", "atkPer", "moveSpeedPer" and, per family f,
    // f + "AtkPer", "CDPer", "MoveSpeedPer", "Num", "RangePer"; 0 for every other key.
    static float GetValue(const std::string& funcName);
};

}  // namespace corvane
