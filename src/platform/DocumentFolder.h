// A folder of documents under the assets root, named as designers see it ("layouts", "models"): the
// file of a key ("UIPanel/HomePanel" lives in layouts/UIPanel/HomePanel.json), the name messages show
// for it, and every key a folder holds.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::platform {

class DocumentFolder {
public:
    explicit constexpr DocumentFolder(const char* name) : name_(name) {}

    const char* name() const { return name_; }
    // The folder under the running catalogue's assets root, or under `assetsDir`.
    std::filesystem::path path() const;
    std::filesystem::path PathIn(const std::filesystem::path& assetsDir) const { return assetsDir / name_; }
    // The file of a key under the running root, or in `folder`.
    std::filesystem::path PathOf(const std::string& key) const { return FileOf(path(), key); }
    static std::filesystem::path FileOf(const std::filesystem::path& folder, const std::string& key);
    // How messages name the key's file: "layouts/UIPanel/HomePanel.json".
    std::string ShownName(const std::string& key) const;

    // Every .json file below `folder`, as keys ("UIPanel/HomePanel", "parts/ears"), sorted; none when
    // there is no such folder.
    static std::vector<std::string> KeysIn(const std::filesystem::path& folder);

private:
    const char* name_;
};

}  // namespace corvane::platform
