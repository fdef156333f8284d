// Told by ResourcesManager when an asset it was waiting for has loaded.
#pragma once
#include <memory>
#include <string>

#include "platform/Asset.h"

namespace corvane {

class IResourceListener {
public:
    virtual ~IResourceListener() = default;
    // `asset` is null when the load failed (the catalogue has logged why).
    virtual void OnLoaded(const std::string& assetName, const std::shared_ptr<platform::Asset>& asset) = 0;
};

}  // namespace corvane
