/*
 * Keeps the registered pools in registration order, so that a search from the back meets the
 * newest of a name first, and passes the engine's update and destruction calls on to them.
 */
#include "platform/PoolRegistry.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Pool.h"

namespace corvane::platform {

PoolRegistry& PoolRegistry::Get() { return Engine::Get().System<PoolRegistry>(); }

Pool* PoolRegistry::Find(std::string_view name) const {
    for (size_t i = pools_.size(); i-- > 0;)
        if (pools_[i]->poolName() == name) return pools_[i];
    return nullptr;
}

// A second pool of a name only hides the first, which is found again once the newer one is
// removed.
void PoolRegistry::Add(Pool* p) {
    if (Find(p->poolName()))
        Debug::LogWarning("a pool named \"" + p->poolName() +
                          "\" already exists; the new one is found by that name now");
    pools_.push_back(p);
}

void PoolRegistry::Remove(Pool* p) { pools_.erase(std::remove(pools_.begin(), pools_.end(), p), pools_.end()); }

void PoolRegistry::BeforeUpdate() {
    if (pools_.empty()) return;
    const double now = Engine::Get().time();
    // Index loop: a culled instance's OnDestroy may create or destroy pools.
    for (size_t i = 0; i < pools_.size(); ++i) pools_[i]->RunCulling(now);
}

void PoolRegistry::OnObjectDestroyed(Object* o) {
    for (size_t i = 0; i < pools_.size(); ++i) {
        Pool* p = pools_[i];
        if (p == o) {
            // The return must follow the erase, since index i now belongs to the next pool.
            p->Detach();
            pools_.erase(pools_.begin() + long(i));
            return;
        }
        p->ForgetInstance(o);
    }
}

}  // namespace corvane::platform
