#include "platform/AssetOperation.h"

#include <algorithm>

#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace corvane::platform {

AssetOperation::AssetOperation(std::string key, AssetKind kind, bool instantiate)
    : key_(std::move(key)), kind_(kind), instantiate_(instantiate) {}

void AssetOperation::CompletedEvent::Add(Object* owner, Callback cb) {
    if (!cb || op_->released_) return;
    entries_.push_back({Ref<Object>(owner), owner != nullptr, std::move(cb)});
    if (op_->IsDone()) {
        // Never inside the `+=`: the catalogue runs it in the next frame.
        if (Engine* e = Engine::Current())
            if (auto* cat = e->GetSystem<AssetCatalogue>()) cat->QueueRedelivery(*op_);
    }
}

float AssetOperation::Progress() const {
    if (IsDone()) return 1.0f;
    const Engine* e = Engine::Current();
    if (!e) return 0.0f;
    const int64_t span = std::max<int64_t>(1, dueFrame_ - startFrame_);
    const int64_t elapsed = std::clamp<int64_t>(e->frameCount() - startFrame_, 0, span - 1);
    return float(elapsed) / float(span);
}

void AssetOperation::RunCallbacks() {
    const AssetHandle self = shared_from_this();
    // Callbacks added while these run wait for the next frame, like any late callback.
    const size_t end = Completed.entries_.size();
    while (Completed.delivered_ < end && !released_) {
        auto& entry = Completed.entries_[Completed.delivered_++];
        if (entry.owned && !entry.owner) {
            entry.cb = nullptr;
            continue;
        }
        Callback cb = std::move(entry.cb);  // the list may grow while it runs
        Engine::Guard("asset completion", [&] { cb(self); });
    }
}

}  // namespace corvane::platform
