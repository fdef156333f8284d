// The login scene of the WeChat-hosted build: no agreement, no platform sign-in, no real-name check.
// Once the start-up resources are ready it runs the account step with the host's fixed code "200"
// and loads "MainScene" when it ends. A failed step says so and offers `retryBtn` and `offlineBtn`
// (offline goes straight to the home scene). The host hands over the player's name and head image
// through UpdatePlayerInfo.
#pragma once
#include <optional>
#include <string>

#include "core/MonoSingleton.h"
#include "data/TableRecords.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class Text;
}  // namespace platform

class WXLogin : public MonoSingleton<WXLogin> {
public:
    static constexpr const char* kServerFailed = "无法连接游戏服务器";

    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::Button> retryBtn;
    platform::Ref<platform::Button> offlineBtn;

    void Start() override;
    void OnDestroy() override;

    void EventLoadSceneResonrceLoaded();
    void EventReceiveOpenID();
    // The host's entry point: the player's name and head image (downloaded into PlayerIcon).
    void UpdatePlayerInfo(const OptString& name, const OptString& userIconUrl, bool isNeedJumpScene);

    void OnClickRetry();
    void OnClickOffline();

private:
    platform::Routine RunAccountStep();
    platform::Routine WatchAccountStep();
    void ShowFailureChoices(bool shown);
    void LoadHome();

    bool accountStarted_ = false;
    bool leaving_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<WXLogin> {
    static constexpr const char* kClass = "WXLogin";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(WXLogin, loadingText, "LoadingText"),
        CORVANE_BIND_AS(WXLogin, retryBtn, "RetryBtn"),
        CORVANE_BIND_AS(WXLogin, offlineBtn, "OfflineBtn")};
};

}  // namespace corvane
