/*
 * Keeps a registry of files, model factories and scene factories by key and turns load requests
 * into finished results some frames later. A request is queued with the frame it falls due; the
 * per-frame update takes out the due ones, fetches or builds what they name, then sets the status
 * before running the callbacks. Keys are looked up only at completion, so something may be
 * registered after it was requested. File assets are remembered through weak references alone, so
 * the catalogue shares them without keeping them alive, while models are held for as long as they
 * are registered.
 */
#include "platform/AssetCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

#ifndef CORVANE_SOURCE_DIR
// With no folder given by the build, the last resort is ./assets, relative to the working
// directory.
#define CORVANE_SOURCE_DIR "."
#endif

namespace corvane::platform {

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& key) { return "\"" + key + "\""; }

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 names pass through
// untouched.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

}  // namespace

AssetCatalogue::AssetCatalogue() {
    pending_.reserve(128);
    ready_.reserve(128);
}

AssetCatalogue::~AssetCatalogue() = default;

AssetCatalogue& AssetCatalogue::Get() { return Engine::Get().System<AssetCatalogue>(); }

// --- the assets folder -----------------------------------------------------------------------------

std::string AssetCatalogue::DefaultAssetsRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(kAssetsRootEnv); env && *env) return env;
#ifdef CORVANE_ASSETS_FROM_BINARY
    // An installed program (any prefix, or an unpacked package) finds its assets relative to itself.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The installed folder is accepted only if it has a "tables" subfolder; otherwise a
        // program run from elsewhere falls through to the source tree's assets.
        const fs::path installed = (self.parent_path() / CORVANE_ASSETS_FROM_BINARY).lexically_normal();
        if (fs::is_directory(installed / "tables", ec)) return installed.string();
    }
#endif
    return std::string(CORVANE_SOURCE_DIR) + "/assets";
}

// Worked out afresh on each call, so a changed root or setting applies to the next file read. An
// empty setting is passed over like a missing one.
std::string AssetCatalogue::assetsRoot() const {
    if (!root_.empty()) return root_;
    if (Engine* e = Engine::Current())
        if (auto* app = e->GetSystem<Application>())
            if (auto v = app->FindSetting(kAssetsRootSetting); v && !v->empty()) return *v;
    return DefaultAssetsRoot();
}

// Normalising is purely textual: with root /srv/assets, "art/../tables/box.json" gives
// /srv/assets/tables/box.json, and no file needs to exist.
std::string AssetCatalogue::ResolvePath(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    return (fs::path(assetsRoot()) / path).lexically_normal().string();
}

// --- registration -------------------------------------------------------------------------------------

int AssetCatalogue::FileIndex(AssetKind k) {
    // The numbers index Entries::files and form half of the cache key, so they must stay below
    // that array's size of 3. Kinds built by factories give -1, which callers test before
    // indexing.
    switch (k) {
        case AssetKind::Text: return 0;
        case AssetKind::Texture: return 1;
        case AssetKind::Audio: return 2;
        default: return -1;
    }
}

void AssetCatalogue::RegisterFile(const std::string& key, AssetKind kind, const std::string& path) {
    const int i = FileIndex(kind);
    if (i < 0) {
        Debug::LogError("asset catalogue: a " + std::string(AssetKindName(kind)) +
                        " is registered with a factory, not a file (key " + Quote(key) + ")");
        return;
    }
    entries_.files[i][key] = {path};
    // Without this, a load could still return the asset read from the earlier path while someone
    // holds it. Existing holders keep their old object.
    cache_.erase({i, key});
}

void AssetCatalogue::RegisterText(const std::string& key, const std::string& path) {
    RegisterFile(key, AssetKind::Text, path);
}
void AssetCatalogue::RegisterTexture(const std::string& key, const std::string& path) {
    RegisterFile(key, AssetKind::Texture, path);
}
void AssetCatalogue::RegisterAudio(const std::string& key, const std::string& path) {
    RegisterFile(key, AssetKind::Audio, path);
}

