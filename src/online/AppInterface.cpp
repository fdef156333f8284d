#include "online/AppInterface.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace corvane {

void AppInterface::Initialize() { platform::GameObject::KeepAcrossScenes(gameObject()); }

void AppInterface::UploadSavedData(const std::string&, bool) { platform::Debug::Log(kNotConfiguredLog); }

void AppInterface::GetLeardBoard(int, int) {
    _playRankDatas.clear();
    _playRankSprites.clear();
    platform::Debug::Log(kNotConfiguredLog);
}

void AppInterface::GetUserInfoByCount(int, const std::string&) { platform::Debug::Log(kNotConfiguredLog); }

void AppInterface::UpdateLeardBoard(int, const std::string&, const std::string&, const std::string&) {
    platform::Debug::Log(kNotConfiguredLog);
}

}  // namespace corvane
