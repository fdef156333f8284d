// The running engine's model documents by key (models/<key>.json, so "Monster_Wolf" lives in
// models/Monster_Wolf.json), each read and checked once and then built as often as asked, and the
// named components they may use. Shared parts lists live under models/parts/ and are not models.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DocumentFolder.h"
#include "platform/Engine.h"
#include "platform/render/ModelComponents.h"
#include "platform/render/ModelDocument.h"

namespace corvane::platform {

class GameObject;
class Transform;

class ModelLibrary : public EngineSystem {
public:
    static constexpr const char* kFolder = "models";
    static constexpr const char* kPartsFolder = "parts";
    static constexpr DocumentFolder kDocuments{kFolder};

    static ModelLibrary& Get();  // the running engine's library (made on first use)

    ModelComponents& components() { return components_; }
    // The document of a key, read on first use. Throws ModelError when it is missing or broken.
    std::shared_ptr<const ModelDocument> Document(const std::string& key);
    // Builds the key's tree under `parent`. Throws ModelError.
    GameObject* Build(const std::string& key, Transform* parent = nullptr);

    // Every model key of a models folder (parts lists excluded), sorted; every parts list key ("parts/x").
    static std::vector<std::string> KeysIn(const std::filesystem::path& folder);
    static std::vector<std::string> PartsIn(const std::filesystem::path& folder);
    // The parts lists the documents read so far have included.
    std::vector<std::string> IncludedParts() const;

    // Keys whose documents the game needs (its registrations say so); the validator reports a missing one.
    void Require(const std::string& key) { required_.insert(key); }
    const std::set<std::string>& required() const { return required_; }

private:
    const nlohmann::ordered_json& Include(const std::string& key, std::string& shown);

    ModelComponents components_;
    std::map<std::string, std::shared_ptr<const ModelDocument>> docs_;
    std::map<std::string, nlohmann::ordered_json> includes_;
    std::set<std::string> required_;
};

}  // namespace corvane::platform
