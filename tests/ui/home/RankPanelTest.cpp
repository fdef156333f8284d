// The ranking tab: the read asked for on every visit, rows filled when the heads are in (reused by
// position, hidden past a shorter read), the top-three colours, the progress text, the own row, the
// offline notice, and the settlement's wish to open this tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/Texture.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::GameObject;

namespace {

// The server client as it behaves online: it records the reads; the test answers them.
class OnlineAppInterface : public AppInterface {
public:
    // Answering true sends the ranking tab down its online path; the offline test simply does not
    // create this object.
    bool IsServerConfigured() const override { return true; }
    // Only notes the request, so the test decides when and with what the answer comes. Because the
    // head pictures are cleared here, a test has to add its textures after the tab was opened, or
    // this read would drop them.
    void GetLeardBoard(int begin, int count) override {
        reads.push_back({begin, count});
        _playRankSprites.clear();
    }
    struct Read {
        int begin, count;
    };
    // In call order, so its size tells how many reads the visits caused.
    std::vector<Read> reads;
};

// Unlike a fixture that boots in SetUp, this one leaves Boot to each test, because the table
// override and the online client have to be in place before the scene starts.
class RankPanelTest : public ::testing::Test {
protected:
    // Five boss rows in the level HP table: a score is stage x 5 + bosses.
    void UseFiveBossRows() {
        // Rows 1, 2, 4, 6 and 8 get isBoss 1: the four odd values of i plus i = 0 make five.
        std::string doc = "[";
        for (int i = 0; i < 8; ++i)
            doc += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i + 1) + ",\"isBoss\":" +
                   (i % 2 == 1 || i == 0 ? "1" : "0") + ",\"hp\":1}";
        home.data.OverrideTable("levelHpConfig", doc + "]");
    }
    // Called before Boot, so that the home scene finds this client. Answer reaches it later
    // through AppInterface::Instance().
    OnlineAppInterface* GoOnline() {
        GameObject* go = GameObject::Create("AppInterface");
        return go->AddComponent<OnlineAppInterface>();
    }
    // The rows are stored before the event goes out, since the panel fills itself from them when
    // the event arrives. An empty list is a valid answer and hides every row.
    void Answer(std::vector<playRankData> rows) {
        AppInterface::Instance()->_playRankDatas = std::move(rows);
        EventDispatcher::Instance().Dispatch(EventDefine::EVENT_RANKSPRITEOVER);
    }
    // Scores fall by one from 100, so Rows(5) ends at 96. The ids "p0", "p1" and so on are the
    // keys under which head textures are looked up, and the head address is left empty.
    std::vector<playRankData> Rows(int n) {
        std::vector<playRankData> rows;
        for (int i = 0; i < n; ++i) rows.emplace_back("p" + std::to_string(i), "玩家" + std::to_string(i), 100 - i, "");
        return rows;
    }
    // The tab, and a frame for the panel to start listening (an answer never comes in the same frame).
    void OpenRankTab() {
        home.home()->bottomToggles.at(3)->Click();
        home.engine().Step();
    }
    // Null when no row was ever made at this position. A row hidden by a shorter read is still
    // returned, so callers check the active count separately.
    InfoItem* Row(int i) {
        platform::Transform* content = home.rank()->content.Get();
        return i < content->childCount() ? content->GetChild(i)->gameObject()->GetComponent<InfoItem>() : nullptr;
    }
    // Adds each child's own active flag as 0 or 1, so rows kept for reuse but hidden do not count.
    int ActiveRows() {
        int n = 0;
        for (platform::Transform* c : home.rank()->content->children()) n += c->gameObject()->activeSelf();
        return n;
    }

    testkit::HomeWorld home;
};