int AssetCatalogue::RegisterFolder(const std::string& dir, AssetKind kind, const std::string& extension,
                                   const std::string& keyPrefix) {
    if (FileIndex(kind) < 0) {
        Debug::LogError("asset catalogue: folder " + dir + " cannot hold " + AssetKindName(kind) + "s");
        return 0;
    }
    std::string ext = Lower(extension);
    // Brings the extension into the form path::extension() returns: "JSON" becomes ".json". An
    // empty one stays empty and matches files that have no extension.
    if (!ext.empty() && ext[0] != '.') ext = "." + ext;
    const std::string full = ResolvePath(dir);
    std::error_code ec;
    fs::directory_iterator it(full, ec);
    if (ec) {
        Debug::LogError("asset catalogue: cannot read the asset folder " + full + " (" + ec.message() + ")");
        return 0;
    }
    std::vector<fs::path> files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        if (Lower(it->path().extension().string()) == ext) files.push_back(it->path().filename());
    }
    // Directory order is unspecified, so sorting makes the outcome repeatable when two files share
    // a stem: of "a.PNG" and "a.png", the second sorts later and takes the key "a".
    std::sort(files.begin(), files.end());
    // The path is stored under `dir` as given, not under the resolved folder, so a relative one
    // follows later changes of the assets root. The stem keeps its case in the key.
    for (const fs::path& name : files)
        RegisterFile(keyPrefix + name.stem().string(), kind, (fs::path(dir) / name).string());
    return int(files.size());
}

void AssetCatalogue::RegisterModel(const std::string& key, ModelFactory factory) {
    ++modelsVersion_;
    // Replacing the entry leaves a ModelAsset fetched earlier alive with its old factory; the
    // raised version number is how its holder can notice.
    entries_.models[key] = std::make_shared<ModelAsset>(key, std::move(factory));
}

void AssetCatalogue::RegisterScene(const std::string& key, SceneFactory factory) {
    entries_.scenes[key] = std::move(factory);
}

bool AssetCatalogue::Contains(const std::string& key, AssetKind kind) const {
    // The file kinds are told apart by index; after Model is ruled out, the last line answers for
    // scenes.
    if (int i = FileIndex(kind); i >= 0) return entries_.files[i].count(key) != 0;
    if (kind == AssetKind::Model) return entries_.models.count(key) != 0;
    return entries_.scenes.count(key) != 0;
}

std::vector<std::string> AssetCatalogue::Keys(AssetKind kind) const {
    std::vector<std::string> out;
    auto collect = [&out](const auto& m) {
        for (const auto& [k, v] : m) out.push_back(k);
    };
    if (int i = FileIndex(kind); i >= 0)
        collect(entries_.files[i]);
    else if (kind == AssetKind::Model)
        collect(entries_.models);
    else
        collect(entries_.scenes);
    return out;
}

// --- requests -------------------------------------------------------------------------------------------

AssetHandle AssetCatalogue::Start(const std::string& key, AssetKind kind, bool instantiate) {
    auto op = std::make_shared<AssetOperation>(key, kind, instantiate);
    const int64_t now = Engine::Get().frameCount();
    auto kf = keyFrames_.find(key);
    op->startFrame_ = now;
    // The due frame is fixed here, so later pace changes don't move a waiting request. Started in
    // frame 10, it falls due in frame 11 by default, or in 13 if its key was set to 3 frames. The
    // per-key pace applies to every kind under that key.
    op->dueFrame_ = now + (kf != keyFrames_.end() ? kf->second : loadFrames_);
    pending_.push_back(op);
    return op;
}

AssetHandle AssetCatalogue::Load(const std::string& key, AssetKind kind) { return Start(key, kind, false); }

AssetHandle AssetCatalogue::Instantiate(const std::string& key, Transform* parent) {
    AssetHandle op = Start(key, AssetKind::Model, true);
    op->parent_.Reset(parent);
    // The weak reference reads null both when no parent was given and when the parent has died;
    // this flag lets Complete tell the two apart.
    op->hasParent_ = parent != nullptr;
    return op;
}

AssetHandle AssetCatalogue::LoadScene(const std::string& key) { return Start(key, AssetKind::Scene, false); }

size_t AssetCatalogue::pendingCount() const {
    // Released requests stay in the queue until the next BeforeUpdate, so they are left out of the
    // count here.
    return size_t(std::count_if(pending_.begin(), pending_.end(), [](const AssetHandle& h) { return !h->IsDone(); }));
}

