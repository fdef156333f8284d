// One stage of "StationScene": its game state, driven once per frame, and the stage's shared values.
//
// Other modules change the state by writing GameState; the next frame notices the change and runs the
// new state's entry action once (only the last value written in a frame counts):
//   None     isGamePause := true (cleared again when None is left)
//   Waiting  stage setup (OnGameWaitingStart)
//   Playing  one spawn tick at once (CreatMonsters); then, each frame, the countdown and a tick when
//            it has run out
//   Settle   the win or lose screen by settleState ("结算状态为空" in the log if there is none), then
//            GameState := None so the screen is shown paused
// The key A revives in any state.
//
// Seams filled by their own work (they exist so the state machine and the bus wiring are complete):
// OnGameWaitingStart, CreatMonsters (stage setup and spawning); RefreashHp, GetRanke and the seven bus
// listeners (in-battle progress); CallZuShi (the revive escort).
#pragma once
#include <map>
#include <string>

#include "battle/EGameState.h"
#include "battle/ESettleState.h"
#include "core/EventArgs.h"
#include "core/MonoSingleton.h"
#include "data/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Pool.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace corvane {

class StationManager : public MonoSingleton<StationManager> {
public:
    static constexpr float kGMPanelPopSeconds = 0.3f;
    static constexpr float kGMPanelDimAlpha = 100 / 255.0f;

    EGameState OldGameState = EGameState::None;  // the state whose entry action last ran
    EGameState GameState = EGameState::None;     // the requested state
    ESettleState settleState = ESettleState::None;
    platform::Ref<platform::Button> winBtn, loseBtn;
    int weight1 = 0;                     // percent chance a spawn tick places a monster
    float distanceCreateMonsters = 0;    // how far ahead of the last spawn the next one goes
    float Cooldown = 0, currentdown = 0; // spawn interval and time left to the next tick (s)
    float position_x = 0, position_z = 0;
    LevelData levelData;
    int killedBossNum = 0;
    int ingamelv = 1;
    InGameLevel InGameLV;
    platform::Ref<platform::Text> tittleText, tittle, expPer, StationInfo;
    platform::Ref<platform::Scrollbar> _scrollbar;
    int coinOutGame = 0, expOutGame = 0;
    platform::Ref<platform::Text> hpText;
    int totalDamage = 0;
    platform::Ref<platform::Text> swordNumText, ftuityNumText, lightNumText, fireNumText, orbText;
    std::string stationsceneBgMusic;    // catalogue key of the background music object
    std::string addressPlayerPrefab;    // catalogue key of the player model
    platform::Ref<platform::RawImage> _rankIcon;
    platform::Ref<platform::Text> _rankName, _rank;
    platform::Ref<platform::Button> gmBtn;
    platform::Ref<platform::GameObject> GMPanelObj;
    bool isShowGMPanel = false;
    bool isHungryGloveGeted = false;
    int playerRealHp = 0;
    std::map<int, EnemyData> enemyDics;
    platform::Ref<platform::Pool> spawnEnemyPool, spawnBuffPool, BulletPool, ObrEnemyPool, BulletDamagePool;
    int indexForEnemyCreating = 0;
    bool isFirstTriadsDrop = true;
    platform::Ref<platform::Transform> zushiParent;
    int zushiCalledNum = 0;
    bool isGamePause = false;
    int weaponLoadedNum = 0;
    platform::Ref<platform::GameObject> playerPrefab;
    std::string lastPlayerName;

    void Win();
    void Lose();
    void Reveive();
    void OpenGMpanel();
    // The stage music object is ready: its audio source plays at the profile's music volume.
    virtual void ApplyBgMusicVolume(platform::GameObject* music);

    // --- seams (see the top of this file) ---
    virtual void OnGameWaitingStart() {}
    virtual void CreatMonsters() {}
    virtual void RefreashHp(int damage);
    virtual platform::Routine CallZuShi();
    virtual void GetRanke() {}
    void AddKilledBossNum() {}
    void UpdateEXPinGame(Corvane::EventArgs& e);
    void AddExp(Corvane::EventArgs& e);
    void AddCoin(Corvane::EventArgs& e);
    void UpdateWeaponNum() {}
    void UpdateRanke(Corvane::EventArgs& e);
    void UpdateRankeIcon(Corvane::EventArgs& e);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    void Enter(EGameState state);
    void EnterSettle();
};

}  // namespace corvane