TEST_F(RankPanelTest, ARowShowsStageAndBossesOfItsScoreAndTheTopThreeColours) {
    UseFiveBossRows();
    OnlineAppInterface* server = GoOnline();
    ASSERT_TRUE(home.Boot()) << home.Problems();
    OpenRankTab();
    ASSERT_EQ(server->reads.size(), 1u);
    EXPECT_EQ(server->reads[0].begin, 0);
    EXPECT_EQ(server->reads[0].count, 50);
    EXPECT_EQ(home.rank()->offlineTip->text(), RankPanel::kLoadingTip);

    auto rows = Rows(5);
    // 7 = 1 x 5 + 2, which should read as stage 1 with 2 of 5 bosses.
    rows[0].Count = 7;
    rows[1].Head = "http://127.0.0.1/head1.png";
    // 2 x 2 pixels with four bytes each need the 16 bytes given here.
    auto head = std::make_shared<platform::Texture>("head1", 2, 2, std::vector<uint8_t>(16, 200));
    server->_playRankSprites["p1"] = head;
    rows[2].Head = "http://127.0.0.1/missing.png";  // its download failed: no texture for it
    Answer(rows);

    EXPECT_FALSE(home.rank()->offlineTip->gameObject()->activeSelf());
    // Fatal on purpose: the checks below dereference Row(i), which is null for a missing row.
    ASSERT_EQ(ActiveRows(), 5);
    EXPECT_EQ(Row(0)->_Level->text(), "第1关 2/5");
    // This row keeps its score of 99 = 19 x 5 + 4.
    EXPECT_EQ(Row(1)->_Level->text(), "第19关 4/5");
    const char* colours[] = {"#FFD14DA2", "#80ABFF46", "#FFAC8132"};
    for (int i = 0; i < 5; ++i) {
        InfoItem* row = Row(i);
        EXPECT_EQ(row->_lv->text(), std::to_string(i + 1));
        EXPECT_EQ(row->_playerName->text(), rows[size_t(i)].Name);
        if (i < 3) {
            EXPECT_TRUE(row->_mask->gameObject()->activeSelf()) << i;
            EXPECT_EQ(row->_mask->color(), ReadJson::GetColor(colours[i])) << i;
        } else {
            EXPECT_FALSE(row->_mask->gameObject()->activeSelf()) << "no highlight from the fourth on";
        }
    }
    EXPECT_EQ(Row(1)->_icon->texture(), head);
    const auto templateIcon = home.rank()->infoItemPrefab->GetComponent<InfoItem>()->_icon->texture();
    EXPECT_EQ(Row(0)->_icon->texture(), templateIcon) << "an empty head keeps the template's picture";
    EXPECT_EQ(Row(2)->_icon->texture(), templateIcon);
    // The last two hex digits are the alpha: A2 is 162, so about 0.635.
    EXPECT_FLOAT_EQ(ReadJson::GetColor(colours[0]).a, 0xA2 / 255.0f);
}

TEST_F(RankPanelTest, AShorterReadHidesTheRowsBeyondItAndALongerOneReusesThem) {
    GoOnline();
    ASSERT_TRUE(home.Boot()) << home.Problems();
    OpenRankTab();
    Answer(Rows(5));
    // Held across the next reads to show that the first row stays the same object and is not built
    // anew.
    platform::Ref<GameObject> first(Row(0)->gameObject());
    EXPECT_EQ(ActiveRows(), 5);
    Answer(Rows(2));
    EXPECT_EQ(ActiveRows(), 2);
    EXPECT_EQ(home.rank()->content->childCount(), 5) << "rows are kept for reuse";
    Answer(Rows(4));
    EXPECT_EQ(ActiveRows(), 4);
    EXPECT_EQ(Row(0)->gameObject(), first.Get());
    // Row 3 was hidden by the two-row read, so it has to be both shown again and filled again.
    EXPECT_EQ(Row(3)->_lv->text(), "4");
    EXPECT_FALSE(Row(3)->_mask->gameObject()->activeSelf());
    Answer({});
    EXPECT_EQ(ActiveRows(), 0);
}

