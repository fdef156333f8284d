// Our stand-in of the sign-in SDK's start-up call: keeps the configuration for TDSUser's calls.
// The client ID and token are settings of the build; they are checked for form and never logged.
#pragma once
#include <string>

namespace corvane::platform {

enum class TapRegionType { CN, IO };

struct TapConfig {
    std::string clientID;     // 18 lowercase letters and digits
    std::string clientToken;  // 40 letters and digits
    std::string serverURL;    // https address of the sign-in cloud service
    TapRegionType regionType = TapRegionType::CN;
};

class TapBootstrap {
public:
    // Settings the stand-ins read (values come from the build's settings file or the environment).
    static constexpr const char* kClientIdSetting = "taptap_client_id";
    static constexpr const char* kClientTokenSetting = "taptap_client_token";
    static constexpr const char* kServerUrlSetting = "taptap_server_url";

    // The configuration as the settings give it.
    static TapConfig ConfigFromSettings();
    // Initialises sign-in in the running engine. A malformed value is logged by name (never its
    // value) and sign-in still starts: the real SDK would refuse at its server, not here.
    static void Init(const TapConfig& config);
    static bool IsInitialized();
    // Form checks of the two identifiers.
    static bool IsClientId(const std::string& s);
    static bool IsClientToken(const std::string& s);
};

}  // namespace corvane::platform
