#include "battle/StationManager.h"

#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "core/UIManager.h"
#include "profile/PlayerData.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace corvane {

using platform::Ref;

void StationManager::Start() {
    settleState = ESettleState::None;
    OldGameState = EGameState::None;
    GameState = EGameState::Waiting;  // the first frame runs stage setup

    Ref<StationManager> self(this);
    if (winBtn) winBtn->onClick.AddListener([self] { if (self) self->Win(); });
    if (loseBtn) loseBtn->onClick.AddListener([self] { if (self) self->Lose(); });

    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_BOSS_KILL, EventHandlerFunction(this, &StationManager::AddKilledBossNum));
    bus.AddEventListener(EventDefine::EVENT_GET_EXP_IN_GAME,
                         DataEventHandlerFunction(this, &StationManager::UpdateEXPinGame));
    bus.AddEventListener(EventDefine::EVENT_GET_EXP_OUT_GAME, DataEventHandlerFunction(this, &StationManager::AddExp));
    bus.AddEventListener(EventDefine::EVENT_GET_COIN_OUT_GAME, DataEventHandlerFunction(this, &StationManager::AddCoin));
    bus.AddEventListener(EventDefine::EVENT_UPDATE_WEAPON_NUM,
                         EventHandlerFunction(this, &StationManager::UpdateWeaponNum));
    bus.AddEventListener(EventDefine::EVENT_GAME_RANK_DATA, DataEventHandlerFunction(this, &StationManager::UpdateRanke));
    bus.AddEventListener(EventDefine::EVENT_GAME_RANK_DATA_SPRITE,
                         DataEventHandlerFunction(this, &StationManager::UpdateRankeIcon));

    if (!stationsceneBgMusic.empty()) {
        auto music = platform::Assets::Instantiate(stationsceneBgMusic);
        music->Completed.Add(this, [this](const platform::AssetHandle& h) {
            if (h->Succeeded() && h->Instance()) ApplyBgMusicVolume(h->Instance());
        });
    }
    if (!addressPlayerPrefab.empty()) {
        auto player = platform::Assets::Instantiate(addressPlayerPrefab);
        player->Completed.Add(this, [this](const platform::AssetHandle& h) {
            if (h->Succeeded()) playerPrefab = h->Instance();
        });
    }
    GetRanke();
    if (gmBtn) gmBtn->onClick.AddListener([self] { if (self) self->OpenGMpanel(); });
}

void StationManager::OnDestroy() {
    MonoSingleton<StationManager>::OnDestroy();
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_BOSS_KILL, EventHandlerFunction(this, &StationManager::AddKilledBossNum));
    bus.RemoveEventListener(EventDefine::EVENT_GET_EXP_IN_GAME,
                            DataEventHandlerFunction(this, &StationManager::UpdateEXPinGame));
    bus.RemoveEventListener(EventDefine::EVENT_GET_EXP_OUT_GAME, DataEventHandlerFunction(this, &StationManager::AddExp));
    bus.RemoveEventListener(EventDefine::EVENT_GET_COIN_OUT_GAME,
                            DataEventHandlerFunction(this, &StationManager::AddCoin));
    bus.RemoveEventListener(EventDefine::EVENT_UPDATE_WEAPON_NUM,
                            EventHandlerFunction(this, &StationManager::UpdateWeaponNum));
    bus.RemoveEventListener(EventDefine::EVENT_GAME_RANK_DATA,
                            DataEventHandlerFunction(this, &StationManager::UpdateRanke));
    bus.RemoveEventListener(EventDefine::EVENT_GAME_RANK_DATA_SPRITE,
                            DataEventHandlerFunction(this, &StationManager::UpdateRankeIcon));
}

void StationManager::Update() {
    if (OldGameState != GameState) {
        if (OldGameState == EGameState::None) isGamePause = false;
        OldGameState = GameState;
        Enter(GameState);
    } else if (GameState == EGameState::Playing) {
        if (currentdown > 0) currentdown -= platform::Time::deltaTime();
        else CreatMonsters();
    }
    if (platform::Input::GetKeyDown(platform::KeyCode::A)) Reveive();
}

void StationManager::Enter(EGameState state) {
    switch (state) {
        case EGameState::None: isGamePause = true; break;
        case EGameState::Waiting: OnGameWaitingStart(); break;
        case EGameState::Playing: CreatMonsters(); break;
        case EGameState::Settle: EnterSettle(); break;
    }
}

void StationManager::EnterSettle() {
    switch (settleState) {
        case ESettleState::Lose: UIManager::Instance()->ShowUIPanel("UIPanel/LosePanel"); break;
        case ESettleState::Win: UIManager::Instance()->ShowUIPanel("UIPanel/WinPanel"); break;
        case ESettleState::None: platform::Debug::Log("结算状态为空"); break;
    }
    GameState = EGameState::None;
}

void StationManager::Win() {
    GameState = EGameState::Settle;
    settleState = ESettleState::Win;
}

void StationManager::Lose() {
    GameState = EGameState::Settle;
    settleState = ESettleState::Lose;
}

void StationManager::Reveive() {
    GameState = EGameState::Playing;
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("fuhuo"));
    totalDamage = 0;
    RefreashHp(0);
    StartCoroutine(CallZuShi());
}

void StationManager::OpenGMpanel() {
    isShowGMPanel = true;
    GameState = EGameState::None;
    if (!GMPanelObj) return;
    GMPanelObj->SetActive(true);
    platform::Transform* t = GMPanelObj->transform();
    t->SetLocalScale(platform::Vector3::zero());
    Ref<platform::GameObject> panel = GMPanelObj;
    platform::Tween::Scale(t, 1.0f, kGMPanelPopSeconds).OnComplete([panel] {
        if (!panel) return;
        if (auto* background = panel->GetComponent<platform::Image>())
            background->SetColor(platform::Color{0, 0, 0, kGMPanelDimAlpha});
    });
}

void StationManager::ApplyBgMusicVolume(platform::GameObject* music) {
    auto* source = music->GetComponentInChildren<platform::AudioSource>(true);
    if (!source) return;
    source->SetVolume(PlayerData::Instance()->MusicValue());
}

// --- seams ------------------------------------------------------------------------------------------

void StationManager::RefreashHp(int /*damage*/) {}

platform::Routine StationManager::CallZuShi() { co_return; }

void StationManager::UpdateEXPinGame(Corvane::EventArgs& /*e*/) {}
void StationManager::AddExp(Corvane::EventArgs& /*e*/) {}
void StationManager::AddCoin(Corvane::EventArgs& /*e*/) {}
void StationManager::UpdateRanke(Corvane::EventArgs& /*e*/) {}
void StationManager::UpdateRankeIcon(Corvane::EventArgs& /*e*/) {}

}  // namespace corvane
