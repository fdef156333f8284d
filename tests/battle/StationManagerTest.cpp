// The stage state machine on its own: entry actions once per change (the last write of a frame wins),
// the pause flag, the countdown, settling, reviving, the console panel and the bus wiring. The stage
// operations that other work fills are replaced by recorders here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/ResourcesManager.h"
#include "core/TestWorld.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace corvane;
using platform::GameObject;

namespace {

// Stands in for the stage operations and appends one entry per call to a single list, so tests can
// check both how often and in what order the state machine calls them. The decisions about states,
// pausing and settling still run in the base class.
class ProbeStationManager : public StationManager {
public:
    std::vector<std::string> calls;
    void OnGameWaitingStart() override { calls.push_back("setup"); }
    // The override replaces the whole spawn, so it refills the countdown itself. The countdown
    // test relies on this for its period of four frames.
    void CreatMonsters() override {
        calls.push_back("spawn");
        currentdown = Cooldown;
    }
    void RefreashHp(int damage) override { calls.push_back("hp" + std::to_string(damage)); }
    // The co_return makes this a coroutine that ends without waiting. The revive test expects
    // "zushi" before any frame has passed, so the body has to start within the call to Reveive.
    platform::Routine CallZuShi() override {
        calls.push_back("zushi");
        co_return;
    }
    void GetRanke() override { calls.push_back("rank"); }
    void ApplyBgMusicVolume(GameObject* music) override { calls.push_back("music:" + music->name()); }
    // Matches whole entries only: "hp" does not count "hp0", and the music entry has to be asked
    // for with its object name.
    int Count(const std::string& what) const { return int(std::count(calls.begin(), calls.end(), what)); }
};

// Each test gets its own world and a manager that has been created but has not had a frame yet.
// Fields the manager reads when it starts can therefore still be set at the top of a test. The
// game object owns the manager, so a test that destroys it must point sm at a new one before using
// it again.
class StationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sm = GameObject::Create("StationManager")->AddComponent<ProbeStationManager>();
        sm->Cooldown = 100;  // no tick from the countdown unless a test asks for one
    }
    void Frame() { world.engine.Step(1, 0.02f); }
    // Started and set up: the entered state is Waiting.
    void Begin() {
        Frame();
        ASSERT_EQ(sm->OldGameState, EGameState::Waiting);
        // Drops the "rank" and "setup" entries of the start, so later comparisons see only what
        // the test itself caused.
        sm->calls.clear();
    }
    // Writes the state and lets one frame enter it, then forgets what the entry recorded. The
    // "spawn" of entering Playing is thus not in later counts. A failed ASSERT here ends only this
    // helper, and the calling test goes on.
    void Enter(EGameState s) {
        sm->GameState = s;
        Frame();
        ASSERT_EQ(sm->OldGameState, s);
        sm->calls.clear();
    }

    testkit::TestWorld world{3};
    ProbeStationManager* sm = nullptr;
};

TEST_F(StationManagerTest, TheFirstFrameStartsWaitingAndRunsSetupOnce) {
    EXPECT_TRUE(sm->isFirstTriadsDrop);
    EXPECT_TRUE(sm->enemyDics.empty());
    EXPECT_EQ(sm->ingamelv, 1);
    Frame();
    EXPECT_EQ(sm->GameState, EGameState::Waiting);
    EXPECT_EQ(sm->settleState, ESettleState::None);
    // Compares the whole list, so the order counts too: the ranking is requested before setup
    // runs.
    EXPECT_EQ(sm->calls, (std::vector<std::string>{"rank", "setup"}));
    world.engine.Step(5);
    EXPECT_EQ(sm->Count("setup"), 1);
    EXPECT_FALSE(sm->isGamePause);
    EXPECT_EQ(StationManager::Instance(), sm);
}

TEST_F(StationManagerTest, PlayingSpawnsOnEntryThenEachTimeTheCountdownRunsOut) {
    Begin();
    // Set before Playing is entered, because the recorder copies Cooldown into the countdown at
    // the entry spawn.
    sm->Cooldown = 0.05f;
    sm->GameState = EGameState::Playing;
    Frame();
    EXPECT_EQ(sm->Count("spawn"), 1);  // at once, and the playing action not also in this frame
    // 0.05 s in frames of 0.02 s: three frames of countdown, the fourth ticks.
    for (int f = 1; f <= 8; ++f) {
        Frame();
        // Integer division gives the expected steps: frames 1 to 3 expect 1 spawn, frames 4 to 7
        // expect 2, and frame 8 expects 3.
        EXPECT_EQ(sm->Count("spawn"), 1 + f / 4) << "frame " << f;
    }
}

