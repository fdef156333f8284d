/*
 * Carries a player from the agreement dialog to the home scene, as a chain of coroutines joined by
 * bus events and SDK callbacks. The ready event leads to CheckCurrentUser, which finds a cached
 * user or arms a tap for SignIn; both end in OnLoginGame. RunAccountStep then waits for the tables
 * and calls the game server, or loads the stored save when no server is set. Either way Verify
 * asks for the real-name check, and its answer in OnIdentiferFinish writes the profile and changes
 * scene. Events and taps can repeat, so boolean flags and userObjectId hold each stage to one run.
 */
#include "online/TapLogin.h"

#include "battle/SceneLoader.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "online/AppInterface.h"
#include "online/TapTapAntiAddictionManager.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/sdk/TapBootstrap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTweens.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;

void TapLogin::Initialize() {
    auto& analytics = Application::Get().analytics;
    analytics.enabled = false;
    analytics.deviceStatsEnabled = false;
    analytics.initializeOnStartup = false;
    analytics.limitUserTracking = false;
    analytics.performanceReportingEnabled = false;
}

// No ReadJson object yet counts as not ready. Both counts must be reached: tables alone are not
// enough while icons are still arriving.
bool TapLogin::TablesReady() {
    ReadJson* data = ReadJson::Existing();
    return data && data->tablesLoaded() >= int(kTableCount) && data->iconsArrived() >= data->iconsNeeded();
}

void TapLogin::Start() {
    Inited = false;
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_OPENID_GET_SUCCESS, EventHandlerFunction(this, &TapLogin::EventReceiveOpenID));
    bus.AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                         EventHandlerFunction(this, &TapLogin::EventLoadSceneResonrceLoaded));
    if (loadingBar) loadingBar->SetActive(false);
    if (loadingText) loadingText->gameObject()->SetActive(false);
    ShowFailureChoices(false);

    if (toggle_read && text_sure) {
        // The listener holds its own reference to the text and tests it on each call, so it does
        // not depend on this object's fields.
        Ref<Text> sure = text_sure;
        auto apply = [sure](bool on) {
            if (!sure) return;
            if (auto* b = sure->gameObject()->GetComponent<Button>()) b->SetInteractable(on);
            sure->SetColor(on ? Color{83 / 255.0f, 160 / 255.0f, 217 / 255.0f, 1} : Color{0, 0, 0, 1});
        };
        toggle_read->onValueChanged.AddListener(apply);
        // A change listener hears only later changes, so the first state is applied by hand.
        // Without this the button and colour would not match the toggle until its first flip.
        apply(toggle_read->isOn());
    }

    // Any stored non-empty value counts as agreement; OnClickTextSure writes "sure".
    if (!Prefs::Get().GetString(kAgreeKey).empty()) {
        if (loadingText) loadingText->gameObject()->SetActive(true);
        if (info) info->SetActive(false);
        // Must come before the ready handler below, because it sets Inited. With Inited still
        // false, CheckCurrentUser would skip the cached user and ask for a tap.
        InitSDK();
        // The ready event may have come before this scene existed: then it will not come again.
        if (TablesReady()) EventLoadSceneResonrceLoaded();
    }
}

void TapLogin::OnDestroy() {
    auto& bus = EventDispatcher::Instance();
    // The handlers are built anew here, so each must name the same object and method as in Start
    // to match the registered one.
    bus.RemoveEventListener(EventDefine::EVENT_OPENID_GET_SUCCESS, EventHandlerFunction(this, &TapLogin::EventReceiveOpenID));
    bus.RemoveEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                            EventHandlerFunction(this, &TapLogin::EventLoadSceneResonrceLoaded));
    MonoSingleton<TapLogin>::OnDestroy();
}

void TapLogin::OnApplicationQuit() {
    MonoSingleton<TapLogin>::OnApplicationQuit();
    TapTapAntiAddictionManager::Instance().Exit();
    TDSUser::Logout();
}

// --- the dialog -----------------------------------------------------------------------------------

void TapLogin::OnClickTextServer() {
    const std::string url = Application::Get().Setting(kTermsSetting);
    if (url.empty()) Debug::LogError(std::string("TapLogin: setting ") + kTermsSetting + " is not set");
    else Application::Get().OpenURL(url);
}

