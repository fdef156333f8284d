/*
 * Fills the catalogue with the keys other code loads by: tables, icons, quality frames, interface
 * art, sounds and panel models. Registration has to come before loading, since LoadQualityImages
 * asks for the frames by the keys registered here. The settings part stands apart and merges a
 * shipped file beneath what the run has already set.
 */
#include "app/AssetSetup.h"

#include <filesystem>

#include "app/RewardPanels.h"
#include "app/AudioModels.h"
#include "app/WeaponModels.h"
#include "app/BattlePanels.h"
#include "app/ScreenComponents.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Texture.h"
#include "platform/ui/Sprite.h"

namespace corvane {

std::string InterfaceArtKey(const std::string& name) { return "ui/" + name; }

std::string QualityImageKey(int quality) { return "quality/" + std::to_string(quality); }

bool ApplyShippedSettings(const platform::AssetCatalogue& catalogue) {
    platform::Application& app = platform::Application::Get();
    // A copy, not a reference, because loading the file changes the settings it is taken from.
    const auto kept = app.settings();  // what the run set already wins over the file
    const bool ok = app.LoadSettingsFile(catalogue.ResolvePath("settings/standin.settings"));
    // Runs even when the file could not be read. A key set to "a" by the run and "b" by the file
    // ends as "a".
    for (const auto& [key, value] : kept) app.SetSetting(key, value);
    return ok;
}

int RegisterShippedAssets(platform::AssetCatalogue& catalogue) {
    RegisterScreenComponents();
    int n = catalogue.RegisterFolder("tables", platform::AssetKind::Text, ".json");
    n += RegisterWeaponModels(catalogue);
    n += catalogue.RegisterFolder("art/icons", platform::AssetKind::Texture, ".png");
    // The frames get a prefix: their bare stems ("1", "2") would clash with picture keys elsewhere.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(catalogue.assetsRoot()) / "art" / "quality";
    // With the error code, a missing folder yields an empty range, so start-up goes on without
    // frames.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        const std::string stem = entry.path().stem().string();
        // Has to give the same text as QualityImageKey, for 3.png "quality/3", or
        // LoadQualityImages will not find the frame.
        catalogue.RegisterTexture("quality/" + stem, "art/quality/" + entry.path().filename().string());
        ++n;
    }
    // An empty name leaves the bare prefix "ui/", so folder registration and single lookups share
    // one definition of it.
    n += catalogue.RegisterFolder("art/ui", platform::AssetKind::Texture, ".png", InterfaceArtKey(""));
    RegisterRewardPanels(catalogue);
    n += RegisterAudioModels(catalogue);
    RegisterBattlePanels(catalogue);
    return n;
}

std::vector<std::shared_ptr<platform::Sprite>> LoadQualityImages(platform::AssetCatalogue& catalogue) {
    std::vector<std::shared_ptr<platform::Sprite>> frames;
    frames.reserve(kQualityImageCount);
    for (int quality = 0; quality < kQualityImageCount; ++quality) {
        auto sprite = platform::Sprite::Create(catalogue.LoadNow<platform::Texture>(QualityImageKey(quality)));
        sprite->SetName(QualityImageKey(quality));
        // Added even when the picture is missing, so that the index stays equal to the quality.
        frames.push_back(std::move(sprite));
    }
    return frames;
}

}  // namespace corvane
