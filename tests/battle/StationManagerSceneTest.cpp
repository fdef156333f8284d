// "StationScene" headless, as built by the app: loaded through the catalogue, it runs Waiting ->
// Playing -> paused and back -> Settle, its win and lose buttons settle it, and the settle screen is
// asked for by name through the scene's UIManager.
#include <gtest/gtest.h>

#include <string>

#include "app/StationScene.h"
#include "battle/StationManager.h"
#include "core/DevControls.h"
#include "core/TestWorld.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/ui/RectTransform.h"

using namespace corvane;
using platform::AssetCatalogue;
using platform::GameObject;

namespace {

// Loads the stage through the app's own registration and drives it by writing GameState or
// clicking the scene's buttons; the engine must then step before the manager enters the new state.
// The fixture registers its models before the load and keeps the scene's manager in sm. The two
// settle screens are replaced by StubPanel, which counts its UpdateInfo calls, and Panel finds one
// by its full name in the UIManager once it has been made.
class StubPanel : public UIBase {
public:
    explicit StubPanel(std::string name) : name_(std::move(name)) {}
    std::string UIName() const override { return name_; }
    void UpdateInfo() override { ++shown; }
    int shown = 0;

private:
    std::string name_;
};

class StationSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& cat = AssetCatalogue::Get();
        platform::Application::Get().SetSetting(DevControls::kSetting, "1");  // the win and lose buttons
        RegisterStationScene(cat);
        // Stand-ins for models other work provides.
        cat.RegisterModel("Player", [] { return GameObject::Create("Player"); });
        cat.RegisterModel("StationBgMusic", [] { return GameObject::Create("StationBgMusic"); });
        // key is a std::string copied into the factory, because the factory runs after this loop
        // has ended.
        for (std::string key : {"UIPanel/WinPanel", "UIPanel/LosePanel"})
            cat.RegisterModel(key, [key] {
                // Dropping the 8 characters of "UIPanel/" names the object "WinPanel" or
                // "LosePanel"; the stub keeps the full key, which is the name Panel looks up.
                GameObject* go = GameObject::Create<platform::RectTransform>(key.substr(8));
                go->AddComponent<StubPanel>(key);
                return go;
            });
        auto load = platform::Assets::LoadScene("StationScene");
        ASSERT_TRUE(world.engine.RunUntil([&] { return load->IsDone(); }, 1.0f));
        // A load that is done may still have failed, so success is checked apart and the load's
        // error goes into the message.
        ASSERT_TRUE(load->Succeeded()) << load->Error();
        sm = StationManager::Existing();
        ASSERT_NE(sm, nullptr);
    }
    void Frame() { world.engine.Step(); }
    // Gives null while the screen has not been made yet, so tests wait for a non-null result
    // before they read it.
    StubPanel* Panel(const char* name) { return dynamic_cast<StubPanel*>(UIManager::Instance()->GetUIPanel(name)); }

    testkit::TestWorld world{11};
    StationManager* sm = nullptr;
};

TEST_F(StationSceneTest, TheSceneWiresWhatTheStageManagerNeeds) {
    EXPECT_EQ(world.engine.activeSceneName(), "StationScene");
    for (bool wired : {bool(sm->winBtn), bool(sm->loseBtn), bool(sm->gmBtn), bool(sm->GMPanelObj), bool(sm->hpText),
                       bool(sm->tittle), bool(sm->tittleText), bool(sm->StationInfo), bool(sm->expPer),
                       bool(sm->_scrollbar), bool(sm->swordNumText), bool(sm->ftuityNumText), bool(sm->lightNumText),
                       bool(sm->fireNumText), bool(sm->orbText), bool(sm->_rankIcon), bool(sm->_rankName),
                       bool(sm->_rank), bool(sm->zushiParent)})
        EXPECT_TRUE(wired);
    for (const char* pool : {"Enemy", "Buff", "OrbManager", "BulletDamage", "Bullet"})
        EXPECT_NE(platform::Pool::Find(pool), nullptr) << pool;
    UIManager* ui = UIManager::Existing();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->normal && ui->top);
    // The player template arrives some frames after the scene itself. Waiting for it here also
    // lets the log check below cover those frames.
    ASSERT_TRUE(world.engine.RunUntil([&] { return bool(sm->playerPrefab); }, 1.0f));
    EXPECT_FALSE(world.engine.log().Contains("Exception"));
}

