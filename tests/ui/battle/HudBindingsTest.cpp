// The profile bindings on texts and the experience bar, and the profile level-up the bar performs.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/RawImage.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/ExpScrollBarUpdate.h"
#include "ui/battle/PlayerIconUpdate.h"
#include "ui/battle/PlayerNameUpdate.h"
#include "ui/battle/TxtUpdate.h"

using namespace corvane;
using corvane::testkit::BattleScreensWorld;

namespace {

// Puts labels and experience bars on bare objects in a booted world, changes the profile through
// its setters and reads back what the widgets show. The order is the same throughout: prepare the
// profile or the level table, create the widgets, step one frame so that they start, then set
// values and compare. Profile and table are shared by all widgets of a test, so two bars hear the
// same experience change and must still agree on one level-up.
class HudBindingsTest : public ::testing::Test {
protected:
    // The Text goes on before the binding, so it is already on the object when T is added. The
    // Text is returned rather than T because the tests compare the shown string.
    template <class T>
    platform::Text* TextWith() {
        platform::GameObject* go = platform::GameObject::Create<platform::RectTransform>("Label");
        auto* t = go->AddComponent<platform::Text>();
        go->AddComponent<T>();
        return t;
    }
    ExpScrollBarUpdate* Bar() {
        platform::GameObject* go = platform::GameObject::Create<platform::RectTransform>("Bar");
        go->AddComponent<platform::Scrollbar>();
        return go->AddComponent<ExpScrollBarUpdate>();
    }
    // Replaces the whole requirement table: needs[i] is the experience asked at level i + 1, so
    // {100, 200} means level 1 needs 100 and level 2 needs 200. The number of rows is also the
    // highest level.
    void Levels(std::vector<int> needs) {
        auto& rows = ReadJson::Instance()->LvItemDatas;
        rows.clear();
        for (size_t i = 0; i < needs.size(); ++i) rows.push_back({int(i) + 1, needs[i]});
    }
    BattleScreensWorld w;
};

TEST_F(HudBindingsTest, TextsShowTheProfileAtStartAndFollowItsEvents) {
    w.profile().SetPlayerName(std::string("青衣"));
    w.profile().SetCoinNum(1234);
    platform::Text* att = TextWith<AttTxtUpdate>();
    platform::Text* hp = TextWith<HpTxtUpdate>();
    platform::Text* coin = TextWith<CoinTxtUpdate>();
    platform::Text* lv = TextWith<LvTxtUpdate>();
    platform::Text* name = TextWith<PlayerNameUpdate>();
    w.engine().Step(1);
    EXPECT_EQ(coin->text(), "1234");  // a bare number
    EXPECT_EQ(lv->text(), std::to_string(w.profile().LV()) + "级");
    EXPECT_EQ(name->text(), "青衣");
    // No frame is stepped between these setters and the checks below, so the labels have to follow
    // inside the setter call itself.
    w.profile().SetAtt(88);
    w.profile().SetHpInGame(950);
    w.profile().SetCoinNum(7);
    w.profile().SetLV(4);
    w.profile().SetPlayerName(std::string("别名"));
    EXPECT_EQ(att->text(), "攻击力：88");
    EXPECT_EQ(hp->text(), "血量：950");
    EXPECT_EQ(coin->text(), "7");
    EXPECT_EQ(lv->text(), "4级");
    EXPECT_EQ(name->text(), "青衣");  // set once, at start
    // The head picture from the login, shown on a raw image when it starts.
    w.profile().PlayerIcon = ReadJson::Instance()->FindIcon("101");
    ASSERT_NE(w.profile().PlayerIcon, nullptr);
    platform::GameObject* head = platform::GameObject::Create<platform::RectTransform>("Head");
    auto* raw = head->AddComponent<platform::RawImage>();
    head->AddComponent<PlayerIconUpdate>();
    w.engine().Step(1);
    EXPECT_EQ(raw->texture(), w.profile().PlayerIcon);
    // The step completes the destruction before the attack changes again. Nothing is compared
    // afterwards; the setter only has to return without reaching the destroyed label.
    platform::GameObject::Destroy(att->gameObject());
    w.engine().Step(1);
    w.profile().SetAtt(5);  // a destroyed binding has left the bus
}

// The requirement of the starting level is used for every level gained: 250 at level 1 holds 100
// twice, which gives level 3 with 50 left, and the bar then shows 50 of level 3's 300.
TEST_F(HudBindingsTest, LevelUpAgainstTheStartingRequirementWithOneBarOrTwo) {
    struct Case {
        int bars, lv, exp, wantLv, wantExp;
        float size;
    } cases[] = {
        {1, 1, 250, 3, 50, 50 / 300.0f},
        {2, 1, 250, 3, 50, 50 / 300.0f},
        {1, 1, 150, 2, 50, 50 / 200.0f},
        {2, 1, 150, 2, 50, 50 / 200.0f},
        {1, 1, 99, 1, 99, 0.99f},
        {2, 3, 300, 4, 0, 0.0f},       // the last level reached: never past the table
        {1, 4, 400, 4, 400, 1.0f},     // exactly the last requirement: stays at the last level
        {2, 2, 5000, 4, 5000, 1.0f},   // beyond the last requirement: the top, experience kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bars << " bars, level " << c.lv << ", exp " << c.exp);
        Levels({100, 200, 300, 400});
        // Experience is cleared before the level is set, so what the previous case kept, such as
        // 400, is not weighed against the new level.
        w.profile().SetExp(0);
        w.profile().SetLV(c.lv);
        std::vector<ExpScrollBarUpdate*> bars;
        for (int i = 0; i < c.bars; ++i) bars.push_back(Bar());
        w.engine().Step(1);
        // The baseline is read after the bars have started, which keeps the saves of the setup out
        // of the count.
        const int saves = w.CountLogged(PlayerData::kSavedLogLine);
        w.profile().SetExp(c.exp);
        EXPECT_EQ(w.profile().LV(), c.wantLv);
        EXPECT_EQ(w.profile().Exp(), c.wantExp);
        for (ExpScrollBarUpdate* bar : bars) EXPECT_NEAR(bar->_scrollbar->size(), c.size, 1e-5f);
        EXPECT_LE(w.CountLogged(PlayerData::kSavedLogLine) - saves, 2);  // the exp set, then one level-up change
        // The bars must be gone before the next case, or they would answer its events along with
        // the new ones.
        for (ExpScrollBarUpdate* bar : bars) platform::GameObject::Destroy(bar->gameObject());
        w.engine().Step(1);
    }
}

TEST_F(HudBindingsTest, SeveralFitsNearTheTopStopAtTheLastLevel) {
    for (int bars : {1, 2}) {
        SCOPED_TRACE(bars);
        Levels({100, 100, 100, 400});
        w.profile().SetExp(0);
        w.profile().SetLV(2);
        std::vector<ExpScrollBarUpdate*> made;
        for (int i = 0; i < bars; ++i) made.push_back(Bar());
        w.engine().Step(1);
        // Level 2 asks 100, but only levels 3 and 4 are left, so 2 x 100 is taken and 150 of the
        // 350 remain. As 350 is below the last requirement of 400, the rule that keeps all
        // experience does not apply.
        w.profile().SetExp(350);  // three times 100 fits, two levels remain
        EXPECT_EQ(w.profile().LV(), 4);
        EXPECT_EQ(w.profile().Exp(), 150);
        for (ExpScrollBarUpdate* bar : made) EXPECT_NEAR(bar->_scrollbar->size(), 150 / 400.0f, 1e-5f);
        for (ExpScrollBarUpdate* bar : made) platform::GameObject::Destroy(bar->gameObject());
        w.engine().Step(1);
    }
}

// Level 2 needs 0 here, which any experience would satisfy without end. Expected instead are an
// unchanged level and experience, a full bar and a logged error.
TEST_F(HudBindingsTest, AZeroRequirementRaisesNothingAndNeverLoops) {
    Levels({100, 0, 300});
    w.profile().SetLV(2);
    ExpScrollBarUpdate* bar = Bar();
    w.engine().Step(1);
    w.profile().SetExp(50);
    EXPECT_EQ(w.profile().LV(), 2);
    EXPECT_EQ(w.profile().Exp(), 50);
    EXPECT_FLOAT_EQ(bar->_scrollbar->size(), 1.0f);
    EXPECT_TRUE(w.Logged(platform::LogType::Error, "needs 0 experience"));
}

}  // namespace
