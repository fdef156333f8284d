// The symbol family: symbols hovering around the player, the levitation second, the +-45 degree fan
// from each symbol (the -x side first), every symbol flying at the first point found, one monster at
// most each, a flight whose target fell behind, and the next cycle only after the last symbol is done.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/weapons/Symbol.h"
#include "battle/weapons/SymbolManager.h"
#include "battle/weapons/WeaponTestKit.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;

class SymbolTest : public testkit::WeaponWorld {
public:
    SymbolManager* Arm(int symbols) {
        Base("fruityCD", 1);  // 0.6 s
        Buff("fruityNum", symbols);
        auto* m = player->AddComponent<SymbolManager>();
        Play();
        return m;
    }
    void Summon(SymbolManager* m) {
        ASSERT_TRUE(w.engine().RunUntil([m] { return !m->_symbols.empty(); }, 3, 0.02f));
    }
    std::vector<Symbol*> Out(SymbolManager* m) {
        std::vector<Symbol*> out;
        for (auto& s : m->_symbols) out.push_back(s.Get());
        return out;
    }
};

TEST_F(SymbolTest, SymbolsHoverAtTheirOwnSpotsAroundThePlayerAndFollowIt) {
    SymbolManager* m = Arm(3);
    Summon(m);
    ASSERT_EQ(m->_symbols.size(), 3u);
    EXPECT_TRUE(m->isLevitation);
    Step(60);
    EXPECT_FALSE(m->isLevitation);  // one second
    player->transform()->SetPosition({0.5f, 0, 7});
    Step();
    for (Symbol* s : Out(m)) {
        const Vector3 p = s->transform()->position();
        EXPECT_NEAR(p.x, 0.5f + std::cos(s->randRadian) * s->gen_r, 1e-5f);
        EXPECT_NEAR(p.y, s->value, 1e-5f);
        EXPECT_NEAR(p.z, 7 + std::sin(s->randRadian) * s->gen_r, 1e-5f);
        EXPECT_GE(s->gen_r, 0.5f);
        EXPECT_LE(s->gen_r, 1.0f);
        EXPECT_GE(s->value, 0.5f);
        EXPECT_LE(s->value, 1.0f);
        EXPECT_FALSE(s->isAtk);
    }
    EXPECT_EQ(Spawned("Symbol"), 3);
    Step(200);  // nothing seen: they hover on, and no new symbols come
    EXPECT_EQ(Spawned("Symbol"), 3);
}

TEST_F(SymbolTest, AMonsterSeenDuringTheLevitationIsAttackedOnceItIsOver) {
    GameObject* monster = Monster({0.3f, 0, 6});
    SymbolManager* m = Arm(3);
    Summon(m);
    const double summoned = w.engine().time();
    const std::vector<Symbol*> symbols = Out(m);
    Step(2);
    for (Symbol* s : symbols) EXPECT_TRUE(s->isAtk);  // ordered at once, all of them
    ASSERT_TRUE(w.engine().RunUntil([&] { return w.engine().time() - summoned > 0.95; }, 2, 0.02f));
    for (Symbol* s : symbols) EXPECT_LT(s->transform()->position().z, 1.5f);  // still hovering
    ASSERT_TRUE(w.engine().RunUntil([&] { return Probe(monster)->hits.size() == 3; }, 4, 0.02f))
        << Probe(monster)->hits.size();
    EXPECT_TRUE(m->_symbols.empty());
    EXPECT_EQ(Spawned("Symbol"), 0);
}

TEST_F(SymbolTest, AllSymbolsFlyAtTheFirstPointFoundAndEachHitsOneMonsterAtMost) {
    SymbolManager* m = Arm(4);
    Summon(m);
    Step(60);  // levitation over
    GameObject* first = Monster({-0.2f, 0, 8});
    Step();
    ASSERT_TRUE(Out(m).front()->isAtk);
    GameObject* later = Monster({3, 0, 8});  // also in reach of the fans, but found after
    GameObject* behind = Monster({-0.2f, 0, 10});  // in the line of flight behind the first
    ASSERT_TRUE(w.engine().RunUntil([m] { return m->_symbols.empty(); }, 4, 0.02f));
    EXPECT_EQ(Probe(first)->hits.size(), 4u);
    EXPECT_TRUE(Probe(later)->hits.empty());
    EXPECT_TRUE(Probe(behind)->hits.empty());
    EXPECT_TRUE(m->_symbols.empty());
}

TEST_F(SymbolTest, ASymbolWhoseTargetFellBehindEndsAtOnceAtItsTarget) {
    GameObject* monster = Monster({0, 0, 4});
    SymbolManager* m = Arm(2);
    Summon(m);
    Step(2);
    const std::vector<Symbol*> symbols = Out(m);
    ASSERT_TRUE(symbols[0]->isAtk);
    player->transform()->SetPosition({0, 0, 9});  // the player runs past the point during the levitation
    GameObject::Destroy(monster);
    Step(55);
    ASSERT_FALSE(m->isLevitation);
    Step(2);
    EXPECT_TRUE(m->_symbols.empty());
    for (Symbol* s : symbols) {
        EXPECT_FALSE(s->gameObject()->activeSelf());
        EXPECT_NEAR(s->transform()->position().z, 4, 1e-4f);  // placed at its target, never flown backwards
    }
}

TEST_F(SymbolTest, TheNextCycleComesOnlyAfterTheLastSymbolIsDoneAndTheCooldownHasRun) {
    GameObject* monster = Monster({0, 0, 5});
    SymbolManager* m = Arm(1);
    Summon(m);
    ASSERT_TRUE(w.engine().RunUntil([m] { return m->_symbols.empty(); }, 4, 0.02f));
    EXPECT_EQ(Probe(monster)->hits.size(), 1u);
    const float held = m->time;
    EXPECT_EQ(held, 0);  // the timer stood while the symbol was out
    Step(StepsToPass(m->LaunchInterval()) - 1);
    EXPECT_TRUE(m->_symbols.empty());
    Step();
    EXPECT_EQ(m->_symbols.size(), 1u);
}

TEST_F(SymbolTest, TheFanTestsTheMinusXSideFirst) {
    SymbolManager* m = Arm(1);
    Summon(m);
    Step(60);
    const Vector3 at = Out(m).front()->transform()->position();
    const float sx = std::sin(25 * platform::kDeg2Rad) * 6, sz = std::cos(25 * platform::kDeg2Rad) * 6;
    GameObject* left = Monster({at.x - sx, 0, at.z + sz});
    GameObject* right = Monster({at.x + sx, 0, at.z + sz});
    Step();
    ASSERT_TRUE(w.engine().RunUntil([m] { return m->_symbols.empty(); }, 4, 0.02f));
    EXPECT_EQ(Probe(left)->hits.size(), 1u);
    EXPECT_TRUE(Probe(right)->hits.empty());
}

}  // namespace
}  // namespace corvane
