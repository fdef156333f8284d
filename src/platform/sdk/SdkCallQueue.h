// Runs the SDK stand-ins' answers at the start of a later frame, as the real SDKs answer from their
// own threads onto the main one: a call never completes inside the call that made it.
#pragma once
#include <functional>
#include <vector>

#include "platform/Engine.h"

namespace corvane::platform {

class SdkCallQueue : public EngineSystem {
public:
    // The running engine's queue (created on first use).
    static SdkCallQueue& Get();
    // Runs `fn` (guarded) at the start of the next frame.
    void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    size_t pendingCount() const { return pending_.size(); }
    void BeginFrame() override;

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace corvane::platform
