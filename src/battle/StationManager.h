// One stage of "StationScene": its game state, driven once per frame, stage setup and spawning, and the
// in-stage progress (experience and level, bosses, coins, health, weapon counts, the rank strip).
//
// Other modules change the state by writing GameState; the next frame notices the change and runs the
// new state's entry action once (only the last value written in a frame counts):
//   None     isGamePause := true (cleared again when None is left)
//   Waiting  stage setup (OnGameWaitingStart)
//   Playing  one spawn tick at once (CreatMonsters); then, each frame, the countdown and a tick when
//            it has run out
//   Settle   the win or lose screen by settleState ("结算状态为空" in the log if there is none), then
//            GameState := None so the screen is shown paused
// The key A revives in any state while the development controls are on (see DevControls).
//
// A stage settles once. After Win or Lose nothing moves the state again: a write of another state is
// put back (to Settle until its entry ran, to None afterwards), no revive, three-choice or second
// settlement screen opens, and the revive and three-choice screens still open are closed.
// A stage whose spawn sequence is used up with bosses still missing is lost once nothing is left alive
// on the track, so it always ends.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "battle/BattleTally.h"
#include "battle/EGameState.h"
#include "battle/ESettleState.h"
#include "core/EventArgs.h"
#include "core/MonoSingleton.h"
#include "data/TableRecords.h"
#include "platform/AssetOperation.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Pool.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class ReadJson;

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
    bool rankAvailable = true;  // the leaderboard's availability as the strip last saw it
    bool devControls = false;  // the key A revives; off unless the scene switches it on (DevControls::Enabled())
    bool isSettled = false;   // Win or Lose was called: the stage's result is fixed
    BattleTally tally;        // damage per weapon family and kills, for the bot and the run report

    // Sub-pool options shared by every model of the five pools.
    static platform::PoolOptions StagePoolOptions();

    void Win();
    void Lose();
    void Reveive();
    void OpenGMpanel();
    // The stage music object is ready: its audio source plays at the profile's music volume.
    virtual void ApplyBgMusicVolume(platform::GameObject* music);

    // --- stage setup and spawning ---
    // Throws, naming the table and row, when the level row is missing or its monster lists are short.
    virtual void OnGameWaitingStart();
    virtual void CreatMonsters();
    void CreatEnemyPoolFromAddressabls(const platform::AssetHandle& handle);
    void CreatBuffPoolFromAddressabls(const platform::AssetHandle& handle);
    void CreatObrEnemyPoolFromAddressabls(const platform::AssetHandle& handle);
    void CreatBulletDamagePoolFromAddressabls(const platform::AssetHandle& handle);
    void CreatBulletPoolFromAddressabls(const platform::AssetHandle& handle);

    // --- in-stage progress ---
    virtual void RefreashHp(int damage);
    virtual platform::Routine CallZuShi();
    // The rank strip says kRankUnavailable while the leaderboard cannot be reached (no server set, or
    // the last read or lookup failed); a lookup answered later fills it again.
    static constexpr const char* kRankUnavailable = "排行榜暂不可用";
    virtual void GetRanke();
    void ShowRankUnavailable();
    void UpdateRank();
    int ReturnCoinNum() const { return coinOutGame; }
    int ReturnExpNum() const { return expOutGame; }
    void AddKilledBossNum();
    void UpdateEXPinGame(Corvane::EventArgs& e);
    void AddExp(Corvane::EventArgs& e);
    void AddCoin(Corvane::EventArgs& e);
    void UpdateWeaponNum();
    void UpdateRanke(Corvane::EventArgs& e);
    void UpdateRankeIcon(Corvane::EventArgs& e);

    // The loaded tables; throws when there is no data hub (a stage cannot run without them).
    static ReadJson& Tables();
    // The number of boss rows of the level HP table (B); 0 without tables.
    static int BossCount();
    // True when the boss now dying is the stage's last: its death wins the stage.
    bool IsLastBoss() const { return killedBossNum + 1 >= BossCount(); }
    // A modal screen (revive, three-choice) may open and pause the stage: false once it has settled.
    bool CanOpenModal() const { return !isSettled; }
    // The three-choice screen opens and the stage pauses (unless the stage has settled).
    void OpenTriadDrop();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    void Enter(EGameState state);
    void EnterSettle();
    void SetLevelTitles();
    // The spawn tick's two kinds of placement.
    void SpawnMonster(const LevelHpConfig& row);
    void SpawnPickupPair();
    // Loads `key` into `pool` through `handler`; an unregistered model is skipped with a warning.
    void LoadIntoPool(const std::string& key, void (StationManager::*handler)(const platform::AssetHandle&));
    // The weapon pools count their ready models; the sixth sends EVENT_ADD_WEAPON_TO_PLAYER once.
    void CountWeaponModel();
    // Spawning is over with bosses left and nothing alive on the track: the stage is lost.
    void CheckRunOut();

    bool settleEntered_ = false;     // the Settle entry of the result ran
    bool weaponsAnnounced_ = false;  // EVENT_ADD_WEAPON_TO_PLAYER was sent this stage
    std::vector<platform::AssetHandle> poolLoads_;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<StationManager> {
    static constexpr const char* kClass = "StationManager";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(StationManager, tittle),
        CORVANE_BIND(StationManager, tittleText),
        CORVANE_BIND(StationManager, StationInfo),
        CORVANE_BIND(StationManager, _scrollbar),
        CORVANE_BIND(StationManager, expPer),
        CORVANE_BIND(StationManager, hpText),
        CORVANE_BIND(StationManager, swordNumText),
        CORVANE_BIND(StationManager, ftuityNumText),
        CORVANE_BIND(StationManager, lightNumText),
        CORVANE_BIND(StationManager, fireNumText),
        CORVANE_BIND(StationManager, orbText),
        CORVANE_BIND(StationManager, _rankIcon),
        CORVANE_BIND(StationManager, _rankName),
        CORVANE_BIND(StationManager, _rank),
        CORVANE_BIND(StationManager, winBtn),
        CORVANE_BIND(StationManager, loseBtn),
        CORVANE_BIND(StationManager, gmBtn)};
};

}  // namespace corvane