// A row reused by a later read shows its new player's head, or the template's icon when the new player
// has none or its download failed: never the face of the player who had the row before.
TEST_F(RankPanelTest, AReusedRowNeverKeepsThePreviousPlayersFace) {
    OnlineAppInterface* server = GoOnline();
    ASSERT_TRUE(home.Boot()) << home.Problems();
    OpenRankTab();
    const auto templateIcon = home.rank()->infoItemPrefab->GetComponent<InfoItem>()->_icon->texture();
    auto face = std::make_shared<platform::Texture>("face", 2, 2, std::vector<uint8_t>(16, 90));
    auto rows = Rows(3);
    for (auto& r : rows) r.Head = "http://127.0.0.1/" + r.Pid + ".png";
    for (auto& r : rows) server->_playRankSprites[r.Pid] = face;
    Answer(rows);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Row(i)->_icon->texture(), face) << i;

    // The next read: other players in the same rows; one has no head, one's download failed.
    server->_playRankSprites.clear();
    auto next = Rows(3);
    next[0].Pid = "q0";
    next[1].Pid = "q1";
    next[1].Head = "http://127.0.0.1/refused.png";
    auto other = std::make_shared<platform::Texture>("other", 2, 2, std::vector<uint8_t>(16, 30));
    next[2].Pid = "q2";
    next[2].Head = "http://127.0.0.1/q2.png";
    server->_playRankSprites["q2"] = other;
    Answer(next);
    EXPECT_EQ(Row(0)->_icon->texture(), templateIcon) << "no head";
    EXPECT_EQ(Row(1)->_icon->texture(), templateIcon) << "a head that did not come";
    EXPECT_EQ(Row(2)->_icon->texture(), other);
}

TEST_F(RankPanelTest, EveryVisitScrollsToTheTopAsksAgainAndFillsTheOwnRow) {
    OnlineAppInterface* server = GoOnline();
    ASSERT_TRUE(home.Boot()) << home.Problems();
    // Set before the tab opens, since the own row is checked right after the visit begins.
    home.profile()->SetCurrentLevel(6);
    OpenRankTab();
    InfoItem* mine = home.rank()->myInfo.Get();
    EXPECT_EQ(mine->_playerName->text(), testkit::HomeWorld::kPlayerNickname) << "the name the login stored";
    EXPECT_EQ(mine->_Level->text(), "第6关");
    EXPECT_EQ(mine->_lv->text(), "");
    Answer(Rows(12));  // longer than the view
    home.engine().Step();
    // Moves the list away from the top, so that the zero position after the second visit proves a
    // reset.
    home.rank()->content->SetLocalPosition({0, 300, 0});
    home.home()->bottomToggles.at(2)->Click();
    OpenRankTab();
    EXPECT_EQ(server->reads.size(), 2u);
    EXPECT_EQ(home.rank()->content->localPosition(), platform::Vector3::zero());
}

TEST_F(RankPanelTest, OfflineTheTabSaysSoInOneLineInsteadOfWaiting) {
    // No online client was created, so the panel meets an unconfigured server.
    ASSERT_TRUE(home.Boot()) << home.Problems();
    OpenRankTab();
    EXPECT_TRUE(home.rank()->offlineTip->gameObject()->activeInHierarchy());
    EXPECT_EQ(home.rank()->offlineTip->text(), RankPanel::kOfflineTip);
    EXPECT_EQ(home.rank()->offlineTip->text().find('\n'), std::string::npos);
    EXPECT_EQ(ActiveRows(), 0);
    EXPECT_TRUE(home.engine().log().Contains(AppInterface::kNotConfiguredLog));
}

TEST_F(RankPanelTest, ComingHomeFromTheSettlementsRankingChoiceOpensTheRankingTab) {
    ASSERT_TRUE(home.Boot()) << home.Problems();
    // Set on the profile because it has to outlive the change of scene that GoHome makes.
    home.profile()->isOpenRank = true;
    ASSERT_TRUE(home.GoHome()) << home.Problems();
    EXPECT_EQ(home.ActivePanels(), "00010");
    EXPECT_TRUE(home.home()->bottomToggles.at(3)->isOn());

    EXPECT_FALSE(home.profile()->isOpenRank) << "a wish for one visit";
    ASSERT_TRUE(home.GoHome()) << home.Problems();  // home again, say from the prepare screen
    EXPECT_EQ(home.ActivePanels(), "00100");
}

TEST(InfoItemText, ProgressSplitsTheScoreIntoStageAndBosses) {
    EXPECT_EQ(InfoItem::ProgressText(7, 5).Written(), "第1关 2/5");
    EXPECT_EQ(InfoItem::ProgressText(0, 5).Written(), "第0关 0/5");
    EXPECT_EQ(InfoItem::ProgressText(105, 21).Written(), "第5关 0/21");
    EXPECT_EQ(InfoItem::ProgressText(7, 0).Written(), "第7关") << "a table without boss rows divides by nothing";
}

}  // namespace
