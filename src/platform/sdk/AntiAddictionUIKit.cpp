#include "platform/sdk/AntiAddictionUIKit.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/sdk/SdkCallQueue.h"
#include "platform/sdk/SdkDialog.h"

namespace corvane::platform {

AntiAddictionUIKit& AntiAddictionUIKit::Get() { return Engine::Get().System<AntiAddictionUIKit>(); }

void AntiAddictionUIKit::Init(const AntiAddictionConfig& config, Callback callback) {
    AntiAddictionUIKit& kit = Get();
    kit.config_ = config;
    kit.callback_ = std::move(callback);
    kit.initialized_ = true;
}

void AntiAddictionUIKit::Startup(const std::string& userIdentifier, bool /*isTapUser*/) {
    AntiAddictionUIKit& kit = Get();
    if (!kit.initialized_) {
        Debug::LogError("AntiAddictionUIKit: Startup before Init");
        return;
    }
    kit.lastUser_ = userIdentifier;
    int code = LOGIN_SUCCESS;
    const std::string text = Application::Get().Setting(kResultSetting);
    if (!text.empty()) {
        try {
            code = std::stoi(text);
        } catch (const std::exception&) {
            Debug::LogError(std::string("AntiAddictionUIKit: setting ") + kResultSetting + " is not a number");
            code = REAL_NAME_STOP;
        }
    }
    kit.tracking_ = code == LOGIN_SUCCESS;
    Callback cb = kit.callback_;
    const std::string message = code == LOGIN_SUCCESS ? "" : "verification did not allow play now";
    SdkCallQueue::Get().Post([cb, code, message] {
        if (!SdkDialog::Enabled()) {
            if (cb) cb(code, message);
            return;
        }
        // The player sees the result and confirms it.
        const ComposedText line = code == LOGIN_SUCCESS ? ComposedText{kPassedText}
                                                        : ComposedText{kRefusedText, {std::to_string(code)}};
        SdkDialog::Show(kDialogTitle, {line}, {{kConfirmText, [cb, code, message] {
                                                 if (cb) cb(code, message);
                                             }, ""}});
    });
}

void AntiAddictionUIKit::Exit() {
    AntiAddictionUIKit& kit = Get();
    kit.tracking_ = false;
    kit.initialized_ = false;
}

}  // namespace corvane::platform