void TapLogin::OnClickTextPrivate() {
    const std::string url = Application::Get().Setting(kPrivacySetting);
    if (url.empty()) Debug::LogError(std::string("TapLogin: setting ") + kPrivacySetting + " is not set");
    else Application::Get().OpenURL(url);
}

void TapLogin::OnClickTextSure() {
    if (info) info->SetActive(false);
    Prefs::Get().SetString(kAgreeKey, "sure");
    if (loadingText) loadingText->gameObject()->SetActive(true);
    InitSDK();
    // Sent by hand because the real ready event may have passed while the dialog was open. The
    // tables may equally still be loading, which is why RunAccountStep waits for them itself.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED);
}

void TapLogin::OnClickTextCancel() { Application::Get().Quit(); }

// --- sign-in ----------------------------------------------------------------------------------------

void TapLogin::InitSDK() {
    TapBootstrap::Init(TapBootstrap::ConfigFromSettings());
    // The callback is held by a singleton that can outlive this scene, so it captures a reference
    // it can test instead of a bare this.
    Ref<TapLogin> self(this);
    TapTapAntiAddictionManager::Instance().Init([self](bool ok) {
        if (self) self->OnIdentiferFinish(ok);
    });
    Debug::Log("TapTap 实名认证初始化");
    Inited = true;
}

void TapLogin::EventLoadSceneResonrceLoaded() { StartCoroutine(CheckCurrentUser()); }

Routine TapLogin::CheckCurrentUser() {
    Debug::Log("TapTap  EventLoadSceneResonrceLoaded");
    // One sign-in per launch, however many ready events come.
    if (!userObjectId.empty() || checkingUser_ || signingIn_) co_return;
    // Before the agreement Inited is false, so the SDK is not asked for a user and only the tap
    // area is armed.
    if (Inited) {
        checkingUser_ = true;
        auto task = TDSUser::GetCurrent();
        co_await task;
        checkingUser_ = false;
        // Looked at again because a tap can finish signing in during the wait. For example, an
        // event before the agreement arms the tap, the agreement starts this lookup, and SignIn
        // fills userObjectId first; going on would log in a second time.
        if (!userObjectId.empty()) co_return;
        if (task->result()) {
            Debug::Log("TapTap 已登录");
            nowUser = task->result();
            OnLoginGame(nowUser->ObjectId());
            co_return;
        }
    }
    Debug::Log("TapTap 当前未登录");
    ArmSignIn();
}

void TapLogin::ArmSignIn() {
    if (!loadingBg) return;
    // Each ready event can lead here again, so old listeners go first and one tap starts one
    // SignIn.
    loadingBg->onClick.RemoveAllListeners();
    loadingBg->onClick.AddListener([this] { StartCoroutine(SignIn()); });
    loadingBg->SetInteractable(true);
    if (Inited) SetCaption(kTapToSignIn);
}

Routine TapLogin::SignIn() {
    if (signingIn_ || !userObjectId.empty()) co_return;
    // Set before the wait, so further taps while the sign-in is open are dropped. It is cleared on
    // failure as well, or no later tap could try again.
    signingIn_ = true;
    auto task = TDSUser::LoginWithTapTap();
    co_await task;
    signingIn_ = false;
    if (task->failed()) {
        // The tap area stays armed: the player taps again.
        Debug::LogException(task->error());
        co_return;
    }
    Debug::Log("login success:" + task->result().ToString());
    nowUser = task->result();
    OnLoginGame(nowUser->ObjectId());
    if (loadingBg) loadingBg->SetInteractable(false);
}

// Both sign-in paths meet here. A non-empty userObjectId is what CheckCurrentUser and SignIn take
// as "already signed in", so it is set before the account step starts.
void TapLogin::OnLoginGame(const std::string& objectId) {
    userObjectId = objectId;
    StartCoroutine(RunAccountStep());
}

// --- the account step ---------------------------------------------------------------------------------

Routine TapLogin::RunAccountStep() {
    if (accountStarted_) co_return;
    // Stays set for the life of the object; a retry goes through OnClickRetry and so passes by
    // this guard.
    accountStarted_ = true;
    auto ready = [] { return TablesReady(); };
    co_await WaitUntil(ready);
    AppInterface* app = AppInterface::Instance();
    // With no server there is no success event to wait for, so Verify is called directly. The save
    // is loaded first because a passed check writes name, icon and ID into savaData and stores it.
    if (!app->IsServerConfigured()) {
        offline_ = true;
        AppInterface::Instance()->LoadStoredSave();
        AppInterface::Instance()->CreatAd();  // videos work offline too (the account step does this online)
        Verify();
        co_return;
    }
    OnClickRetry();
}

