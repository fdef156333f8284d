// Scene changes of the game: by catalogue key, replacing the current scene, with a logged failure.
//
// A key the catalogue does not know fails before anything is cleared, so the current scene stays; the
// caller's onFailed runs so it can give the player their control back (a start button made usable
// again, a retry). A scene whose factory throws has already cleared the old one: then the home scene
// is loaded instead, so the player is never left on an empty screen.
#pragma once
#include <functional>
#include <string>

#include "platform/AssetOperation.h"

namespace corvane {

class SceneLoader {
public:
    static constexpr const char* kHomeScene = "MainScene";
    static constexpr const char* kStationScene = "StationScene";

    // Starts loading scene `key`; onFailed(error) runs on the frame the load fails (if its owner, when
    // given, is still alive).
    static platform::AssetHandle Load(const std::string& key,
                                      std::function<void(const std::string& error)> onFailed = {},
                                      platform::Object* owner = nullptr);
};

}  // namespace corvane
