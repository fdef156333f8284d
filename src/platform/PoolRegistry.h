// Finds object pools by name and drives their culling; one per engine, created on first use.
//
//   Pool* enemies = PoolRegistry::Get().Find("Enemy");   // same as Pool::Find("Enemy"); null if none
#pragma once
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace corvane::platform {

class Pool;

class PoolRegistry : public EngineSystem {
public:
    static PoolRegistry& Get();  // the running engine's registry

    // The newest live pool of that name, or null.
    Pool* Find(std::string_view name) const;
    const std::vector<Pool*>& pools() const { return pools_; }  // registration order

    void BeforeUpdate() override;                // culling passes that are due
    void OnObjectDestroyed(Object* o) override;  // drops destroyed pools and instances

private:
    friend class Pool;
    void Add(Pool* p);
    void Remove(Pool* p);
    std::vector<Pool*> pools_;
};

}  // namespace corvane::platform