void TapLogin::OnClickRetry() {
    ShowFailureChoices(false);
    SetCaption(kConnecting);
    AppInterface* app = AppInterface::Instance();
    app->GetOpenId(userObjectId);
    if (app->accountStep() != AppInterface::AccountStep::Running) return;  // ended at once (offline)
    StartCoroutine(WatchAccountStep());
}

// Handles only the failed end. Success arrives separately through EVENT_OPENID_GET_SUCCESS and
// EventReceiveOpenID.
Routine TapLogin::WatchAccountStep() {
    AppInterface* app = AppInterface::Instance();
    auto ended = [app] { return app->accountStep() != AppInterface::AccountStep::Running; };
    co_await WaitUntil(ended);
    // Once the check has started the caption belongs to it, so a failure seen late must not cover
    // it or bring back the buttons.
    if (app->accountStep() == AppInterface::AccountStep::Failed && !verifyStarted_) {
        Debug::Log("TapLogin: the account step failed: " + app->accountError());
        SetCaption(kServerFailed);
        ShowFailureChoices(true);
    }
}

void TapLogin::OnClickOffline() {
    ShowFailureChoices(false);
    offline_ = true;
    AppInterface::Instance()->LoadStoredSave();  // done by the failed step already; never twice
    Verify();
}

void TapLogin::EventReceiveOpenID() {
    if (!accountStarted_) return;  // an account step this scene did not start
    Verify();
}

// Reached from the server's success event, from the offline button and from the no-server path;
// the flag lets only the first of them ask for the check.
void TapLogin::Verify() {
    if (verifyStarted_) return;
    verifyStarted_ = true;
    Debug::Log("TapTap 调用快速认证");
    SetCaption(kVerifying);
    TapTapAntiAddictionManager::Instance().QuickIdentifer(userObjectId);
}

void TapLogin::OnIdentiferFinish(bool result) {
    // A refusal leaves leaving_ untouched, so a later go-ahead through the same callback can still
    // open the game.
    if (!result) {
        SetCaption(kVerifyRefused);
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    if (loadingText) {
        loadingText->gameObject()->SetActive(false);
        Fade(loadingText.Get(), 0, 1.0f);
    }
    OptString nickname, avatar;
    if (nowUser) {
        nickname = nowUser->GetString("nickname");
        avatar = nowUser->GetString("avatar");
    }
    // The jump flag is false because the scene is loaded just below; passing true would ask for
    // the home scene twice.
    UpdatePlayerInfo(nickname, avatar, false);
    Assets::LoadScene(SceneLoader::kHomeScene);
}

void TapLogin::UpdatePlayerInfo(const OptString& name, const OptString& userIconUrl, bool isNeedJumpScene) {
    // One change of three profile values: written together, stored once.
    SaveData& record = ReadJson::Instance()->savaData;
    // An absent name or address is stored as absent, replacing what the record held. Only the
    // image step turns a missing address into an empty string.
    record.PlayerName = name;
    record.PlayerIconUrl = userIconUrl;
    record.OpenId = userObjectId;
    PlayerData::Instance()->SavaDataByWxStorage();
    DonLoadImage(userIconUrl.value_or(""), isNeedJumpScene);
}

void TapLogin::DonLoadImage(const std::string& url, bool isNeedJumpScene) {
    if (url.empty()) {
        Debug::Log("TapLogin: the player has no head image address");
        if (isNeedJumpScene) Assets::LoadScene(SceneLoader::kHomeScene);
        return;
    }
    AppInterface::Instance()->DownloadPlayerIcon(url, isNeedJumpScene);
}

// --- looks ------------------------------------------------------------------------------------------------

void TapLogin::SetCaption(const std::string& text) {
    // The text is optional in the layout; without it the flow runs on with no caption.
    if (!loadingText) return;
    loadingText->SetText(text);
    loadingText->gameObject()->SetActive(true);
}

void TapLogin::ShowFailureChoices(bool shown) {
    if (retryBtn) retryBtn->gameObject()->SetActive(shown);
    if (offlineBtn) offlineBtn->gameObject()->SetActive(shown);
}

}  // namespace corvane
