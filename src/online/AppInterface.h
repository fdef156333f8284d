// The client of the game's own server (accounts, save upload, leaderboard) and the rewarded-video entry points.
//
// For now only the parts the start-up code calls exist: the object survives scene loads, and
// UploadSavedData takes the save text but sends nothing yet (it logs that the server client is not
// configured). The requests, the leaderboard fields and the ad entry points come with the server client.
#pragma once
#include <string>

#include "core/MonoSingleton.h"

namespace corvane {

class AppInterface : public MonoSingleton<AppInterface> {
public:
    static constexpr const char* kNotConfiguredLog = "AppInterface: server client not configured yet, save upload skipped";

    // Marks the object to survive scene loads.
    void Initialize() override;

    // Posts the save record `jsonStr`; when `isLogining`, the login goes on with the pid lookup.
    virtual void UploadSavedData(const std::string& jsonStr, bool isLogining);

    uint8_t FramePhases() const override { return platform::kNoFramePhase; }
};

}  // namespace corvane
