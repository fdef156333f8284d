/*
 * Names the asset kinds and builds game objects from a model's registered factory, handing each
 * object a share in that factory so it can be copied later.
 */
#include "platform/Asset.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace corvane::platform {

const char* AssetKindName(AssetKind k) {
    switch (k) {
        case AssetKind::Text: return "text asset";
        case AssetKind::Texture: return "texture";
        case AssetKind::Audio: return "audio clip";
        case AssetKind::Model: return "model";
        case AssetKind::Scene: return "scene";
    }
    return "asset";
}

ModelAsset::ModelAsset(std::string key, Factory factory)
    : Asset(std::move(key)), factory_(std::make_shared<const Factory>(std::move(factory))) {}

GameObject* ModelAsset::Instantiate(Transform* parent) const {
    // An empty std::function is tested first, since calling one throws std::bad_function_call; it
    // ends in the same logged null as a factory that returns nothing.
    GameObject* go = *factory_ ? (*factory_)() : nullptr;
    if (!go) {
        Debug::LogError("model \"" + name() + "\" built no object");
        return nullptr;
    }
    go->SetSourceFactory(factory_);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

}  // namespace corvane::platform
