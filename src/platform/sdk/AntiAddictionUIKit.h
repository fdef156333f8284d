// Our stand-in of the real-name / play-time SDK. Startup answers through the callback given at Init,
// in a later frame, with the result code the setting "taptap_antiaddiction_code" names (default 500,
// the go-ahead). Exit ends the tracking; a Startup after Exit needs a new Init.
#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace corvane::platform {

struct AntiAddictionConfig {
    std::string gameId;  // the sign-in client ID
    bool useTapLogin = true;
    bool showSwitchAccount = false;
};

class AntiAddictionUIKit : public EngineSystem {
public:
    static constexpr const char* kResultSetting = "taptap_antiaddiction_code";
    // Result codes the SDK reports.
    // The result dialog's texts ("{0}" is the result code).
    static constexpr const char* kDialogTitle = "实名认证";
    static constexpr const char* kPassedText = "实名认证通过，可以开始游戏";
    static constexpr const char* kRefusedText = "暂时无法进入游戏（{0}）";
    static constexpr const char* kConfirmText = "确定";
    static constexpr int LOGIN_SUCCESS = 500;
    static constexpr int EXITED = 1000;
    static constexpr int SWITCH_ACCOUNT = 1001;
    static constexpr int PERIOD_RESTRICT = 1030;
    static constexpr int DURATION_LIMIT = 1050;
    static constexpr int REAL_NAME_STOP = 9002;

    using Callback = std::function<void(int code, const std::string& errorMessage)>;

    static void Init(const AntiAddictionConfig& config, Callback callback);
    static void Startup(const std::string& userIdentifier, bool isTapUser);
    static void Exit();

    // State of the running engine's kit, for tests.
    static AntiAddictionUIKit& Get();
    bool initialized() const { return initialized_; }
    bool tracking() const { return tracking_; }
    const AntiAddictionConfig& config() const { return config_; }
    const std::string& lastUser() const { return lastUser_; }

private:
    bool initialized_ = false;
    bool tracking_ = false;
    AntiAddictionConfig config_;
    Callback callback_;
    std::string lastUser_;
};

}  // namespace corvane::platform
