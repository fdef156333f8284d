#include "platform/render/ModelLibrary.h"

#include <algorithm>

#include "platform/WholeFile.h"
#include "platform/render/ModelError.h"

namespace corvane::platform {

namespace fs = std::filesystem;

ModelLibrary& ModelLibrary::Get() { return Engine::Get().System<ModelLibrary>(); }

const nlohmann::ordered_json& ModelLibrary::Include(const std::string& key, std::string& shown) {
    shown = kDocuments.ShownName(key);
    auto it = includes_.find(key);
    if (it != includes_.end()) return it->second;
    if (key.rfind(std::string(kPartsFolder) + "/", 0) != 0 || key.find("..") != std::string::npos)
        throw ModelError(shown, "", "", "an include names a parts list under " + std::string(kFolder) + "/" + kPartsFolder + "/");
    const WholeFile text = WholeFile::Read(kDocuments.PathOf(key));
    if (!text) throw ModelError(shown, "", "", "no such parts file");
    auto doc = nlohmann::ordered_json::parse(text.text(), nullptr, false);
    if (doc.is_discarded()) throw ModelError(shown, "", "", "not valid JSON");
    return includes_.emplace(key, std::move(doc)).first->second;
}

std::shared_ptr<const ModelDocument> ModelLibrary::Document(const std::string& key) {
    auto it = docs_.find(key);
    if (it != docs_.end()) return it->second;
    const WholeFile text = WholeFile::Read(kDocuments.PathOf(key));
    if (!text) throw ModelError(kDocuments.ShownName(key), "", "", "no such model file");
    auto doc = ModelDocument::Parse(text.text(), kDocuments.ShownName(key), components_,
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
    for (std::string& key : DocumentFolder::KeysIn(folder))
        if (key.rfind(std::string(kPartsFolder) + "/", 0) == 0) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::string> ModelLibrary::KeysIn(const fs::path& folder) {
    std::vector<std::string> keys;
    for (std::string& key : DocumentFolder::KeysIn(folder))
        if (key.rfind(std::string(kPartsFolder) + "/", 0) != 0) keys.push_back(std::move(key));
    return keys;
}

}  // namespace corvane::platform
