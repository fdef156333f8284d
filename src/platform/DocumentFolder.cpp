/*
 * Maps document keys to .json files and back, so a key listed by KeysIn, given to FileOf with the
 * same folder, leads to its file again.
 */
#include "platform/DocumentFolder.h"

#include <algorithm>

#include "platform/AssetCatalogue.h"

namespace corvane::platform {

namespace fs = std::filesystem;

fs::path DocumentFolder::path() const { return PathIn(AssetCatalogue::Get().assetsRoot()); }

// Appending the suffix, not replacing an extension, keeps dots in a key: "a.b" gives a.b.json.
fs::path DocumentFolder::FileOf(const fs::path& folder, const std::string& key) { return folder / (key + ".json"); }

std::string DocumentFolder::ShownName(const std::string& key) const { return std::string(name_) + "/" + key + ".json"; }

std::vector<std::string> DocumentFolder::KeysIn(const fs::path& folder) {
    std::vector<std::string> keys;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return keys;
    // An error opening or advancing the walk ends it, and the keys found so far are still
    // returned.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Forward slashes on every platform: UIPanel/HomePanel.json below the folder becomes
        // "UIPanel/HomePanel".
        keys.push_back(fs::relative(it->path(), folder, ec).replace_extension().generic_string());
    }
    // Directory iteration order is unspecified, so sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace corvane::platform
