/*
 * Runs the server's account step once the tables are ready and then opens the home scene, with no
 * sign-in or check between. Start either waits for the ready event or acts at once if loading is
 * already done. The server's success comes back as a bus event that calls LoadHome, while
 * WatchAccountStep looks only for failure and then offers retry or offline play. accountStarted_
 * keeps the step to one automatic start, and leaving_ keeps the scene change to one.
 */
#include "online/WXLogin.h"

#include "battle/SceneLoader.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "online/AppInterface.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;

namespace {
bool TablesReady() {
    ReadJson* data = ReadJson::Existing();
    return data && data->tablesLoaded() >= int(kTableCount) && data->iconsArrived() >= data->iconsNeeded();
}
}  // namespace

void WXLogin::Start() {
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_OPENID_GET_SUCCESS, EventHandlerFunction(this, &WXLogin::EventReceiveOpenID));
    bus.AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                         EventHandlerFunction(this, &WXLogin::EventLoadSceneResonrceLoaded));
    // Hidden before the readiness test below, which may start the account step straight away.
    ShowFailureChoices(false);
    // The ready event may have come before this scene existed.
    if (TablesReady()) EventLoadSceneResonrceLoaded();
}

void WXLogin::OnDestroy() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_OPENID_GET_SUCCESS, EventHandlerFunction(this, &WXLogin::EventReceiveOpenID));
    bus.RemoveEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                            EventHandlerFunction(this, &WXLogin::EventLoadSceneResonrceLoaded));
    MonoSingleton<WXLogin>::OnDestroy();
}

void WXLogin::EventLoadSceneResonrceLoaded() { StartCoroutine(RunAccountStep()); }

Routine WXLogin::RunAccountStep() {
    if (accountStarted_) co_return;  // once per launch
    accountStarted_ = true;
    auto ready = [] { return TablesReady(); };
    co_await WaitUntil(ready);
    // Without a server no success event will come, so this path loads the save and opens the home
    // scene itself.
    if (!AppInterface::Instance()->IsServerConfigured()) {
        AppInterface::Instance()->LoadStoredSave();
        AppInterface::Instance()->CreatAd();  // videos work offline too (the account step does this online)
        LoadHome();
        co_return;
    }
    OnClickRetry();
}

void WXLogin::OnClickRetry() {
    ShowFailureChoices(false);
    if (loadingText) {
        loadingText->gameObject()->SetActive(true);
        // An earlier attempt may have faded the text out, so its alpha goes back to 1 before it is
        // faded again.
        Color c = loadingText->color();
        c.a = 1;
        loadingText->SetColor(c);
    }
    AppInterface::Instance()->GetOpenId(AppInterface::kSharedLoginCode);
    if (loadingText) Fade(loadingText.Get(), 0, 1.0f);
    // Started even if the step has already ended: the wait is then over at once and a failure
    // still gets its message and buttons.
    StartCoroutine(WatchAccountStep());
}

Routine WXLogin::WatchAccountStep() {
    AppInterface* app = AppInterface::Instance();
    auto ended = [app] { return app->accountStep() != AppInterface::AccountStep::Running; };
    co_await WaitUntil(ended);
    if (app->accountStep() == AppInterface::AccountStep::Failed && !leaving_) {
        Debug::Log("WXLogin: the account step failed: " + app->accountError());
        if (loadingText) {
            // The fade from OnClickRetry may still be running. Left alive, it would go on lowering
            // the alpha set below and hide the failure message.
            Tween::KillOn(loadingText.Get());
            Color c = loadingText->color();
            c.a = 1;
            loadingText->SetColor(c);
            loadingText->SetText(kServerFailed);
        }
        ShowFailureChoices(true);
    }
}

void WXLogin::OnClickOffline() {
    ShowFailureChoices(false);
    AppInterface::Instance()->LoadStoredSave();  // done by the failed step already; never twice
    LoadHome();
}

void WXLogin::EventReceiveOpenID() {
    // A success event from a step this scene did not start is ignored.
    if (accountStarted_) LoadHome();
}

void WXLogin::LoadHome() {
    // The success event, the offline button and UpdatePlayerInfo can each ask for the home scene;
    // only the first request loads it.
    if (leaving_) return;
    leaving_ = true;
    Assets::LoadScene(SceneLoader::kHomeScene);
}

void WXLogin::UpdatePlayerInfo(const OptString& name, const OptString& userIconUrl, bool isNeedJumpScene) {
    SaveData& record = ReadJson::Instance()->savaData;
    record.PlayerName = name;
    record.PlayerIconUrl = userIconUrl;
    PlayerData::Instance()->SavaDataByWxStorage();
    // With an address the scene jump is handed to the download; without one there is nothing to
    // wait for, so the jump is made here if asked for.
    const std::string url = userIconUrl.value_or("");
    if (!url.empty())
        AppInterface::Instance()->DownloadPlayerIcon(url, isNeedJumpScene);
    else if (isNeedJumpScene)
        LoadHome();
}

void WXLogin::ShowFailureChoices(bool shown) {
    if (retryBtn) retryBtn->gameObject()->SetActive(shown);
    if (offlineBtn) offlineBtn->gameObject()->SetActive(shown);
}

}  // namespace corvane
