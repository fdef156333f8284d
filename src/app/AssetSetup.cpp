#include "app/AssetSetup.h"

#include <filesystem>

#include "app/RewardPanels.h"
#include "app/AudioModels.h"
#include "platform/AssetCatalogue.h"
#include "platform/Texture.h"
#include "platform/ui/Sprite.h"

namespace corvane {

std::string QualityImageKey(int quality) { return "quality/" + std::to_string(quality); }

int RegisterShippedAssets(platform::AssetCatalogue& catalogue) {
    int n = catalogue.RegisterFolder("tables", platform::AssetKind::Text, ".json");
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
    RegisterRewardPanels(catalogue);
    n += RegisterAudioModels(catalogue);
    return n;
}

std::vector<std::shared_ptr<platform::Sprite>> LoadQualityImages(platform::AssetCatalogue& catalogue) {
    std::vector<std::shared_ptr<platform::Sprite>> frames;
    frames.reserve(kQualityImageCount);
    for (int quality = 0; quality < kQualityImageCount; ++quality) {
        auto sprite = platform::Sprite::Create(catalogue.LoadNow<platform::Texture>(QualityImageKey(quality)));
        sprite->SetName(QualityImageKey(quality));
        frames.push_back(std::move(sprite));
    }
    return frames;
}

}  // namespace corvane
