// The running engine's layouts: the style sheet (layouts/styles.json), the named components layouts
// may use, and every layout document by key (layouts/<key>.json, so "UIPanel/HomePanel" lives in
// layouts/UIPanel/HomePanel.json), each read and checked once and then built as often as asked.
//
// With watching on, Poll() looks at the files' modification times: an edited document is read again
// and, when it is sound, replaces the old one for every later build; a broken edit keeps the old one
// and is reported.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/DocumentFolder.h"
#include "platform/Engine.h"
#include "platform/ui/LayoutComponents.h"
#include "platform/ui/LayoutDocument.h"
#include "platform/ui/LayoutStyles.h"

namespace corvane::platform {

class AssetCatalogue;

class LayoutLibrary : public EngineSystem {
public:
    static constexpr const char* kFolder = "layouts";
    static constexpr const char* kStylesFile = "styles.json";
    static constexpr DocumentFolder kDocuments{kFolder};

    static LayoutLibrary& Get();  // the running engine's library (made on first use)

    LayoutComponents& components() { return components_; }
    // The style sheet, read on first use. Throws LayoutError when it is broken.
    const LayoutStyles& styles();
    // The document of a key, read on first use. Throws LayoutError when it is missing or broken.
    std::shared_ptr<const LayoutDocument> Document(const std::string& key);
    // Builds the key's tree under `parent`; the root comes back inactive (see LayoutDocument::Build).
    GameObject* Build(const std::string& key, Transform* parent = nullptr);
    // Builds the key's tree, fills the fields of every bound component in it, runs `wire` (what the
    // owner sets beyond the layout, before anything wakes), then gives the root the active state its
    // document asks for. Throws LayoutError (nothing is left behind).
    GameObject* BuildScreen(const std::string& key, Transform* parent = nullptr,
                            const std::function<void(GameObject*)>& wire = {});

    // Registers the catalogue model `key` as the screen built from its layout (BuildScreen with
    // `wire`), and the key as needed. Placed in another layout ("model": key) while the catalogue still
    // holds this factory, it is built in place under its parent with the rest of that tree, so its parts
    // wake once, with the tree, instead of first on their own.
    void RegisterScreenModel(AssetCatalogue& catalogue, const std::string& key, std::function<void(GameObject*)> wire = {});
    // The wire of the screen model `key` when `factory` is the one registered for it here, else null.
    const std::function<void(GameObject*)>* ScreenModelWire(const std::string& key,
                                                           const std::shared_ptr<const std::function<GameObject*()>>& factory) const;

    // Keys whose layouts the game needs (its screen models say so when they are registered); the
    // validator reports a missing one.
    void Require(const std::string& key) { required_.insert(key); }
    const std::set<std::string>& required() const { return required_; }

    // The file that holds a key's document.
    std::filesystem::path PathOf(const std::string& key) const { return kDocuments.PathOf(key); }
    // Every layout key of a layouts folder (the style sheet excluded), sorted.
    static std::vector<std::string> KeysIn(const std::filesystem::path& folder);
    // Reads a style sheet file / a layout file; throws LayoutError.
    static LayoutStyles ReadStyles(const std::filesystem::path& file);
    static std::shared_ptr<const LayoutDocument> ReadDocument(const std::filesystem::path& file, const std::string& shownName,
                                                              const LayoutStyles& styles, const LayoutComponents& components);

    // --- edits while the game runs ---
    void SetWatching(bool on);
    bool watching() const { return watching_; }
    // How many times the key's document has been replaced by an edit (0 until then).
    int Revision(const std::string& key) const;
    // Looks for edited files. Sound edits replace their documents (a new style sheet re-reads every
    // document); the messages of refused edits come back, each once per edit.
    std::vector<std::string> Poll();
    // True (once) when the key's document was replaced after an edit of it had been refused.
    bool Mended(const std::string& key);

private:
    struct Entry {
        std::shared_ptr<const LayoutDocument> doc;
        std::filesystem::file_time_type stamp{};
        int revision = 0;
    };
    static std::filesystem::file_time_type StampOf(const std::filesystem::path& p);

    LayoutComponents components_;
    std::optional<LayoutStyles> styles_;
    std::filesystem::file_time_type stylesStamp_{};
    std::map<std::string, Entry> docs_;
    const std::string* lastKey_ = nullptr;  // the entry Document() found last
    Entry* last_ = nullptr;
    std::map<std::string, std::filesystem::file_time_type> refused_;  // the stamp of an edit already reported
    std::set<std::string> mended_;
    std::set<std::string> required_;
    struct ScreenModel {
        std::shared_ptr<const std::function<GameObject*()>> factory;
        std::function<void(GameObject*)> wire;
    };
    std::map<std::string, ScreenModel> screenModels_;
    bool watching_ = false;
};

}  // namespace corvane::platform