TEST_F(StationManagerTest, WritingPlayingWhilePlayingSpawnsNoExtraTime) {
    Begin();
    Enter(EGameState::Playing);
    // Equal to the state already entered, so no change is seen. With a cooldown of 100 the
    // countdown cannot add a spawn either.
    sm->GameState = EGameState::Playing;
    world.engine.Step(3, 0.02f);
    EXPECT_EQ(sm->Count("spawn"), 0);
}

TEST_F(StationManagerTest, OnlyTheLastStateWrittenInAFrameIsEntered) {
    struct Case {
        const char* what;
        EGameState from;
        EGameState first, second;
        std::vector<std::string> calls;
        bool paused;
    };
    // Each row gives the exact calls expected after two writes with no frame between them. In the
    // fourth row the second write equals the entered state, so nothing runs and the pause simply
    // stays on.
    const Case cases[] = {
        {"paused then resumed, from waiting", EGameState::Waiting, EGameState::None, EGameState::Playing, {"spawn"}, false},
        {"paused then set up, from playing", EGameState::Playing, EGameState::None, EGameState::Waiting, {"setup"}, false},
        {"leaving a pause, then setup", EGameState::None, EGameState::Playing, EGameState::Waiting, {"setup"}, false},
        {"back where it was: nothing runs", EGameState::None, EGameState::Playing, EGameState::None, {}, true},
        {"resumed then paused, from waiting", EGameState::Waiting, EGameState::Playing, EGameState::None, {}, true},
    };
    for (const auto& c : cases) {
        Begin();
        // Begin already ends in Waiting, so only the other starting states need a frame of their
        // own.
        if (c.from != EGameState::Waiting) Enter(c.from);
        sm->GameState = c.first;
        sm->GameState = c.second;
        Frame();
        EXPECT_EQ(sm->calls, c.calls) << c.what;
        EXPECT_EQ(sm->isGamePause, c.paused) << c.what;
        EXPECT_EQ(sm->OldGameState, c.second) << c.what;
        // A fresh manager for the next case.
        GameObject::DestroyImmediate(sm->gameObject());
        // SetUp runs once per test, not once per case, so the loop repeats its work, cooldown
        // included. The new manager has not started yet, and the next Begin takes it to Waiting.
        sm = GameObject::Create("StationManager")->AddComponent<ProbeStationManager>();
        sm->Cooldown = 100;
    }
}

TEST_F(StationManagerTest, TheGamePausesExactlyWhileNoneIsEntered) {
    Begin();
    Enter(EGameState::Playing);
    EXPECT_FALSE(sm->isGamePause);
    sm->GameState = EGameState::None;
    EXPECT_FALSE(sm->isGamePause);  // noticed on the next frame
    Frame();
    EXPECT_TRUE(sm->isGamePause);
    world.engine.Step(3, 0.02f);
    EXPECT_EQ(sm->Count("spawn"), 0);
    sm->GameState = EGameState::Playing;
    Frame();
    EXPECT_FALSE(sm->isGamePause);
    // Enter cleared the first entry's spawn and the paused frames added none, so this 1 comes from
    // the return alone.
    EXPECT_EQ(sm->Count("spawn"), 1);  // every return to playing spawns at once
}