std::shared_ptr<Asset> AssetCatalogue::ReadFile(const std::string& key, AssetKind kind, const std::string& path,
                                                std::string& error) const {
    const std::string full = ResolvePath(path);
    const std::string what = std::string(AssetKindName(kind)) + " " + Quote(key);
    WholeFile file = WholeFile::Read(full);
    if (!file) {
        error = what + ": cannot read " + full + " (" + file.why() + ")";
        return nullptr;
    }
    std::string why;
    switch (kind) {
        case AssetKind::Text: return std::make_shared<TextAsset>(key, file.TakeText());
        case AssetKind::Texture: {
            std::vector<uint8_t> bytes = file.TakeBytes();
            // Where no frame is shown, pixels are decoded only if something reads them.
            const Engine* e = Engine::Current();
            // Deferred decoding takes over the bytes, since they must outlive this call; immediate
            // decoding only reads them. With no current engine, the texture is decoded at once.
            auto tex = e && !e->presentsFrames() ? Texture::DecodeWhenRead(key, std::move(bytes), &why)
                                                 : Texture::Decode(key, bytes.data(), bytes.size(), &why);
            if (!tex) error = what + ": " + full + " is " + why;
            return tex;
        }
        case AssetKind::Audio: {
            std::vector<uint8_t> bytes = file.TakeBytes();
            auto clip = AudioClip::Decode(key, std::move(bytes), full, &why);
            if (!clip) error = what + ": " + full + " is " + why;
            return clip;
        }
        default: break;
    }
    error = what + ": not a file asset";
    return nullptr;
}

std::shared_ptr<Asset> AssetCatalogue::Fetch(const std::string& key, AssetKind kind, std::string& error) {
    // Lists the other kinds the key does have, to expose a load of the wrong kind: `no text asset
    // with key "shouji" in the catalogue (the key names a texture, model)`.
    auto missing = [&] {
        error = "no " + std::string(AssetKindName(kind)) + " with key " + Quote(key) + " in the catalogue";
        std::vector<std::string> others;
        for (AssetKind k : {AssetKind::Text, AssetKind::Texture, AssetKind::Audio, AssetKind::Model, AssetKind::Scene})
            if (k != kind && Contains(key, k)) others.push_back(AssetKindName(k));
        for (size_t i = 0; i < others.size(); ++i) error += (i ? ", " : " (the key names a ") + others[i];
        if (!others.empty()) error += ")";
    };
    if (kind == AssetKind::Model) {
        auto it = entries_.models.find(key);
        if (it == entries_.models.end()) {
            missing();
            return nullptr;
        }
        return it->second;
    }
    const int i = FileIndex(kind);
    if (i < 0) {
        error = "scene " + Quote(key) + " is loaded with LoadScene, not as an asset";
        return nullptr;
    }
    if (auto c = cache_.find({i, key}); c != cache_.end()) {
        // An expired entry falls through to a new read, which then overwrites it.
        if (auto held = c->second.lock()) return held;
    }
    auto it = entries_.files[i].find(key);
    if (it == entries_.files[i].end()) {
        missing();
        return nullptr;
    }
    auto asset = ReadFile(key, kind, it->second.path, error);
    // Failures are not remembered, so the next load of the key tries the file again.
    if (asset) cache_[{i, key}] = asset;
    return asset;
}

// Bypasses the request queue: no handle, no delay and no callbacks, but the same lookup and cache
// as a queued load.
std::shared_ptr<Asset> AssetCatalogue::LoadNow(const std::string& key, AssetKind kind) {
    std::string error;
    auto asset = Fetch(key, kind, error);
    if (!asset) Debug::LogError("asset catalogue: " + error);
    return asset;
}

void AssetCatalogue::Complete(AssetOperation& op) {
    if (op.IsDone()) return;  // released while it waited
    std::string error;
    std::shared_ptr<Asset> asset;
    if (op.kind_ == AssetKind::Scene) {
        auto it = entries_.scenes.find(op.key_);
        if (it == entries_.scenes.end()) {
            error = "no scene with key " + Quote(op.key_) + " in the catalogue";
        } else {
            // Registering this same key from inside the factory would otherwise replace the
            // function while it runs.
            SceneFactory build = it->second;  // the factory may register scenes
            Engine& e = Engine::Get();
            // The old scene goes before the new one is built, so a factory that throws leaves it
            // cleared, with the new name already active. An unknown key fails earlier and leaves
            // the current scene alone.
            e.ClearScene();
            e.SetActiveSceneName(op.key_);
            try {
                build();
            } catch (const std::exception& ex) {
                error = "scene " + Quote(op.key_) + " failed to build: " + ex.what();
            } catch (...) {
                error = "scene " + Quote(op.key_) + " failed to build";
            }
        }
    } else {
        asset = Fetch(op.key_, op.kind_, error);
        if (asset && op.instantiate_) {
            Transform* parent = op.parent_.Get();
            GameObject* go = nullptr;
            if (op.hasParent_ && !parent) {
                error = "the parent for model " + Quote(op.key_) + " was destroyed before it could be instantiated";
            } else {
                try {
                    go = static_cast<ModelAsset&>(*asset).Instantiate(parent);
                    if (!go) error = "model " + Quote(op.key_) + " built no object";
                } catch (const std::exception& ex) {
                    error = "model " + Quote(op.key_) + " failed to build: " + ex.what();
                } catch (...) {
                    error = "model " + Quote(op.key_) + " failed to build";
                }
            }
            if (go) {
                op.instance_.Reset(go);
                // Drops references to objects destroyed since, so the list does not grow with
                // every object ever made.
                instances_.erase(
                    std::remove_if(instances_.begin(), instances_.end(), [](const Ref<GameObject>& r) { return !r; }),
                    instances_.end());
                instances_.emplace_back(go);
            }
        }
    }
    // A failed instantiation ends here with no asset on the request, even if its model was found.
    // A successful scene load has no asset either.
    if (!error.empty()) {
        op.status_ = AssetStatus::Failed;
        op.error_ = error;
        Debug::LogError("asset catalogue: " + error);
    } else {
        op.status_ = AssetStatus::Succeeded;
        op.asset_ = std::move(asset);
    }
    op.parent_.Reset();
    // Runs last, so callbacks see the final status, result and instance.
    op.RunCallbacks();
}

