// One asynchronous catalogue request (a load, an instantiation or a scene load) as a shared handle.
//
//   AssetHandle h = Assets::Load<TextAsset>("box");
//   h->Completed += [](const AssetHandle& done) {                   // a later frame, main thread
//       if (done->Succeeded()) Parse(done->Result<TextAsset>()->text());
//       else Debug::LogError(done->Error());                         // the error names the key
//   };
//   co_await h;                                                      // or wait in a routine
//   float f = h->Progress();                                         // 0 .. 1
//
// A request never completes inside the call that starts it: it completes in the BeforeUpdate phase of
// a later frame (see AssetCatalogue), and the Completed callbacks run right then, in the order they
// were added. A callback added to a request that is already done runs in the next frame's BeforeUpdate,
// never inside the `+=`. Each callback is guarded: an exception is logged and the others still run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Object.h"

namespace corvane::platform {

class AssetOperation;
class AssetCatalogue;
class GameObject;
using AssetHandle = std::shared_ptr<AssetOperation>;

enum class AssetStatus { None, Succeeded, Failed };  // None while running

class AssetOperation : public std::enable_shared_from_this<AssetOperation> {
public:
    using Callback = std::function<void(const AssetHandle&)>;

    // The completion event: `handle->Completed += fn`.
    class CompletedEvent {
    public:
        void operator+=(Callback cb) { Add(nullptr, std::move(cb)); }
        // The callback is skipped when `owner` has been destroyed by then: a component that asks for
        // an asset and may die before it arrives passes itself here.
        void Add(Object* owner, Callback cb);

    private:
        friend class AssetOperation;
        friend class AssetCatalogue;
        explicit CompletedEvent(AssetOperation* op) : op_(op) {}
        struct Entry {
            Ref<Object> owner;
            bool owned = false;
            Callback cb;
        };
        AssetOperation* op_;
        std::vector<Entry> entries_;
        size_t delivered_ = 0;  // entries already run
    };

    AssetOperation(std::string key, AssetKind kind, bool instantiate);
    AssetOperation(const AssetOperation&) = delete;
    AssetOperation& operator=(const AssetOperation&) = delete;

    CompletedEvent Completed{this};

    const std::string& Key() const { return key_; }
    AssetKind Kind() const { return kind_; }
    bool IsInstantiation() const { return instantiate_; }

    bool IsDone() const { return status_ != AssetStatus::None; }
    AssetStatus Status() const { return status_; }
    bool Succeeded() const { return status_ == AssetStatus::Succeeded; }
    // Share of the work done, 0 .. 1; 1 exactly when done.
    float Progress() const;
    // Why it failed (it names the key); empty otherwise.
    const std::string& Error() const { return error_; }

    // The loaded asset as T (TextAsset, Texture, AudioClip, ModelAsset); null while running, after a
    // failure, after Release, or when the asset is of another kind.
    template <class T>
    std::shared_ptr<T> Result() const {
        return std::dynamic_pointer_cast<T>(asset_);
    }
    const std::shared_ptr<Asset>& asset() const { return asset_; }
    // An instantiation's new object; null before it is made or once it has been destroyed.
    GameObject* Instance() const { return instance_.Get(); }
    bool released() const { return released_; }

private:
    friend class AssetCatalogue;
    void RunCallbacks();

    std::string key_;
    AssetKind kind_;
    bool instantiate_;
    AssetStatus status_ = AssetStatus::None;
    std::string error_;
    std::shared_ptr<Asset> asset_;
    Ref<GameObject> instance_;
    int64_t startFrame_ = 0;
    int64_t dueFrame_ = 0;
    Ref<Transform> parent_;  // instantiation target, when one was given
    bool hasParent_ = false;
    bool released_ = false;
    bool redeliveryQueued_ = false;
    int64_t redeliverAfter_ = 0;  // late callbacks run in a frame after this one
};

}  // namespace corvane::platform
