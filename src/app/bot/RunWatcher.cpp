/*
 * Counts what happens in a run from two sources: sound and event notices from the event bus, and
 * the stage's own state, which Observe() polls. The run passes through three one-way marks:
 * started, then settled, then finished once the home scene is back. Capture() copies the stage's
 * figures into the summary at each boss that falls and once more at the settlement, so a run cut
 * short keeps the figures of its last boss.
 */
#include "app/bot/RunWatcher.h"

#include <cstdio>
#include <functional>
#include <string>

#include "battle/SceneLoader.h"
#include "battle/StationManager.h"
#include "core/UIManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "ui/battle/TriadDropPanel.h"

namespace corvane::bot {

namespace {
// Compared with the text sent along with EVENT_PLAY_MUSIC; a sound renamed there would no longer
// be counted.
constexpr const char* kReviveSound = "fuhuo";
constexpr const char* kPickupSound = "getBooster";
}  // namespace

// Both listeners capture this, so they have to leave the bus before the object dies. Pickups stop
// counting at the settlement; revives have no such check.
RunWatcher::RunWatcher(int stage, uint32_t seed, std::ostream* progress) : progress_(progress) {
    summary_.stage = stage;
    summary_.seed = seed;
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_PLAY_MUSIC,
                         DataEventHandlerFunction(&key_, std::function<void(Corvane::EventArgs&)>([this](Corvane::EventArgs& e) {
                             const std::string sound = e.Data().ToString();
                             if (sound == kReviveSound) ++summary_.revives;
                             if (sound == kPickupSound && !settled_) ++summary_.pickups;
                         })));
    bus.AddEventListener(EventDefine::EVENT_SHOW_HUNGRY_GLOVE, EventHandlerFunction(&key_, std::function<void()>([this] {
                             if (!settled_) ++summary_.pickups;
                         })));
}

// The handlers passed here are empty: what ties them to the ones added in the constructor is the
// address of key_.
RunWatcher::~RunWatcher() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_PLAY_MUSIC,
                            DataEventHandlerFunction(&key_, std::function<void(Corvane::EventArgs&)>([](Corvane::EventArgs&) {})));
    bus.RemoveEventListener(EventDefine::EVENT_SHOW_HUNGRY_GLOVE, EventHandlerFunction(&key_, std::function<void()>([] {})));
}

// 0 until play begins, then running, then frozen at the settlement: started at 12 s and settled at
// 100 s gives 88 from then on.
double RunWatcher::stageSeconds() const {
    if (!started_) return 0;
    return (settled_ ? settleTime_ : platform::Engine::Get().time()) - startTime_;
}

// Overwrites the earlier figures; without a stage manager it leaves them as they are.
void RunWatcher::Capture() {
    StationManager* sm = StationManager::Existing();
    if (!sm) return;
    summary_.bosses = sm->killedBossNum;
    summary_.bossCount = StationManager::BossCount();
    summary_.coins = sm->coinOutGame;
    summary_.exp = sm->expOutGame;
    summary_.level = sm->ingamelv;
    summary_.kills = sm->tally.kills();
    summary_.hitsTaken = sm->tally.hitsTaken();
    summary_.minHp = sm->tally.minHealthShare();
    summary_.hp = sm->playerRealHp;
    summary_.fullHp = sm->playerRealHp + sm->totalDamage;
    for (int f = 0; f < BattleTally::kFamilyCount; ++f) summary_.damage[size_t(f)] = sm->tally.damage(f);
    summary_.simSeconds = stageSeconds();
}

void RunWatcher::Observe() {
    platform::Engine& engine = platform::Engine::Get();
    const bool onStage = engine.activeSceneName() == SceneLoader::kStationScene;
    if (!onStage) {
        if (settled_ && engine.activeSceneName() == SceneLoader::kHomeScene) finished_ = true;
        return;
    }
    StationManager* sm = StationManager::Existing();
    if (!sm) return;
    if (!started_ && sm->OldGameState == EGameState::Playing) {
        started_ = true;
        startTime_ = engine.time();
    }
    if (settled_) return;
    // A three-choice screen counts once from the frame it shows until it starts closing.
    UIManager* ui = UIManager::Existing();
    auto* triad = ui ? dynamic_cast<TriadDropPanel*>(ui->GetUIPanel(TriadDropPanel::kName)) : nullptr;
    const bool offerShown = triad && triad->gameObject()->activeInHierarchy() && !triad->closing();
    // Counts only the change from hidden to shown, so an offer that stays up for many frames adds
    // one.
    if (offerShown && !offerShown_) ++summary_.offers;
    offerShown_ = offerShown;
    // Catches up one boss at a time: if the count jumps from 1 to 3 between two calls, bosses 2
    // and 3 each get a line, with the same figures.
    while (bossesSeen_ < sm->killedBossNum) {
        ++bossesSeen_;
        if (bossesSeen_ == 1) summary_.timeToFirstBoss = stageSeconds();
        Capture();
        if (progress_) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "boss %d/%d at %.1f s: health %d/%d, stage level %d, coins %d, kills %d, damage %lld\n",
                          bossesSeen_, StationManager::BossCount(), stageSeconds(), summary_.hp, summary_.fullHp,
                          summary_.level, summary_.coins, summary_.kills, (long long)sm->tally.totalDamage());
            *progress_ << line << std::flush;
        }
    }
    // The settle time must be set before Capture(), because stageSeconds() reads it as soon as
    // settled_ is true.
    if (sm->isSettled) {
        settleTime_ = engine.time();
        settled_ = true;
        Capture();
        summary_.won = sm->settleState == ESettleState::Win;
    }
}

}  // namespace corvane::bot