TEST_F(StationSceneTest, RunsWaitingPlayingPausedAndBackThenWinsByItsButton) {
    Frame();
    EXPECT_EQ(sm->OldGameState, EGameState::Waiting);
    sm->GameState = EGameState::Playing;  // the prepare screen's start
    Frame();
    EXPECT_EQ(sm->OldGameState, EGameState::Playing);
    EXPECT_FALSE(sm->isGamePause);
    sm->GameState = EGameState::None;  // a modal screen opens
    Frame();
    EXPECT_TRUE(sm->isGamePause);
    sm->GameState = EGameState::Playing;
    Frame();
    EXPECT_FALSE(sm->isGamePause);

    // The click acts at once: GameState and settleState change inside the call, while OldGameState
    // follows on the next frame.
    ASSERT_TRUE(sm->winBtn->Click());
    EXPECT_EQ(sm->GameState, EGameState::Settle);
    EXPECT_EQ(sm->settleState, ESettleState::Win);
    Frame();
    EXPECT_EQ(sm->OldGameState, EGameState::Settle);
    // Entering Settle writes None itself. The frame after that enters None, which is why the game
    // is paused by the time the screen is up.
    EXPECT_EQ(sm->GameState, EGameState::None);
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/WinPanel") != nullptr; }, 1.0f));
    EXPECT_EQ(Panel("UIPanel/WinPanel")->shown, 1);
    EXPECT_EQ(Panel("UIPanel/WinPanel")->transform()->parent(), UIManager::Instance()->normal.Get());
    EXPECT_EQ(Panel("UIPanel/LosePanel"), nullptr);
    EXPECT_TRUE(sm->isGamePause);  // shown paused
}

TEST_F(StationSceneTest, TheLoseButtonSettlesWithTheLoseScreen) {
    Frame();
    sm->GameState = EGameState::Playing;
    Frame();
    ASSERT_TRUE(sm->loseBtn->Click());
    // No Frame() is needed after the click: the steps taken while waiting enter Settle and then
    // make the screen.
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/LosePanel") != nullptr; }, 1.0f));
    EXPECT_EQ(sm->settleState, ESettleState::Lose);
    EXPECT_EQ(Panel("UIPanel/WinPanel"), nullptr);
}

TEST_F(StationSceneTest, TwoWritesInOneFrameEnterOnlyTheLast) {
    Frame();  // waiting
    sm->GameState = EGameState::None;
    sm->GameState = EGameState::Playing;
    Frame();
    EXPECT_EQ(sm->OldGameState, EGameState::Playing);
    EXPECT_FALSE(sm->isGamePause);  // the pause was never entered
    sm->GameState = EGameState::None;
    // Settle replaces the None written just before it, so this frame enters Settle and not the
    // pause. With settleState still None the manager logs the missing result.
    sm->GameState = EGameState::Settle;  // no result yet
    Frame();
    EXPECT_EQ(sm->OldGameState, EGameState::Settle);
    EXPECT_FALSE(sm->isGamePause);
    EXPECT_TRUE(world.engine.log().Contains("结算状态为空"));
}

TEST_F(StationSceneTest, TheConsoleButtonPausesAndOpensThePanel) {
    Frame();
    sm->GameState = EGameState::Playing;
    Frame();
    ASSERT_TRUE(sm->gmBtn->Click());
    EXPECT_TRUE(sm->isShowGMPanel);
    EXPECT_TRUE(sm->GMPanelObj->activeSelf());
    // Half a second is enough for the panel to grow to full size. The pause begins during that
    // time, so the growth has to go on while the game is paused.
    world.engine.RunFor(0.5f);
    EXPECT_TRUE(sm->isGamePause);
    EXPECT_EQ(sm->GMPanelObj->transform()->localScale(), platform::Vector3(1, 1, 1));
}

}  // namespace
