// AppInterface's rewarded-video entry points.
#include "online/AppInterface.h"
#include "platform/Log.h"

namespace corvane {

// Replaced by the forwarding to the rewarded-video manager once it exists.
void AppInterface::CreatAd() { platform::Debug::Log("AppInterface: rewarded videos not available in this build"); }
void AppInterface::ShowADbyName(const std::string& name) {
    platform::Debug::Log("AppInterface: rewarded video \"" + name + "\" not available in this build");
}

}  // namespace corvane
