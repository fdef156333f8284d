#include "online/AppInterface.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace corvane {

void AppInterface::Initialize() { platform::GameObject::KeepAcrossScenes(gameObject()); }

void AppInterface::UploadSavedData(const std::string& jsonStr, bool isLogining) {
    (void)jsonStr;
    (void)isLogining;
    // Nothing is sent until the server client exists; say so rather than report an upload.
    platform::Debug::Log(kNotConfiguredLog);
}

}  // namespace corvane
