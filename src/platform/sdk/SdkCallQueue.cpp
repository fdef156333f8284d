#include "platform/sdk/SdkCallQueue.h"

namespace corvane::platform {

SdkCallQueue& SdkCallQueue::Get() { return Engine::Get().System<SdkCallQueue>(); }

void SdkCallQueue::BeginFrame() {
    if (pending_.empty()) return;
    std::vector<std::function<void()>> now;
    now.swap(pending_);  // answers posted while these run wait for the next frame
    for (auto& fn : now) Engine::Guard("sdk answer", fn);
}

}  // namespace corvane::platform
