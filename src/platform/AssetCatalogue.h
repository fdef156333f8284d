// The asset catalogue: every asset is reached by key and loaded asynchronously. Kinds: text files
// and textures (PNG) and audio clips (WAV, Ogg) under the assets folder, models (model factories
// registered in code) and scenes (scene factories registered in code).
//
//   auto& cat = AssetCatalogue::Get();                          // Engine::Get().System<AssetCatalogue>()
//   cat.RegisterFolder("tables", AssetKind::Text, ".json");     // tables/box.json -> text key "box"
//   cat.RegisterFolder("art/icons", AssetKind::Texture, ".png");
//   cat.RegisterAudio("shouji", "sounds/shouji.wav");
//   cat.RegisterModel("FlyingSword", [] { return BuildFlyingSword(); });
//   cat.RegisterScene("MainScene", [] { BuildMainScene(); });
//
//   AssetHandle t = Assets::Load<TextAsset>("box");
//   t->Completed += [](const AssetHandle& h) { if (h->Succeeded()) Use(h->Result<TextAsset>()->text()); };
//   AssetHandle m = Assets::Load<ModelAsset>("UIPanel/HomePanel");   // later: Instantiate
//   AssetHandle i = Assets::Instantiate("StationBgMusic", parentTransform);  // h->Instance()
//   AssetHandle s = Assets::LoadScene("StationScene");
//   Assets::Release(t);
//
// Timing: a request completes in the BeforeUpdate phase of a later frame, `loadFrames` frames after the
// one it was started in (default 1, settable per key, so tests can finish loads in any order); until
// then Progress() climbs by frames. Files are read and decoded on the main thread at completion. A
// missing key, an unreadable or undecodable file, or a factory that throws completes as a failure whose
// error names the key, with an error line in the log; nothing throws out of the catalogue.
//
// Scenes: completing a scene load clears the current scene (objects marked KeepAcrossScenes stay),
// sets the active scene name to the key and runs the scene's factory; then the callbacks run.
//
// Loaded text, textures and clips are shared: loads of one key while an earlier result is still held
// somewhere give the same object.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/AssetOperation.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Texture.h"

namespace corvane::platform {

class GameObject;
class Transform;

class AssetCatalogue : public EngineSystem {
public:
    using ModelFactory = std::function<GameObject*()>;
    using SceneFactory = std::function<void()>;

    // Where the assets folder is, in order: SetAssetsRoot, the application setting "assets_path",
    // the environment variable CORVANE_ASSETS, the source tree's assets/ folder.
    static constexpr const char* kAssetsRootSetting = "assets_path";
    static constexpr const char* kAssetsRootEnv = "CORVANE_ASSETS";

    AssetCatalogue();
    ~AssetCatalogue() override;

    static AssetCatalogue& Get();  // the running engine's catalogue (created on first use)

    // --- the assets folder ---
    std::string assetsRoot() const;
    void SetAssetsRoot(std::string dir) { root_ = std::move(dir); }
    // env CORVANE_ASSETS, else the installed assets relative to the running program (when the build
    // says where they go), else <source dir>/assets
    static std::string DefaultAssetsRoot();
    // A registered path relative to the assets root becomes root/path; an absolute one stays.
    std::string ResolvePath(const std::string& path) const;

    // --- registration (a later registration of the same key and kind replaces the earlier one) ---
    void RegisterText(const std::string& key, const std::string& path);
    void RegisterTexture(const std::string& key, const std::string& path);
    void RegisterAudio(const std::string& key, const std::string& path);
    void RegisterFile(const std::string& key, AssetKind kind, const std::string& path);
    // Every file of `dir` (not its subfolders) ending in `extension` (".json" or "json", any case)
    // becomes a key of `kind` named after the file's stem. Text, Texture or Audio only. Returns the
    // number of keys; a missing folder logs an error and registers nothing. `keyPrefix` goes before
    // each stem ("quality/" makes art/quality/1.png the key "quality/1").
    int RegisterFolder(const std::string& dir, AssetKind kind, const std::string& extension,
                       const std::string& keyPrefix = "");
    void RegisterModel(const std::string& key, ModelFactory factory);
    // Bumped by every RegisterModel: a caller holding a model it fetched can tell it is still current.
    uint64_t modelsVersion() const { return modelsVersion_; }
    void RegisterScene(const std::string& key, SceneFactory factory);
    bool Contains(const std::string& key, AssetKind kind) const;
    std::vector<std::string> Keys(AssetKind kind) const;  // sorted

