#include "app/AssetSetup.h"

#include <filesystem>

#include "app/WeaponModels.h"
#include "app/BattlePanels.h"
#include "platform/AssetCatalogue.h"

namespace corvane {

std::string QualityImageKey(int quality) { return "quality/" + std::to_string(quality); }

int RegisterShippedAssets(platform::AssetCatalogue& catalogue) {
    int n = catalogue.RegisterFolder("tables", platform::AssetKind::Text, ".json");
    n += RegisterWeaponModels(catalogue);
    n += catalogue.RegisterFolder("art/icons", platform::AssetKind::Texture, ".png");
    // The frames get a prefix: their bare stems ("1", "2") would clash with picture keys elsewhere.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(catalogue.assetsRoot()) / "art" / "quality";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        const std::string stem = entry.path().stem().string();
        catalogue.RegisterTexture("quality/" + stem, "art/quality/" + entry.path().filename().string());
        ++n;
    }
    RegisterBattlePanels(catalogue);
    return n;
}

}  // namespace corvane
