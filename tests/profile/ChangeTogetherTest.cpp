// Several profile changes stored once: events as usual, one device save at the end, nesting, and a
// failure part way putting the live record back with nothing stored.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "profile/EquipMentTestKit.h"

namespace corvane {
namespace {

class ChangeTogetherTest : public testkit::ProfileTest {};

TEST_F(ChangeTogetherTest, ChangesSendTheirEventsAtOnceAndStoreOnceAtTheEnd) {
    std::vector<std::string> seen;  // what listeners saw, in order
    auto& bus = EventDispatcher::Instance();
    int key = 0;
    bus.AddEventListener(EventDefine::EVENT_COIN_ADD, EventHandlerFunction(&key, std::function<void()>([&] {
                             seen.push_back("coins " + std::to_string(profile->CoinNum()) + " saves " + std::to_string(Saves()));
                         })));
    bus.AddEventListener(EventDefine::EVENT_EXP_ADD, EventHandlerFunction(&key, std::function<void()>([&] {
                             seen.push_back("exp " + std::to_string(profile->Exp()));
                         })));
    const int saves = Saves();
    profile->ChangeTogether([&] {
        profile->SetCoinNum(50);
        profile->SetExp(7);
        profile->ChangeTogether([&] { profile->SetSignInDays(3); });  // nested: no save of its own
        EXPECT_TRUE(profile->InChange());
        EXPECT_EQ(Saves(), saves);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 50 saves " + std::to_string(saves), "exp 7"}));
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(profile->InChange());
    ExpectStoredIsLive();

    // Nothing asked for a save: nothing stored.
    profile->ChangeTogether([] {});
    EXPECT_EQ(Saves(), saves + 1);
}

TEST_F(ChangeTogetherTest, AFailurePartWayPutsTheProfileBackAndStoresNothing) {
    profile->SetCoinNum(100);
    EquipMentPtr kept = profile->CreatEquip(tables->WeaponTables[0], 2);
    kept->AddEnhance();
    profile->SavaDataByWxStorage();
    const std::string before = *Stored();
    const int saves = Saves();
    EXPECT_THROW(profile->ChangeTogether([&] {
        profile->SetCoinNum(0);
        profile->CreatEquip(tables->WeaponTables[1], 1);
        profile->Equipment_Has()[0]->AddEnhance();
        profile->CreatEquip(999999, 1, 1);  // no such kind: throws
    }),
                 std::runtime_error);
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(*Stored(), before);
    EXPECT_EQ(SaveJson::Write(tables->savaData), before);  // coins, bag and enhancement as they were
    EXPECT_EQ(profile->CoinNum(), 100);
    ASSERT_EQ(profile->Equipment_Has().size(), 1u);
    EXPECT_EQ(profile->Equipment_Has()[0], kept);  // the same object, its values put back
    EXPECT_EQ(kept->GetEnhance(), 1);
    EXPECT_TRUE(w.Logged(platform::LogType::Error, "as it was before"));
    // And the next change works as usual.
    profile->SetCoinNum(5);
    EXPECT_EQ(Saves(), saves + 1);
}

}  // namespace
}  // namespace corvane