    // --- requests ---
    AssetHandle Load(const std::string& key, AssetKind kind);  // Text, Texture, Audio or Model
    template <class T>
    AssetHandle Load(const std::string& key) {
        return Load(key, T::kKind);
    }
    // Loads the model and makes one object of it under `parent` (kept as a weak reference: a parent
    // destroyed before completion fails the request rather than leaving a stray object).
    AssetHandle Instantiate(const std::string& key, Transform* parent = nullptr);
    AssetHandle LoadScene(const std::string& key);

    // At once, for model factories, which build their object in one go (a model holds its clips and
    // textures directly). Null with a logged error when the key is missing or the file is bad.
    std::shared_ptr<Asset> LoadNow(const std::string& key, AssetKind kind);
    template <class T>
    std::shared_ptr<T> LoadNow(const std::string& key) {
        return std::dynamic_pointer_cast<T>(LoadNow(key, T::kKind));
    }

    // A running request is cancelled: it reads as failed and its callbacks never run. A finished one
    // drops its result; a finished instantiation also destroys its object.
    void Release(const AssetHandle& handle);
    // Destroys an object made by Instantiate; false (and nothing done) for any other object.
    bool ReleaseInstance(GameObject* go);

    // --- pace ---
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    int loadFrames() const { return loadFrames_; }
    void SetLoadFrames(const std::string& key, int frames) { keyFrames_[key] = frames < 1 ? 1 : frames; }
    size_t pendingCount() const;

    void BeforeUpdate() override;

private:
    uint64_t modelsVersion_ = 0;
    friend class AssetOperation;
    struct FileEntry {
        std::string path;
    };
    struct Entries {
        std::map<std::string, FileEntry> files[3];  // Text, Texture, Audio
        std::map<std::string, std::shared_ptr<ModelAsset>> models;
        std::map<std::string, SceneFactory> scenes;
    };

    AssetHandle Start(const std::string& key, AssetKind kind, bool instantiate);
    void Complete(AssetOperation& op);
    // Loads a file asset (or hands out the model); on failure returns null and fills `error`.
    std::shared_ptr<Asset> Fetch(const std::string& key, AssetKind kind, std::string& error);
    std::shared_ptr<Asset> ReadFile(const std::string& key, AssetKind kind, const std::string& path,
                                    std::string& error) const;
    void QueueRedelivery(AssetOperation& op);
    static int FileIndex(AssetKind k);

    std::string root_;
    Entries entries_;
    std::map<std::pair<int, std::string>, std::weak_ptr<Asset>> cache_;
    std::vector<AssetHandle> pending_;
    std::vector<AssetHandle> ready_;          // reused each frame
    std::vector<AssetHandle> redeliver_;      // finished requests with callbacks added late
    std::vector<Ref<GameObject>> instances_;  // objects made by Instantiate, for ReleaseInstance
    std::map<std::string, int> keyFrames_;
    int loadFrames_ = 1;
};

// Static shorthand over the running engine's catalogue.
struct Assets {
    template <class T>
    static AssetHandle Load(const std::string& key) {
        return AssetCatalogue::Get().Load<T>(key);
    }
    static AssetHandle Instantiate(const std::string& key, Transform* parent = nullptr) {
        return AssetCatalogue::Get().Instantiate(key, parent);
    }
    static AssetHandle LoadScene(const std::string& key) { return AssetCatalogue::Get().LoadScene(key); }
    static void Release(const AssetHandle& handle) { AssetCatalogue::Get().Release(handle); }
    static bool ReleaseInstance(GameObject* go) { return AssetCatalogue::Get().ReleaseInstance(go); }
};

}  // namespace corvane::platform
