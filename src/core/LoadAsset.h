// One model load waiting in or running through ResourcesManager, with the listeners it will tell.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/IResourceListener.h"
#include "platform/Asset.h"
#include "platform/AssetOperation.h"
#include "platform/Object.h"

namespace corvane {

class LoadAsset {
public:
    struct Listener {
        IResourceListener* listener = nullptr;
        // When the listener is an engine object (a component), it is told only while it is alive.
        platform::Ref<platform::Object> owner;
        bool isObject = false;
        bool Alive() const { return !isObject || bool(owner); }
    };

    LoadAsset(std::string assetName, platform::AssetKind assetType)
        : AssetName(std::move(assetName)), AssetType(assetType) {}

    platform::AssetHandle handle;  // set once the load has started
    std::string AssetName;
    platform::AssetKind AssetType;  // kept with the request; loads are always made as models
    std::vector<Listener> Listeners;

    // A listener already in the list is not added again; null is ignored.
    void AddListener(IResourceListener* listener);
    bool IsDone() const { return handle && handle->IsDone(); }
    // The loaded asset, null while running or after a failure.
    std::shared_ptr<platform::Asset> GetAsset() const { return handle ? handle->asset() : nullptr; }
};

}  // namespace corvane
