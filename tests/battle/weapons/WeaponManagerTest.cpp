// What the five weapon managers share: the initial values until their first SetData, the conversion
// of attributes into fields, the launch intervals, and the fixed-step cooldown (strictly greater than
// the interval, restart at 0 with no debt, frozen while the stage is paused).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/weapons/FireManager.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/Orb.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/SymbolManager.h"
#include "profile/GetAttribute.h"
#include "battle/weapons/WeaponTestKit.h"

namespace corvane {
namespace {

using platform::GameObject;
using testkit::WeaponWorld;
using G = GetAttribute;

// Adds nothing to WeaponWorld and only gives these tests a suite name of their own. The fixture
// leaves the stage in Waiting, so a test that needs running timers has to call Play first.
class WeaponManagerTest : public WeaponWorld {};

// The carrier is switched off before the managers are added and no frame is stepped, so the checks
// read the members' own defaults and not values converted from the attribute tables.
TEST_F(WeaponManagerTest, FieldsKeepTheirInitialValuesUntilTheFirstSetData) {
    GameObject* carrier = GameObject::Create("carrier");
    carrier->SetActive(false);  // no Start: nothing has read the attributes yet
    auto* sword = carrier->AddComponent<FlyingSwordManager>();
    auto* symbol = carrier->AddComponent<SymbolManager>();
    auto* light = carrier->AddComponent<LightningManager>();
    auto* fire = carrier->AddComponent<FireManager>();
    auto* orb = carrier->AddComponent<OrbManager>();
    EXPECT_EQ(sword->LaunchSpeed, 5000);
    EXPECT_EQ(sword->FlyingSwordSpeed, 400);
    EXPECT_EQ(sword->FlyingSwordNumber, 1);
    EXPECT_EQ(sword->FlyingSwordDistance, 10);
    EXPECT_EQ(sword->Launchdamage, 0);
    EXPECT_FALSE(sword->isCopy);
    EXPECT_EQ(symbol->LaunchSpeed, 1000);
    EXPECT_EQ(symbol->FlyingSwordSpeed, 5);
    EXPECT_EQ(symbol->FlyingSwordDistance, 10);
    // Without attributes a symbol manager has nothing to summon, and the orb manager below
    // likewise starts at 0, while a sword manager starts with one sword.
    EXPECT_EQ(symbol->FlyingSwordNumber, 0);
    EXPECT_EQ(light->LaunchSpeed, 1000);
    EXPECT_EQ(light->LightningSpeed, 5);
    EXPECT_EQ(light->LightningDistance, 10);
    EXPECT_FALSE(light->isAtk);
    EXPECT_EQ(fire->LaunchSpeed, 1000);
    EXPECT_EQ(fire->FlyingSwordSpeed, 15);
    EXPECT_EQ(fire->FlyingSwordDistance, 20);
    EXPECT_EQ(orb->LaunchSpeed, 5000);
    EXPECT_EQ(orb->OrbSpeed, 5);
    EXPECT_EQ(orb->OrbDistance, 10);
    EXPECT_EQ(orb->OrbNumber, 0);
}

// Speeds, ranges and cooldowns are compared with the GetAttribute getters instead of literals, so
// a change to the shipped balance does not break the test but a changed conversion factor does.
// Ranges are divided by 75 in all five families. Speeds differ: divided by 100 for sword, symbol
// and orb, by 50 for fire, and multiplied by 3 for lightning.
TEST_F(WeaponManagerTest, SetDataConvertsEachFamilysAttributes) {
    Buff("swordNum", 2.7);   // 1 + 2.7 truncates to 3
    Buff("fruityNum", 2);
    Buff("lightNum", 4);
    Buff("fireNum", 1);
    Buff("orbNum", 5);
    Buff("swordAtk", 12);
    auto* sword = player->AddComponent<FlyingSwordManager>();
    auto* symbol = player->AddComponent<SymbolManager>();
    auto* light = player->AddComponent<LightningManager>();
    auto* fire = player->AddComponent<FireManager>();
    auto* orb = player->AddComponent<OrbManager>();
    // Play is not called here, so this frame runs while the stage is still waiting: reading the
    // attributes and filling the orb ring must not depend on the Playing state.
    Step();  // Start of the four; the orb manager reads at its first fill
    EXPECT_EQ(sword->Launchdamage, G::GetswordAtk());
    EXPECT_EQ(sword->LaunchSpeed, G::GetswordCD());
    EXPECT_EQ(sword->FlyingSwordSpeed, G::GetswordMoveSpeed() / 100);
    EXPECT_EQ(sword->FlyingSwordNumber, 3);
    EXPECT_EQ(sword->FlyingSwordDistance, G::GetswordRange() / 75);
    EXPECT_EQ(symbol->FlyingSwordSpeed, G::GetfruityMoveSpeed() / 100);
    // No extra one is added as for the sword: a buff of 2 gives 2 symbols, and the lightning, fire
    // and orb numbers equal their buffs in the same way.
    EXPECT_EQ(symbol->FlyingSwordNumber, 2);
    EXPECT_EQ(symbol->FlyingSwordDistance, G::GetfruityRange() / 75);
    EXPECT_EQ(light->LightningSpeed, G::GetlightMoveSpeed() * 3);
    EXPECT_EQ(light->LightningNumber, 4);
    EXPECT_EQ(light->LightningDistance, G::GetlightRange() / 75);
    EXPECT_EQ(light->Launchdamage, G::GetlightAtk());
    EXPECT_EQ(fire->FlyingSwordSpeed, G::GetfireMoveSpeed() / 50);
    EXPECT_EQ(fire->FlyingSwordNumber, 1);
    EXPECT_EQ(fire->FlyingSwordDistance, G::GetfireRange() / 75);
    EXPECT_EQ(fire->LaunchSpeed, G::GetfireCD());
    EXPECT_EQ(orb->OrbNumber, 5);
    EXPECT_EQ(orb->OrbSpeed, G::GetorbMoveSpeed() / 100);
    EXPECT_EQ(orb->OrbDistance, G::GetorbRange() / 75);
    EXPECT_EQ(orb->LaunchSpeed, G::GetorbCD());
    EXPECT_EQ(int(orb->Orbs.size()), 5);
}

// One family: how to give it one projectile, its interval, and whether it has launched.
struct Family {
    const char* name;
    // Compared with the manager's own LaunchInterval to within 1e-4, so a changed formula fails
    // before any step is counted.
    float interval;  // for a LaunchSpeed of 1000
    // Has to set the attributes before the next frame, because the manager reads them when it
    // starts. The callbacks look up t.player at each call, so they follow the test when it swaps
    // in a new avatar.
    std::function<void(WeaponWorld&)> arm;
    std::function<float(WeaponWorld&)> intervalNow;
    std::function<float(WeaponWorld&)> timer;
    // Each family shows a launch in its own way: the sword by its sound, symbols and lightning by
    // the manager's list of live projectiles, fire and orb by the bullet pool's spawned count.
    std::function<bool(WeaponWorld&)> launched;
};

// The sword comes first while the recorded sounds hold no sword launch yet. Its check reads a
// running total that nothing in the fixture clears, so it cannot tell a new launch from an earlier
// one.
std::vector<Family> Families() {
    return {
        {"sword", 1.1428571f,
         [](WeaponWorld& t) {
             t.Base("swordCD", 1);
             t.player->AddComponent<FlyingSwordManager>();
         },
         [](WeaponWorld& t) { return t.player->GetComponent<FlyingSwordManager>()->LaunchInterval(); },
         [](WeaponWorld& t) { return t.player->GetComponent<FlyingSwordManager>()->time; },
         [](WeaponWorld& t) { return t.Count("gongji") > 0; }},
        {"symbol", 0.6f,
         [](WeaponWorld& t) {
             t.Base("fruityCD", 1);  // the intervals are worked out for rate 1, whatever the shipped balance holds
             t.Buff("fruityNum", 1);
             t.player->AddComponent<SymbolManager>();
         },
         [](WeaponWorld& t) { return t.player->GetComponent<SymbolManager>()->LaunchInterval(); },
         [](WeaponWorld& t) { return t.player->GetComponent<SymbolManager>()->time; },
         [](WeaponWorld& t) { return !t.player->GetComponent<SymbolManager>()->_symbols.empty(); }},
        {"lightning", 0.75f,
         [](WeaponWorld& t) {
             t.Base("lightCD", 1);  // as above
             t.Buff("lightNum", 1);
             t.player->AddComponent<LightningManager>();
         },
         [](WeaponWorld& t) { return t.player->GetComponent<LightningManager>()->LaunchInterval(); },
         [](WeaponWorld& t) { return t.player->GetComponent<LightningManager>()->time; },
         [](WeaponWorld& t) { return !t.player->GetComponent<LightningManager>()->lightnings.empty(); }},
        {"fire", 1.3636364f,
         [](WeaponWorld& t) {
             t.Base("fireCD", 1e9);  // the fire cooldown's floor: exactly 1000
             t.Buff("fireNum", 1);
             t.player->AddComponent<FireManager>();
         },
         [](WeaponWorld& t) { return t.player->GetComponent<FireManager>()->LaunchInterval(); },
         [](WeaponWorld& t) { return t.player->GetComponent<FireManager>()->time; },
         [](WeaponWorld& t) { return t.Spawned("Fire") > 0; }},
        {"orb carrier", 1.5f,
         [](WeaponWorld& t) {
             t.Base("orbCD", 1);
             t.Buff("orbNum", 1);
             t.player->AddComponent<OrbManager>();
         },
         [](WeaponWorld& t) {
             auto* m = t.player->GetComponent<OrbManager>();
             // The cooldown sits on each orb carrier, not on the manager. With no carrier the -1
             // fails the interval check, which ends the test before the timer callback reaches
             // Orbs.at(0).
             return m->Orbs.empty() ? -1.0f : m->Orbs[0]->LaunchInterval();
         },
         [](WeaponWorld& t) { return t.player->GetComponent<OrbManager>()->Orbs.at(0)->time; },
         [](WeaponWorld& t) { return t.Spawned("OrbBullet") > 0; }},
    };
}

// Checks the exact frame of the launch for each family: nothing one step before the timer passes
// the interval, a launch on the next step, and the timer back at 0.
TEST_F(WeaponManagerTest, EachFamilyLaunchesOnceItsTimerPassesItsInterval) {
    Play();
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        // A fresh avatar per family.
        player = GameObject::Create("Player");
        // Buffs belong to the profile and not to the avatar, so the previous family's would
        // otherwise carry over. Base values do stay changed, but each family sets a different
        // cooldown row.
        profile->ClearBuff();
        f.arm(*this);
        Step();  // Start: the attributes are read (a new orb carrier starts its timer a frame later)
        ASSERT_NEAR(f.intervalNow(*this), f.interval, 1e-4f);
        // Zero or one step may have been counted by now, depending on whether the timer already
        // ran in its first frame.
        const float timer = f.timer(*this);
        EXPECT_LE(timer, 0.02f);
        // Checks the step helper itself. For the sword, 57 steps give 1.14 and 58 give 1.16, which
        // is 0.017 past 1.1428571. Intervals that are whole multiples of 0.02, such as 0.6, may
        // take one step more through float rounding, hence a tolerance just above one step.
        EXPECT_NEAR(StepsToPass(f.interval) * 0.02f, f.interval, 0.0201f);
        // Counts on from the timer's present value with the same float additions. A sword timer
        // already at 0.02 needs 57 more steps, not 58.
        const int left = StepsToPass(f.intervalNow(*this), timer);
        Step(left - 1);
        EXPECT_FALSE(f.launched(*this));
        Step();
        EXPECT_TRUE(f.launched(*this)) << "after " << left << " more steps";
        EXPECT_EQ(f.timer(*this), 0);
        // From here until the next pass assigns a new avatar, player refers to a destroyed object
        // and must not be used.
        GameObject::Destroy(player);
        Step();
    }
}

TEST_F(WeaponManagerTest, ATimerThatPassesItsIntervalFiresOnceAndOwesNothing) {
    Base("swordCD", 1);
    auto* sword = player->AddComponent<FlyingSwordManager>();
    Play();
    // About 43 intervals' worth of time. A timer that subtracted the interval instead of
    // restarting would launch again on each of the following frames.
    sword->time = 50;  // far past the interval
    Step();
    EXPECT_EQ(Count("gongji"), 1);
    EXPECT_EQ(sword->time, 0);
    // Counted from 0: 57 steps must stay silent and the 58th brings the second launch.
    Step(StepsToPass(sword->LaunchInterval()) - 1);
    EXPECT_EQ(Count("gongji"), 1);
    Step();
    EXPECT_EQ(Count("gongji"), 2);
}

// All five timers run side by side, are held for 4 seconds and then released. The sword needs no
// number buff, since it has one sword without it; the others would have nothing to launch.
TEST_F(WeaponManagerTest, PausedTimersStandStillAndResumeWhereTheyStood) {
    Base("swordCD", 1);
    Buff("fruityNum", 1);
    Buff("lightNum", 1);
    Buff("fireNum", 1);
    Buff("orbNum", 1);
    auto* sword = player->AddComponent<FlyingSwordManager>();
    auto* symbol = player->AddComponent<SymbolManager>();
    auto* light = player->AddComponent<LightningManager>();
    auto* fire = player->AddComponent<FireManager>();
    auto* orbs = player->AddComponent<OrbManager>();
    Play();
    Step(9);
    // Taken only after some frames, because the manager creates its carriers itself and the list
    // is empty before.
    const Orb* carrier = orbs->Orbs.at(0).Get();
    const platform::Vector3 ringPlace = carrier->transform()->position();
    const float held[] = {sword->time, symbol->time, light->time, fire->time, carrier->time};
    // Shows that the timer was really running before the pause; otherwise standing still would
    // prove nothing.
    EXPECT_GT(held[0], 0.15f);
    Pause(true);
    ASSERT_TRUE(station->isGamePause);
    Step(200);  // far longer than every interval
    const float now[] = {sword->time, symbol->time, light->time, fire->time, carrier->time};
    // The printed index names the family: 0 sword, 1 symbol, 2 lightning, 3 fire, 4 orb carrier.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(now[i], held[i], 0.02f + 1e-6f) << i;  // the pausing frame may step once
    EXPECT_EQ(Count("gongji"), 0);
    EXPECT_TRUE(symbol->_symbols.empty());
    EXPECT_TRUE(light->lightnings.empty());
    EXPECT_EQ(Spawned("Fire") + Spawned("OrbBullet"), 0);
    testkit::ExpectNear(carrier->transform()->position(), ringPlace, 0.02f);  // the ring stood still
    Pause(false);
    // Resuming has already taken one step, so the remaining count starts from the timer as it is
    // now. Exactly one launch by then means the paused seconds were not made up for.
    Step(StepsToPass(sword->LaunchInterval(), sword->time));
    EXPECT_EQ(Count("gongji"), 1);
}

}  // namespace
}  // namespace corvane
