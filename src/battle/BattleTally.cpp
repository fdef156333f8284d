/*
 * Sorts each hit's damage into a weapon family by the projectile's runtime type and adds it to
 * that family's sum.
 */
#include "battle/BattleTally.h"

#include <algorithm>

#include "battle/weapons/Fire.h"
#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/Lightning.h"
#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/Symbol.h"

namespace corvane {

int BattleTally::FamilyOf(const Bullet& b) {
    if (dynamic_cast<const FlyingSword*>(&b) || dynamic_cast<const SwortBullet*>(&b)) return kSword;
    if (dynamic_cast<const Symbol*>(&b)) return kFruity;
    if (dynamic_cast<const Lightning*>(&b)) return kLight;
    if (dynamic_cast<const Fire*>(&b)) return kFire;
    if (dynamic_cast<const OrbBullet*>(&b)) return kOrb;
    return -1;
}

void BattleTally::AddDamage(const Bullet& bullet, int taken) {
    const int family = FamilyOf(bullet);
    // Must come before the cast below: family -1 turned into size_t would index far outside the
    // array.
    if (family < 0 || taken <= 0) return;
    damage_[size_t(family)] += taken;
}

void BattleTally::NoteHealth(int damage, int hp, int fullHp) {
    if (damage > 0) ++hitsTaken_;
    // Negative hp counts as 0. With 30 of 120 the share becomes 0.25, and healing to 60 leaves it
    // there.
    if (fullHp > 0) minHealthShare_ = std::min(minHealthShare_, std::max(0, hp) / double(fullHp));
}

int64_t BattleTally::totalDamage() const {
    int64_t sum = 0;
    for (int64_t d : damage_) sum += d;
    return sum;
}

}  // namespace corvane
