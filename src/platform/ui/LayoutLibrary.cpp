/*
 * Parses each layout file on first request and keeps the result by key, beside the one style sheet
 * that documents are parsed against. Document() therefore goes through styles() before its first
 * read of a key, and a changed sheet makes Poll() read every held document again. Building also
 * goes through Document(), so an edit reaches later builds, while trees already built are left as
 * they are. Poll() replaces a document or the sheet only after parsing has succeeded; refused
 * edits wait in refused_ until a sound one moves them to mended_.
 */
#include "platform/ui/LayoutLibrary.h"

#include <algorithm>

#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/WholeFile.h"
#include "platform/ui/LayoutError.h"

namespace corvane::platform {

namespace fs = std::filesystem;

LayoutLibrary& LayoutLibrary::Get() { return Engine::Get().System<LayoutLibrary>(); }

// A file whose time cannot be read gets the default stamp instead of an exception. A held layout
// that is deleted thus shows up in Poll() as changed, its read is refused, and the old document
// stays in use.
fs::file_time_type LayoutLibrary::StampOf(const fs::path& p) {
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    return ec ? fs::file_time_type{} : t;
}

LayoutStyles LayoutLibrary::ReadStyles(const fs::path& file) {
    const std::string shown = std::string(kFolder) + "/" + kStylesFile;
    const WholeFile text = WholeFile::Read(file);
    if (!text) throw LayoutError(shown, "", "", "cannot read the style sheet");
    return LayoutStyles::Parse(text.text(), shown);
}

std::shared_ptr<const LayoutDocument> LayoutLibrary::ReadDocument(const fs::path& file, const std::string& shownName,
                                                                  const LayoutStyles& styles, const LayoutComponents& components) {
    const WholeFile text = WholeFile::Read(file);
    if (!text) throw LayoutError(shownName, "", "", "no such layout file");
    return LayoutDocument::Parse(text.text(), shownName, styles, components);
}

const LayoutStyles& LayoutLibrary::styles() {
    if (!styles_) {
        const fs::path p = kDocuments.path() / kStylesFile;
        // The stamp is taken before the read: an edit landing between the two leaves an older
        // stamp here, so Poll() notices it and reads again.
        stylesStamp_ = StampOf(p);
        styles_ = ReadStyles(p);
    }
    return *styles_;
}

std::shared_ptr<const LayoutDocument> LayoutLibrary::Document(const std::string& key) {
    // A screen that places a row model many times asks for one key many times in a row. Entries are
    // never removed (an edit replaces the document inside its entry), so the last one stays valid.
    if (last_ && *lastKey_ == key) return last_->doc;
    auto it = docs_.find(key);
    if (it != docs_.end()) {
        // Inserting into a std::map does not move its other nodes, so both pointers survive the
        // growth of docs_.
        lastKey_ = &it->first;
        last_ = &it->second;
        return it->second.doc;
    }
    const fs::path p = PathOf(key);
    Entry e;
    e.stamp = StampOf(p);
    e.doc = ReadDocument(p, kDocuments.ShownName(key), styles(), components_);
    // The entry is added only after parsing succeeded, so a key that threw is read afresh when it
    // is next asked for.
    return docs_.emplace(key, std::move(e)).first->second.doc;
}

GameObject* LayoutLibrary::Build(const std::string& key, Transform* parent) { return Document(key)->Build(parent); }

GameObject* LayoutLibrary::BuildScreen(const std::string& key, Transform* parent,
                                       const std::function<void(GameObject*)>& wire) {
    auto doc = Document(key);
    GameObject* root = doc->BuildBound(parent);
    try {
        if (wire) wire(root);
    } catch (...) {
        GameObject::DestroyImmediate(root);
        throw;
    }
    root->SetActive(doc->rootActive());
    return root;
}

void LayoutLibrary::RegisterScreenModel(AssetCatalogue& catalogue, const std::string& key, std::function<void(GameObject*)> wire) {
    Require(key);
    // The factory looks the document up at each call, so models made after an edit follow the new
    // layout.
    catalogue.RegisterModel(key, [key, wire] { return LayoutLibrary::Get().BuildScreen(key, nullptr, wire); });
    // Loading at once yields the factory object the catalogue holds, whose identity later tells
    // whether this registration is still the current one.
    auto model = catalogue.LoadNow<ModelAsset>(key);
    screenModels_[key] = ScreenModel{model ? model->factory() : nullptr, std::move(wire)};
}

const std::function<void(GameObject*)>* LayoutLibrary::ScreenModelWire(
    const std::string& key, const std::shared_ptr<const std::function<GameObject*()>>& factory) const {
    auto it = screenModels_.find(key);
    // Pointers are compared, not contents. The null check keeps a null factory stored by a failed
    // load from matching a null argument.
    return it != screenModels_.end() && factory && it->second.factory == factory ? &it->second.wire : nullptr;
}

std::vector<std::string> LayoutLibrary::KeysIn(const fs::path& dir) {
    std::vector<std::string> keys = DocumentFolder::KeysIn(dir);
    const std::string styles = fs::path(kStylesFile).replace_extension().generic_string();
    // Drops exactly the key "styles"; a key such as "HomePanel/styles" stays.
    keys.erase(std::remove(keys.begin(), keys.end(), styles), keys.end());
    return keys;
}

void LayoutLibrary::SetWatching(bool on) { watching_ = on; }

int LayoutLibrary::Revision(const std::string& key) const {
    auto it = docs_.find(key);
    return it == docs_.end() ? 0 : it->second.revision;
}

bool LayoutLibrary::Mended(const std::string& key) { return mended_.erase(key) > 0; }

std::vector<std::string> LayoutLibrary::Poll() {
    std::vector<std::string> problems;
    if (!watching_) return problems;
    auto refuse = [&](const std::string& what, fs::file_time_type stamp, const std::string& message) {
        auto r = refused_.find(what);
        if (r != refused_.end() && r->second == stamp) return;  // told once per edit
        refused_[what] = stamp;
        problems.push_back(message);
    };
    bool restyled = false;
    if (styles_) {
        const fs::path p = kDocuments.path() / kStylesFile;
        const auto stamp = StampOf(p);
        if (stamp != stylesStamp_) {
            try {
                LayoutStyles fresh = ReadStyles(p);
                // Every document is read again against the new sheet; one that no longer reads keeps it all.
                std::map<std::string, std::shared_ptr<const LayoutDocument>> again;
                for (const auto& [key, e] : docs_)
                    again[key] = ReadDocument(PathOf(key), kDocuments.ShownName(key), fresh, components_);
                styles_ = std::move(fresh);
                stylesStamp_ = stamp;
                for (auto& [key, e] : docs_) {
                    e.doc = again[key];
                    e.stamp = StampOf(PathOf(key));
                    ++e.revision;
                }
                restyled = true;
                // Each held document has just been read from disk, so earlier refusals of single
                // layouts are settled too. The sheet goes by "styles" in Mended().
                for (const auto& [what, stamp] : refused_) mended_.insert(what == kStylesFile ? "styles" : what);
                refused_.clear();
            } catch (const LayoutError& err) {
                // stylesStamp_ keeps its old value, so each later Poll() tries the sheet again. If
                // one layout was what failed against it, correcting that layout is enough to let
                // the sheet in.
                refuse(kStylesFile, stamp, err.what());
            }
        }
    }
    if (restyled) return problems;
    for (auto& [key, e] : docs_) {
        const fs::path p = PathOf(key);
        const auto stamp = StampOf(p);
        if (stamp == e.stamp) continue;
        try {
            e.doc = ReadDocument(p, kDocuments.ShownName(key), styles(), components_);
            e.stamp = stamp;
            ++e.revision;
            if (refused_.erase(key)) mended_.insert(key);
        } catch (const LayoutError& err) {
            // e.stamp still belongs to the last sound version, so the file is retried at each
            // Poll(), while refused_ keeps the message from repeating for the same stamp.
            refuse(key, stamp, err.what());
        }
    }
    return problems;
}

}  // namespace corvane::platform
