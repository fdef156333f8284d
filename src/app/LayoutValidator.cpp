#include "app/LayoutValidator.h"

#include <set>

#include "app/AssetSetup.h"
#include "app/LoginScene.h"
#include "app/MainScene.h"
#include "app/ScreenComponents.h"
#include "app/StationScene.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/sdk/SdkLayouts.h"
#include "platform/ui/LayoutError.h"
#include "platform/ui/LayoutLibrary.h"

namespace corvane {

namespace fs = std::filesystem;

std::vector<std::string> LayoutValidator::Validate(const fs::path& assetsDir, int* layoutCount) {
    std::vector<std::string> problems;
    platform::Engine engine;
    engine.log().SetConsole(false);
    auto& catalogue = platform::AssetCatalogue::Get();
    catalogue.SetAssetsRoot(assetsDir.string());
    RegisterShippedAssets(catalogue);
    RegisterLoginScene(catalogue);
    RegisterHomeScene(catalogue);
    RegisterStationScene(catalogue);
    auto& library = platform::LayoutLibrary::Get();
    platform::SdkLayouts::Register(library);  // the stand-ins' own screens
    try {
        library.styles();
    } catch (const platform::LayoutError& e) {
        problems.push_back(e.what());
        return problems;  // every layout reads through the sheet
    }
    const fs::path folder = assetsDir / platform::LayoutLibrary::kFolder;
    std::set<std::string> keys;
    for (const auto& key : platform::LayoutLibrary::KeysIn(folder)) keys.insert(key);
    for (const auto& key : library.required()) keys.insert(key);
    if (layoutCount) *layoutCount = int(keys.size());
    for (const auto& key : keys) {
        const std::string shown = std::string(platform::LayoutLibrary::kFolder) + "/" + key + ".json";
        if (!fs::is_regular_file(folder / (key + ".json"))) {
            problems.push_back(shown + ": missing: the game builds the screen \"" + key + "\" from it");
            continue;
        }
        try {
            auto doc = library.Document(key);
            platform::GameObject* root = doc->Build();
            try {
                library.components().BindAll(root, doc->file());
            } catch (...) {
                platform::GameObject::DestroyImmediate(root);
                throw;
            }
            platform::GameObject::DestroyImmediate(root);
        } catch (const platform::LayoutError& e) {
            problems.push_back(e.what());
        } catch (const std::exception& e) {
            problems.push_back(shown + ": " + e.what());
        }
    }
    return problems;
}

}  // namespace corvane
