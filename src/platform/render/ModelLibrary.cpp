#include "platform/render/ModelLibrary.h"

#include <algorithm>

#include "platform/AssetCatalogue.h"
#include "platform/WholeFile.h"
#include "platform/render/ModelError.h"

namespace corvane::platform {

namespace fs = std::filesystem;

namespace {

std::string Shown(const std::string& key) { return std::string(ModelLibrary::kFolder) + "/" + key + ".json"; }

}  // namespace

ModelLibrary& ModelLibrary::Get() { return Engine::Get().System<ModelLibrary>(); }

fs::path ModelLibrary::folder() const { return fs::path(AssetCatalogue::Get().assetsRoot()) / kFolder; }

const nlohmann::ordered_json& ModelLibrary::Include(const std::string& key, std::string& shown) {
    shown = Shown(key);
    auto it = includes_.find(key);
    if (it != includes_.end()) return it->second;
    if (key.rfind(std::string(kPartsFolder) + "/", 0) != 0 || key.find("..") != std::string::npos)
        throw ModelError(shown, "", "", "an include names a parts list under " + std::string(kFolder) + "/" + kPartsFolder + "/");
    const WholeFile text = WholeFile::Read(folder() / (key + ".json"));
    if (!text) throw ModelError(shown, "", "", "no such parts file");
    auto doc = nlohmann::ordered_json::parse(text.text(), nullptr, false);
    if (doc.is_discarded()) throw ModelError(shown, "", "", "not valid JSON");
    return includes_.emplace(key, std::move(doc)).first->second;
}

std::shared_ptr<const ModelDocument> ModelLibrary::Document(const std::string& key) {
    auto it = docs_.find(key);
    if (it != docs_.end()) return it->second;
    const WholeFile text = WholeFile::Read(folder() / (key + ".json"));
    if (!text) throw ModelError(Shown(key), "", "", "no such model file");
    auto doc = ModelDocument::Parse(text.text(), Shown(key), components_,
                                    [this](const std::string& k, std::string& shown) -> const nlohmann::ordered_json& {
                                        return Include(k, shown);
                                    });
    return docs_.emplace(key, std::move(doc)).first->second;
}

GameObject* ModelLibrary::Build(const std::string& key, Transform* parent) { return Document(key)->Build(parent); }

std::vector<std::string> ModelLibrary::IncludedParts() const {
    std::vector<std::string> keys;
    for (const auto& [key, doc] : includes_) keys.push_back(key);
    return keys;
}

std::vector<std::string> ModelLibrary::PartsIn(const fs::path& folder) {
    std::vector<std::string> keys;
    for (std::string& key : JsonKeysIn(folder))
        if (key.rfind(std::string(kPartsFolder) + "/", 0) == 0) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::string> ModelLibrary::KeysIn(const fs::path& folder) {
    std::vector<std::string> keys;
    for (std::string& key : JsonKeysIn(folder))
        if (key.rfind(std::string(kPartsFolder) + "/", 0) != 0) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::string> ModelLibrary::JsonKeysIn(const fs::path& folder) {
    std::vector<std::string> keys;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return keys;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        keys.push_back(fs::relative(it->path(), folder).replace_extension().generic_string());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace corvane::platform
