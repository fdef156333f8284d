#include "app/ModelValidator.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "app/AssetSetup.h"
#include "app/DataModels.h"
#include "app/StationScene.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"
#include "platform/render/ModelError.h"
#include "platform/render/ModelLibrary.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEnemyTable = "tables/enemy.json";
constexpr const char* kShowMember = "show";

// The model keys the enemy table's rows show (wherever the member sits in the document).
void ShownKeys(const nlohmann::json& v, std::set<std::string>& out) {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == kShowMember && it->is_string()) out.insert(it->get<std::string>());
            else ShownKeys(*it, out);
        }
    } else if (v.is_array()) {
        for (const auto& e : v) ShownKeys(e, out);
    }
}

}  // namespace

std::vector<std::string> ModelValidator::Validate(const fs::path& assetsDir, int* modelCount) {
    std::vector<std::string> problems;
    platform::Engine engine;
    engine.log().SetConsole(false);
    auto& catalogue = platform::AssetCatalogue::Get();
    catalogue.SetAssetsRoot(assetsDir.string());
    RegisterShippedAssets(catalogue);
    RegisterStationScene(catalogue);
    auto& library = GameModels();
    const fs::path folder = assetsDir / platform::ModelLibrary::kFolder;
    std::set<std::string> keys(library.required().begin(), library.required().end());
    for (const auto& key : platform::ModelLibrary::KeysIn(folder)) keys.insert(key);
    if (const auto file = platform::WholeFile::Read(assetsDir / kEnemyTable)) {
        auto table = nlohmann::json::parse(file.text(), nullptr, false);
        if (!table.is_discarded()) ShownKeys(table, keys);  // a broken table is the table validator's to report
    }
    if (modelCount) *modelCount = int(keys.size());
    for (const auto& key : keys) {
        const std::string shown = std::string(platform::ModelLibrary::kFolder) + "/" + key + ".json";
        if (!fs::is_regular_file(folder / (key + ".json"))) {
            problems.push_back(shown + ": missing: the game builds the model \"" + key + "\" from it");
            continue;
        }
        try {
            platform::GameObject::DestroyImmediate(library.Document(key)->Build());
        } catch (const platform::ModelError& e) {
            problems.push_back(e.what());  // a broken shared parts list is named once per model that includes it
        } catch (const std::exception& e) {
            problems.push_back(shown + ": " + e.what());
        }
    }
    const auto used = library.IncludedParts();
    for (const auto& part : platform::ModelLibrary::PartsIn(folder))
        if (std::find(used.begin(), used.end(), part) == used.end())
            problems.push_back(std::string(platform::ModelLibrary::kFolder) + "/" + part + ".json: not included by any model");
    return problems;
}

}  // namespace corvane
