/*
 * Checks the form of the sign-in settings and stores them with a flag in an engine system, so the
 * state belongs to the running engine. ConfigFromSettings gathers the values, Init warns about
 * malformed ones and records them regardless, and IsInitialized reads the flag.
 */
#include "platform/sdk/TapBootstrap.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace corvane::platform {

namespace {

// What Init left in the running engine.
struct TapSignInState : EngineSystem {
    bool initialized = false;
    TapConfig config;
};

// Explicit ranges keep the check to ASCII whatever the locale; `upperToo` admits capitals, which
// the token may have and the client ID may not.
bool AllOf(const std::string& s, size_t length, bool upperToo) {
    if (s.size() != length) return false;
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (upperToo && c >= 'A' && c <= 'Z');
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool TapBootstrap::IsClientId(const std::string& s) { return AllOf(s, 18, false); }
bool TapBootstrap::IsClientToken(const std::string& s) { return AllOf(s, 40, true); }

TapConfig TapBootstrap::ConfigFromSettings() {
    const Application& app = Application::Get();
    return TapConfig{app.Setting(kClientIdSetting), app.Setting(kClientTokenSetting), app.Setting(kServerUrlSetting),
                     TapRegionType::CN};
}

void TapBootstrap::Init(const TapConfig& config) {
    if (!IsClientId(config.clientID))
        Debug::LogWarning(std::string("TapBootstrap: setting ") + kClientIdSetting +
                          " is missing or not 18 lowercase letters and digits");
    if (!IsClientToken(config.clientToken))
        Debug::LogWarning(std::string("TapBootstrap: setting ") + kClientTokenSetting +
                          " is missing or not 40 letters and digits");
    if (config.serverURL.rfind("https://", 0) != 0)
        Debug::LogWarning(std::string("TapBootstrap: setting ") + kServerUrlSetting + " is missing or not https");
    auto& state = Engine::Get().System<TapSignInState>();
    state.config = config;
    state.initialized = true;
}

bool TapBootstrap::IsInitialized() {
    // The pointer may be null before Init, which counts as not initialised.
    auto* state = Engine::Get().GetSystem<TapSignInState>();
    return state && state->initialized;
}

}  // namespace corvane::platform