TEST_F(StationManagerTest, SettlingShowsTheScreenByResultAndStaysPausedBehindIt) {
    struct Case {
        bool win;
        const char* panel;
    };
    const Case cases[] = {{true, "UIPanel/WinPanel"}, {false, "UIPanel/LosePanel"}};
    for (const Case& c : cases) {
        Begin();
        Enter(EGameState::Playing);
        Enter(EGameState::None);  // a modal screen is open: settling still happens
        // Win and Lose only write the Settle state; the screen is requested in the frame that
        // enters it.
        if (c.win) sm->Win();
        else sm->Lose();
        EXPECT_EQ(sm->GameState, EGameState::Settle);
        Frame();
        EXPECT_EQ(sm->OldGameState, EGameState::Settle);
        // The two fields differ after this frame: Settle has been entered, and None is already
        // written for the next frame. That next frame turns the pause on.
        EXPECT_EQ(sm->GameState, EGameState::None);
        auto& waiting = ResourcesManager::Instance()->waitingQue;
        ASSERT_EQ(waiting.size(), 1u) << c.panel;
        EXPECT_EQ(waiting.front()->AssetName, c.panel);
        Frame();
        EXPECT_TRUE(sm->isGamePause);
        world.engine.Step(5, 0.02f);
        EXPECT_EQ(sm->Count("spawn"), 0) << "the playing action must not run behind the screen";
        // The resources manager goes as well, so the losing case starts with an empty queue and
        // its size check still means one request.
        GameObject::DestroyImmediate(ResourcesManager::Instance()->gameObject());
        GameObject::DestroyImmediate(sm->gameObject());
        sm = GameObject::Create("StationManager")->AddComponent<ProbeStationManager>();
        sm->Cooldown = 100;
    }
}

TEST_F(StationManagerTest, SettlingWithoutAResultLogsAndShowsNothing) {
    Begin();
    // Written directly, without Win or Lose, so settleState is still None when the stage settles.
    sm->GameState = EGameState::Settle;
    Frame();
    EXPECT_TRUE(world.engine.log().Contains("结算状态为空"));
    EXPECT_EQ(sm->GameState, EGameState::None);
    EXPECT_EQ(ResourcesManager::Existing(), nullptr);  // no screen was asked for
}

TEST_F(StationManagerTest, ReviveResumesWithTheSoundAndTheEscort) {
    Begin();
    std::vector<std::string> sounds;
    int key = 0;
    // The address of key fills the place where the stage's own listeners pass their object; its
    // value is never read.
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_PLAY_MUSIC,
        DataEventHandlerFunction(&key, [&](Corvane::EventArgs& e) { sounds.push_back(e.Data().ToString()); }));
    Enter(EGameState::None);
    // Starts from a nonzero value so that the reset to 0 can be seen.
    sm->totalDamage = 40;
    sm->Reveive();
    EXPECT_EQ(sm->GameState, EGameState::Playing);
    EXPECT_EQ(sounds, (std::vector<std::string>{"fuhuo"}));
    EXPECT_EQ(sm->totalDamage, 0);
    // All this happens inside Reveive, before a frame runs. Leaving the pause and the entry spawn
    // follow in the next frame.
    EXPECT_EQ(sm->calls, (std::vector<std::string>{"hp0", "zushi"}));
    Frame();
    EXPECT_FALSE(sm->isGamePause);
    EXPECT_EQ(sm->Count("spawn"), 1);
}

TEST_F(StationManagerTest, TheKeyAIsADevelopmentControlOffUnlessSwitchedOn) {
    EXPECT_FALSE(sm->devControls) << "a stage made outside the shipped scene has no development keys";
    Begin();
    world.engine.System<platform::Input>().PressKey(platform::KeyCode::A);
    Frame();
    EXPECT_EQ(sm->GameState, EGameState::Waiting);
    EXPECT_EQ(sm->Count("zushi"), 0);
}

TEST_F(StationManagerTest, TheKeyARevivesInAnyState) {
    // Set before Begin, so the control is on from the manager's first frame.
    sm->devControls = true;
    Begin();  // waiting for start
    world.engine.System<platform::Input>().PressKey(platform::KeyCode::A);
    Frame();
    EXPECT_EQ(sm->GameState, EGameState::Playing);
    EXPECT_EQ(sm->Count("zushi"), 1);
    Frame();
    EXPECT_EQ(sm->OldGameState, EGameState::Playing);
    EXPECT_EQ(sm->Count("zushi"), 1);  // once per press
}

