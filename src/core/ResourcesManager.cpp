#include "core/ResourcesManager.h"

#include <algorithm>

#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"

namespace corvane {

void ResourcesManager::Load(const std::string& assetName, platform::AssetKind assetType, IResourceListener* listener) {
    if (auto it = nameAssetDict.find(assetName); it != nameAssetDict.end()) {
        if (listener) listener->OnLoaded(assetName, it->second);
        return;
    }
    LoadAsync(assetName, assetType, listener);
}

void ResourcesManager::LoadAsync(const std::string& assetName, platform::AssetKind assetType,
                                 IResourceListener* listener) {
    auto sameName = [&](const std::shared_ptr<LoadAsset>& l) { return l->AssetName == assetName; };
    if (auto it = std::find_if(loadingList.begin(), loadingList.end(), sameName); it != loadingList.end()) {
        (*it)->AddListener(listener);
        return;
    }
    if (auto it = std::find_if(waitingQue.begin(), waitingQue.end(), sameName); it != waitingQue.end()) {
        (*it)->AddListener(listener);
        return;
    }
    auto load = std::make_shared<LoadAsset>(assetName, assetType);
    load->AddListener(listener);
    waitingQue.push_back(std::move(load));
}

std::shared_ptr<platform::Asset> ResourcesManager::GetAsset(const std::string& assetName) const {
    auto it = nameAssetDict.find(assetName);
    return it == nameAssetDict.end() ? nullptr : it->second;
}

void ResourcesManager::ReleaseAsset(const std::string& assetName) { nameAssetDict.erase(assetName); }

void ResourcesManager::ReleaseAll() {
    // The catalogue holds loaded assets only weakly, so dropping ours is all the releasing there is.
    nameAssetDict.clear();
}

void ResourcesManager::Update() {
    // Take the finished loads out first: a listener may ask for more loads while we tell it.
    std::vector<std::shared_ptr<LoadAsset>> done;
    for (auto it = loadingList.begin(); it != loadingList.end();) {
        if ((*it)->IsDone()) {
            done.push_back(std::move(*it));
            it = loadingList.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& load : done) {
        std::shared_ptr<platform::Asset> asset = load->GetAsset();
        if (asset) nameAssetDict.insert_or_assign(load->AssetName, asset);
        for (const auto& l : load->Listeners) {
            if (!l.Alive()) continue;  // went away while its load ran
            // One failing listener must not keep the others from hearing, nor the list from moving.
            platform::Engine::Guard("ResourcesManager listener", [&] { l.listener->OnLoaded(load->AssetName, asset); });
        }
    }
    while (!waitingQue.empty() && loadingList.size() < kMaxRunningLoads) {
        std::shared_ptr<LoadAsset> load = std::move(waitingQue.front());
        waitingQue.pop_front();
        load->handle = platform::Assets::Load<platform::ModelAsset>(load->AssetName);
        loadingList.push_back(std::move(load));
    }
}

}  // namespace corvane
