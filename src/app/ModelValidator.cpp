/*
 * Gathers one set of model keys from three sources, then sends each key through the model library
 * and throws the built object away. The documents and problem lines are handled by DocumentCheck,
 * while ShownKeys supplies the enemy table's share of the keys. The question of unused parts comes
 * last, after the library has gone through the documents.
 */
#include "app/ModelValidator.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "app/DataModels.h"
#include "app/DocumentCheck.h"
#include "platform/GameObject.h"
#include "platform/WholeFile.h"
#include "platform/render/ModelLibrary.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEnemyTable = "tables/enemy.json";
constexpr const char* kShowMember = "show";

// The model keys the enemy table's rows show (wherever the member sits in the document).
void ShownKeys(const nlohmann::json& v, std::set<std::string>& out) {
    // A "show" string is taken as a key; a "show" of another type is searched like other members.
    // So {"rows": [{"show": "a"}, {"show": "b"}]} yields a and b.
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
    DocumentCheck check(assetsDir);
    auto& library = GameModels();
    const auto& documents = platform::ModelLibrary::kDocuments;
    const fs::path folder = documents.PathIn(assetsDir);
    // The set checks a key named by several sources once, and keeps required keys that have no
    // document so that their absence can surface.
    std::set<std::string> keys(library.required().begin(), library.required().end());
    for (const auto& key : platform::ModelLibrary::KeysIn(folder)) keys.insert(key);
    if (const auto file = platform::WholeFile::Read(assetsDir / kEnemyTable)) {
        auto table = nlohmann::json::parse(file.text(), nullptr, false);
        if (!table.is_discarded()) ShownKeys(table, keys);  // a broken table is the table validator's to report
    }
    // Counts distinct keys, including those without a document.
    if (modelCount) *modelCount = int(keys.size());
    check.CheckEach(keys, documents, "model",
                    [&](const std::string& key) { platform::GameObject::DestroyImmediate(library.Document(key)->Build()); });
    const auto used = library.IncludedParts();
    for (const auto& part : platform::ModelLibrary::PartsIn(folder))
        if (std::find(used.begin(), used.end(), part) == used.end())
            check.problems().push_back(documents.ShownName(part) + ": not included by any model");
    return std::move(check.problems());
}

}  // namespace corvane
