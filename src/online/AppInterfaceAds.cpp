// AppInterface's rewarded-video entry points: both forward to the rewarded-video manager.
#include "online/AppInterface.h"
#include "online/TapTapADManager.h"

namespace corvane {

void AppInterface::CreatAd() { TapTapADManager::Instance().Init(); }

void AppInterface::ShowADbyName(const std::string& name) { TapTapADManager::Instance().ShowAD(name); }

}  // namespace corvane