TEST_F(StationManagerTest, TheConsolePanelPopsInAndDimsItsBackground) {
    GameObject* panel = GameObject::Create<platform::RectTransform>("GMPanel");
    auto* background = panel->AddComponent<platform::Image>();
    // White and fully transparent at first, so the later check notices a change in both colour and
    // alpha.
    background->SetColor({1, 1, 1, 0});
    panel->SetActive(false);
    sm->GMPanelObj = panel;
    Begin();
    Enter(EGameState::Playing);
    sm->OpenGMpanel();
    EXPECT_TRUE(sm->isShowGMPanel);
    EXPECT_EQ(sm->GameState, EGameState::None);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->localScale(), platform::Vector3::zero());
    world.engine.RunFor(0.15f);
    EXPECT_GT(panel->transform()->localScale().x, 0.0f);
    EXPECT_EQ(background->color().a, 0.0f);  // not before the pop is over
    // Now 0.4 s after opening. The stage has been paused since None was entered, yet the pop still
    // runs to its end.
    world.engine.RunFor(0.25f);
    EXPECT_EQ(panel->transform()->localScale(), platform::Vector3(1, 1, 1));
    EXPECT_EQ(background->color(), (platform::Color{0, 0, 0, 100 / 255.0f}));
    EXPECT_TRUE(sm->isGamePause);
}

TEST_F(StationManagerTest, ListensOnTheBusFromStartUntilDestroyed) {
    auto& bus = EventDispatcher::Instance();
    // The handler's type selects the plain or the data listener map at compile time, and the map
    // is returned by reference, not copied. The search uses equality, so a handler built afresh
    // from the same object and method has to equal the registered one.
    auto has = [&](int id, auto handler) {
        const auto& map = [&]() -> const auto& {
            if constexpr (std::is_same_v<decltype(handler), EventHandlerFunction>) return bus.listener;
            else return bus.dataListners;
        }();
        auto it = map.find(id);
        return it != map.end() && std::find(it->second.begin(), it->second.end(), handler) != it->second.end();
    };
    auto check = [&](bool expected) {
        EXPECT_EQ(has(EventDefine::EVENT_BOSS_KILL, EventHandlerFunction(sm, &StationManager::AddKilledBossNum)), expected);
        EXPECT_EQ(has(EventDefine::EVENT_GET_EXP_IN_GAME, DataEventHandlerFunction(sm, &StationManager::UpdateEXPinGame)), expected);
        EXPECT_EQ(has(EventDefine::EVENT_GET_EXP_OUT_GAME, DataEventHandlerFunction(sm, &StationManager::AddExp)), expected);
        EXPECT_EQ(has(EventDefine::EVENT_GET_COIN_OUT_GAME, DataEventHandlerFunction(sm, &StationManager::AddCoin)), expected);
        EXPECT_EQ(has(EventDefine::EVENT_UPDATE_WEAPON_NUM, EventHandlerFunction(sm, &StationManager::UpdateWeaponNum)), expected);
        EXPECT_EQ(has(EventDefine::EVENT_GAME_RANK_DATA, DataEventHandlerFunction(sm, &StationManager::UpdateRanke)), expected);
        EXPECT_EQ(has(EventDefine::EVENT_GAME_RANK_DATA_SPRITE, DataEventHandlerFunction(sm, &StationManager::UpdateRankeIcon)), expected);
    };
    check(false);  // registered when it starts, not when it is made
    Frame();
    check(true);
    GameObject::Destroy(sm->gameObject());
    // The frame lets the destruction take effect. Checking the whole maps is stricter than
    // check(false), since the emptied ids must be gone too, and it avoids using sm after its
    // object is destroyed.
    Frame();
    EXPECT_TRUE(bus.listener.empty());
    EXPECT_TRUE(bus.dataListners.empty());
}

TEST_F(StationManagerTest, StartMakesTheMusicAndThePlayerTemplateFromTheCatalogue) {
    auto& cat = platform::AssetCatalogue::Get();
    cat.RegisterModel("TestMusic", [] { return GameObject::Create("music"); });
    cat.RegisterModel("TestPlayer", [] { return GameObject::Create("player"); });
    // Both names have to be in place before the first frame, when the manager starts and asks for
    // the models.
    sm->stationsceneBgMusic = "TestMusic";
    sm->addressPlayerPrefab = "TestPlayer";
    Frame();
    // The template arrives some time after the request, so it is still empty after one frame and
    // the test waits up to a second for it.
    EXPECT_FALSE(sm->playerPrefab);
    ASSERT_TRUE(world.engine.RunUntil([&] { return bool(sm->playerPrefab); }, 1.0f));
    EXPECT_EQ(sm->playerPrefab->name(), "player");
    // The second part is the created object's name, "music", not the catalogue key "TestMusic".
    EXPECT_EQ(sm->Count("music:music"), 1);
}

}  // namespace
