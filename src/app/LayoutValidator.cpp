/*
 * Checks each screen layout by building it and binding its screen classes, so faults show up as
 * the errors the libraries throw. DocumentCheck supplies the engine, and must exist before the
 * layout library is used.
 */
#include "app/LayoutValidator.h"

#include <set>

#include "app/DocumentCheck.h"
#include "platform/GameObject.h"
#include "platform/sdk/SdkLayouts.h"
#include "platform/ui/LayoutError.h"
#include "platform/ui/LayoutLibrary.h"

namespace corvane {

namespace fs = std::filesystem;

// When the style sheet fails, the result comes back early and layoutCount is left untouched.
std::vector<std::string> LayoutValidator::Validate(const fs::path& assetsDir, int* layoutCount) {
    DocumentCheck check(assetsDir);
    auto& library = platform::LayoutLibrary::Get();
    platform::SdkLayouts::Register(library);  // the stand-ins' own screens
    try {
        library.styles();
    } catch (const platform::LayoutError& e) {
        check.problems().push_back(e.what());
        return std::move(check.problems());  // every layout reads through the sheet
    }
    const auto& documents = platform::LayoutLibrary::kDocuments;
    std::set<std::string> keys;
    // The set joins documents on disk with those the game requires: 12 files and 10 required keys,
    // one of them without a file, give 13 to check.
    for (const auto& key : platform::LayoutLibrary::KeysIn(documents.PathIn(assetsDir))) keys.insert(key);
    for (const auto& key : library.required()) keys.insert(key);
    if (layoutCount) *layoutCount = int(keys.size());
    check.CheckEach(keys, documents, "screen", [&](const std::string& key) {
        auto doc = library.Document(key);
        platform::GameObject* root = doc->Build();
        try {
            // A binding error must not leave the built tree behind, so it is destroyed before the
            // error goes on to CheckEach, which records it.
            library.components().BindAll(root, doc->file());
        } catch (...) {
            platform::GameObject::DestroyImmediate(root);
            throw;
        }
        platform::GameObject::DestroyImmediate(root);
    });
    return std::move(check.problems());
}

}  // namespace corvane
