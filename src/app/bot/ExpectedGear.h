// The profile a player is expected to have on reaching a stage (docs/tables.md, "Growth outside
// stages"): clearing every earlier stage once brings the profile to about level 2S - 1 on stage S, and
// the gear worn is a weapon, an armour, an amulet and a sword ring of quality 3 enhanced to +5, made
// at that level. Used by `--gear expected`; the items are made through the profile's own operations.
#pragma once

namespace corvane::bot {

class ExpectedGear {
public:
    static constexpr int kQuality = 3;
    static constexpr int kEnhance = 5;

    static int ExpectedLevel(int stage);
    // Raises the profile level to the expectation (never lowers it) and wears the four expected
    // pieces in place of anything worn in their slots. Needs the tables and the profile.
    static void Equip(int stage);
};

}  // namespace corvane::bot
