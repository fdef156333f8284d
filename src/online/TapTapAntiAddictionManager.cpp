/*
 * Wraps the anti-addiction SDK and reduces its result codes to one yes or no. Init must run first,
 * because it registers the callback through which the outcome of QuickIdentifer arrives.
 */
#include "online/TapTapAntiAddictionManager.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/sdk/AntiAddictionUIKit.h"
#include "platform/sdk/TapBootstrap.h"

namespace corvane {

void TapTapAntiAddictionManager::Init(std::function<void(bool)> onFinish) {
    platform::AntiAddictionConfig config;
    config.gameId = platform::Application::Get().Setting(platform::TapBootstrap::kClientIdSetting);
    config.useTapLogin = true;
    config.showSwitchAccount = false;
    platform::AntiAddictionUIKit::Init(config, [onFinish](int code, const std::string& message) {
        platform::Debug::Log("code: " + std::to_string(code) + " error Message: " + message);
        // Any code other than LOGIN_SUCCESS reports false; an empty onFinish is allowed and leaves
        // just the log.
        if (onFinish) onFinish(code == platform::AntiAddictionUIKit::LOGIN_SUCCESS);
    });
}

void TapTapAntiAddictionManager::QuickIdentifer(const std::string& userIdentifier) {
    platform::AntiAddictionUIKit::Startup(userIdentifier, false);
}

void TapTapAntiAddictionManager::Exit() { platform::AntiAddictionUIKit::Exit(); }

}  // namespace corvane
