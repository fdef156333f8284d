// The 54 player attribute keys, written once: the nine general keys, then for each of the five weapon
// families the family key followed by each of nine suffixes. The tables, the validator and the getters
// all read them from here.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class AttributeKeys {
public:
    static constexpr std::string_view kHp = "hp", kCrit = "crit", kCritDamage = "critDamage",
                                      kDodgePer = "dodgePer", kMoveSpeed = "moveSpeed",
                                      kMoveSpeedPer = "moveSpeedPer", kAtkPer = "atkPer", kAtk = "atk", kExp = "exp";
    static constexpr std::array<std::string_view, 9> kGeneral = {kHp,           kCrit,   kCritDamage, kDodgePer, kMoveSpeed,
                                                                 kMoveSpeedPer, kAtkPer, kAtk,        kExp};

    static constexpr std::string_view kSword = "sword", kFruity = "fruity", kLight = "light", kFire = "fire",
                                      kOrb = "orb";
    static constexpr std::array<std::string_view, 5> kFamilies = {kSword, kFruity, kLight, kFire, kOrb};

    // A family's key is the family followed by one of these ("swordAtkPer").
    static constexpr std::string_view kFamilyAtkPer = "AtkPer", kFamilyAtk = "Atk", kFamilyCDPer = "CDPer",
                                      kFamilyCD = "CD", kFamilyMoveSpeedPer = "MoveSpeedPer",
                                      kFamilyMoveSpeed = "MoveSpeed", kFamilyNum = "Num", kFamilyRangePer = "RangePer",
                                      kFamilyRange = "Range";
    static constexpr std::array<std::string_view, 9> kFamilySuffixes = {
        kFamilyAtkPer,    kFamilyAtk, kFamilyCDPer,    kFamilyCD,   kFamilyMoveSpeedPer,
        kFamilyMoveSpeed, kFamilyNum, kFamilyRangePer, kFamilyRange};

    static constexpr std::size_t kCount = kGeneral.size() + kFamilies.size() * kFamilySuffixes.size();
    static_assert(kCount == 54);

    // All 54: the general keys in order, then family by family, each family's suffixes in order.
    static const std::vector<std::string>& All() {
        static const std::vector<std::string> keys = [] {
            std::vector<std::string> k(kGeneral.begin(), kGeneral.end());
            for (std::string_view f : kFamilies)
                for (std::string_view s : kFamilySuffixes) k.push_back(std::string(f) + std::string(s));
            return k;
        }();
        return keys;
    }
};

}  // namespace corvane
