#include "battle/SceneLoader.h"

#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace corvane {

using platform::AssetHandle;

AssetHandle SceneLoader::Load(const std::string& key, std::function<void(const std::string&)> onFailed,
                              platform::Object* owner) {
    AssetHandle handle = platform::Assets::LoadScene(key);
    // Watched without an owner: the loader's own fallback must run even when the caller is gone.
    handle->Completed += [key](const AssetHandle& h) {
        if (h->Succeeded()) return;
        platform::Debug::LogError("场景加载失败: \"" + key + "\": " + h->Error());
        // The factory ran and threw: the old scene is gone and this one is half built.
        if (platform::Engine::Get().activeSceneName() == key && key != kHomeScene) {
            platform::Debug::LogError("返回主场景: \"" + std::string(kHomeScene) + "\"");
            platform::Assets::LoadScene(kHomeScene);
        }
    };
    if (onFailed)
        handle->Completed.Add(owner, [onFailed = std::move(onFailed)](const AssetHandle& h) {
            if (!h->Succeeded()) onFailed(h->Error());
        });
    return handle;
}

}  // namespace corvane
