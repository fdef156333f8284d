// The login scene of the sign-in platform build: the agreement dialog (once, remembered under
// "hasAgreeInfo"), SDK start-up, sign-in (a cached user, or a tap on the loading background), the game
// server's account step, the real-name check (500 is the only go-ahead), the player's name and head
// image into the profile, then "MainScene".
//
// Beyond the plain flow, for the player's sake:
// - the account step runs once per launch, however many ready events arrive, and only once the
//   tables are loaded (the stored save is loaded by the step itself, or here when playing offline);
// - a failed account step says so and offers `retryBtn` and `offlineBtn`; playing offline (also when
//   no game server is set) skips only the server's steps: the real-name check still decides;
// - a refused check says so on the caption and the scene stays;
// - the head download runs on AppInterface, so PlayerIcon still arrives after the scene is gone;
// - a stored agreement with the tables already loaded goes on at once (no ready event will come).
#pragma once
#include <optional>
#include <string>

#include "core/MonoSingleton.h"
#include "data/TableRecords.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/sdk/TDSUser.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace platform

class TapLogin : public MonoSingleton<TapLogin> {
public:
    static constexpr const char* kAgreeKey = "hasAgreeInfo";
    static constexpr const char* kTermsSetting = "terms_of_service_url";
    static constexpr const char* kPrivacySetting = "privacy_policy_url";
    // What the caption says while the scene waits (the look is ours to choose).
    static constexpr const char* kTapToSignIn = "点击屏幕登录";
    static constexpr const char* kConnecting = "正在连接游戏服务器…";
    static constexpr const char* kServerFailed = "无法连接游戏服务器";
    static constexpr const char* kVerifying = "正在进行实名认证…";
    static constexpr const char* kVerifyRefused = "实名认证未通过，暂时无法进入游戏";

    std::string userObjectId;
    std::optional<platform::TDSUser> nowUser;
    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::GameObject> loadingBar;
    platform::Ref<platform::Button> loadingBg;
    platform::Ref<platform::GameObject> info;
    platform::Ref<platform::Toggle> toggle_read;
    platform::Ref<platform::Text> text_sure;
    // Shown after a failed account step.
    platform::Ref<platform::Button> retryBtn;
    platform::Ref<platform::Button> offlineBtn;
    bool Inited = false;

    // The singleton's set-up: the engine's analytics and performance reporting off.
    void Initialize() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Dialog controls.
    void OnClickTextServer();
    void OnClickTextPrivate();
    void OnClickTextSure();
    void OnClickTextCancel();

    void InitSDK();
    void OnLoginGame(const std::string& objectId);
    void OnIdentiferFinish(bool result);
    void UpdatePlayerInfo(const OptString& name, const OptString& userIconUrl, bool isNeedJumpScene);
    void DonLoadImage(const std::string& url, bool isNeedJumpScene);

    // Bus listeners.
    void EventReceiveOpenID();
    void EventLoadSceneResonrceLoaded();

    // Failure choices.
    void OnClickRetry();
    void OnClickOffline();

    bool playingOffline() const { return offline_; }
    bool accountStepStarted() const { return accountStarted_; }

private:
    platform::Routine CheckCurrentUser();
    platform::Routine SignIn();
    platform::Routine RunAccountStep();
    platform::Routine WatchAccountStep();
    void ArmSignIn();
    void SetCaption(const std::string& text);
    void ShowFailureChoices(bool shown);
    void Verify();
    static bool TablesReady();

    bool checkingUser_ = false;
    bool signingIn_ = false;
    bool accountStarted_ = false;
    bool verifyStarted_ = false;
    bool offline_ = false;
    bool leaving_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<TapLogin> {
    static constexpr const char* kClass = "TapLogin";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(TapLogin, loadingText, "LoadingText"),
        CORVANE_BIND_AS(TapLogin, loadingBar, "LoadingBar"),
        CORVANE_BIND_AS(TapLogin, loadingBg, "LoadingBg"),
        CORVANE_BIND_AS(TapLogin, info, "Info"),
        CORVANE_BIND_AS(TapLogin, toggle_read, "ToggleRead"),
        CORVANE_BIND_AS(TapLogin, text_sure, "TextSure"),
        CORVANE_BIND_AS(TapLogin, retryBtn, "RetryBtn"),
        CORVANE_BIND_AS(TapLogin, offlineBtn, "OfflineBtn")};
};

}  // namespace corvane