void AssetCatalogue::BeforeUpdate() {
    const int64_t now = Engine::Get().frameCount();
    // Take out the due requests first: their callbacks may start (or release) other requests.
    ready_.clear();
    // Compacts the queue in place, keeping its order: `w` marks where the next waiting request
    // goes, and resize drops the released and moved-out slots left at the end.
    size_t w = 0;
    for (size_t r = 0; r < pending_.size(); ++r) {
        AssetHandle& op = pending_[r];
        if (op->IsDone()) continue;  // released
        if (op->dueFrame_ <= now)
            ready_.push_back(std::move(op));
        else
            pending_[w++] = std::move(op);
    }
    pending_.resize(w);
    // Requests started by these callbacks go into pending_, not ready_, and fall due a frame later
    // at the earliest, so this loop cannot be extended by them.
    for (size_t i = 0; i < ready_.size(); ++i) Complete(*ready_[i]);
    ready_.clear();

    if (!redeliver_.empty()) {
        // Taken into a separate list first, because a callback run below may queue another
        // redelivery and so change redeliver_.
        std::vector<AssetHandle> due;
        size_t keep = 0;
        for (size_t r = 0; r < redeliver_.size(); ++r) {
            // Strictly earlier: a callback added during frame 10 waits until frame 11, even if it
            // was added by a completion just above.
            if (redeliver_[r]->redeliverAfter_ < now)
                due.push_back(std::move(redeliver_[r]));
            else
                redeliver_[keep++] = std::move(redeliver_[r]);
        }
        redeliver_.resize(keep);
        for (auto& op : due) {
            // Cleared before the callbacks run, so one added from within them can queue the
            // request again.
            op->redeliveryQueued_ = false;
            op->RunCallbacks();
        }
    }
}

void AssetCatalogue::QueueRedelivery(AssetOperation& op) {
    // Updated even when already queued, so a further late callback moves the whole delivery to
    // after its own frame. The request appears in the list once.
    op.redeliverAfter_ = Engine::Get().frameCount();
    if (op.redeliveryQueued_) return;
    op.redeliveryQueued_ = true;
    redeliver_.push_back(op.shared_from_this());
}

void AssetCatalogue::Release(const AssetHandle& h) {
    // Makes a second release, or the release of an empty handle, do nothing.
    if (!h || h->released_) return;
    h->released_ = true;
    // Failing a waiting request is what cancels it: BeforeUpdate and Complete both skip requests
    // that are done. A finished one keeps its status and loses only its results.
    if (!h->IsDone()) {
        h->status_ = AssetStatus::Failed;
        h->error_ = "the request for " + Quote(h->key_) + " was released before it finished";
    }
    if (GameObject* go = h->instance_.Get()) GameObject::Destroy(go);
    h->instance_.Reset();
    h->asset_.reset();
    h->parent_.Reset();
    // Emptied together with the delivered count, so the two still agree and no callback is left to
    // run.
    h->Completed.entries_.clear();
    h->Completed.delivered_ = 0;
}

bool AssetCatalogue::ReleaseInstance(GameObject* go) {
    if (!go) return false;
    // Only objects recorded by Complete are found here, so one built directly from a ModelAsset is
    // refused and left alone.
    auto it = std::find_if(instances_.begin(), instances_.end(), [go](const Ref<GameObject>& r) { return r == go; });
    if (it == instances_.end()) return false;
    instances_.erase(it);
    GameObject::Destroy(go);
    return true;
}

}  // namespace corvane::platform
