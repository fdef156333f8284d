// A cache and queue in front of the asset catalogue for panel models: at most five loads run at once,
// the rest wait in arrival order, requests for a key already waiting or loading share its load.
//
// Once per frame (Update): finished loads are cached and their listeners told, in the order they were
// added; then waiting loads start until five are running. A failed load tells its listeners with a null
// asset, is not cached (a later request tries again) and frees its slot like any other.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IResourceListener.h"
#include "core/LoadAsset.h"
#include "core/MonoSingleton.h"
#include "platform/Asset.h"

namespace corvane {

class ResourcesManager : public MonoSingleton<ResourcesManager> {
public:
    static constexpr size_t kMaxRunningLoads = 5;

    std::map<std::string, std::shared_ptr<platform::Asset>> nameAssetDict;  // the cache
    std::vector<std::shared_ptr<LoadAsset>> loadingList;                   // started, at most 5
    std::deque<std::shared_ptr<LoadAsset>> waitingQue;                     // not yet started

    // Cached: tells the listener at once. Otherwise joins or queues a load (LoadAsync).
    void Load(const std::string& assetName, platform::AssetKind assetType, IResourceListener* listener);
    std::shared_ptr<platform::Asset> GetAsset(const std::string& assetName) const;
    void ReleaseAsset(const std::string& assetName);
    // Forgets every cached asset; the catalogue frees what nothing else holds any more.
    void ReleaseAll();

    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    void LoadAsync(const std::string& assetName, platform::AssetKind assetType, IResourceListener* listener);
};

}  // namespace corvane
