// What the weapons achieved in one stage: the health each weapon family took off monsters, and the
// monsters that died; and what the avatar went through: the hits it took and its lowest health. The
// stage manager holds one; the monster adds to it where damage is applied and the stage's health
// bookkeeping notes every change, so the weapons themselves know nothing of it. Read by the bot's
// summary and the run report.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

class Bullet;

class BattleTally {
public:
    // The five weapon families, in the order the summary lists them.
    enum Family { kSword = 0, kFruity, kLight, kFire, kOrb, kFamilyCount };
    static constexpr std::array<std::string_view, kFamilyCount> kFamilyKeys{"sword", "fruity", "light", "fire", "orb"};

    // The family a projectile belongs to; -1 for a projectile of no family (a test's stand-in).
    static int FamilyOf(const Bullet& bullet);

    // `taken` is the health the hit removed (never more than the monster had left).
    void AddDamage(const Bullet& bullet, int taken);
    void AddKill() { ++kills_; }
    // Health after a change: `damage` > 0 is one hit taken; the lowest share of full health is kept.
    void NoteHealth(int damage, int hp, int fullHp);

    int64_t damage(int family) const { return family >= 0 && family < kFamilyCount ? damage_[size_t(family)] : 0; }
    int64_t totalDamage() const;
    int kills() const { return kills_; }
    int hitsTaken() const { return hitsTaken_; }
    // The lowest health seen, as a share of the full health at that moment (1 before any hit).
    double minHealthShare() const { return minHealthShare_; }

private:
    std::array<int64_t, kFamilyCount> damage_{};
    int kills_ = 0;
    int hitsTaken_ = 0;
    double minHealthShare_ = 1;
};

}  // namespace corvane
