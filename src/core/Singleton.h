// Base of plain (non-scene) singletons: created on first use under a per-type lock; replaceable.
//
//   class TapTapADManager : public Singleton<TapTapADManager> { ... };
//   TapTapADManager::Instance().Show(...);
//   TapTapADManager::SetInstance(std::make_unique<TapTapADManager>());  // a fresh one (tests)
//
// T needs a parameterless constructor reachable from Singleton<T> (public, or befriend Singleton<T>).
// The instance lives for the process unless replaced; replacing destroys the old one, so nobody keeps
// a reference to it across a replacement.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

namespace corvane {

template <class T>
class Singleton {
public:
    static T& Instance() {
        T* p = current_.load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard<std::mutex> lock(_synclock);  // released on every way out, failures included
        p = current_.load(std::memory_order_relaxed);
        if (!p) {
            std::unique_ptr<T> made(new T());
            p = made.get();
            _instance = std::move(made);
            current_.store(p, std::memory_order_release);
        }
        return *p;
    }

    // Replaces the stored instance (null: the next Instance() creates a new one).
    static void SetInstance(std::unique_ptr<T> instance) {
        std::unique_ptr<T> old;
        {
            std::lock_guard<std::mutex> lock(_synclock);
            old = std::move(_instance);
            _instance = std::move(instance);
            current_.store(_instance.get(), std::memory_order_release);
        }
        // The old one goes outside the lock, so its destructor may use Instance() safely.
    }

    static bool HasInstance() { return current_.load(std::memory_order_acquire) != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    inline static std::unique_ptr<T> _instance;
    inline static std::atomic<T*> current_{nullptr};  // the fast, lock-free read of _instance
    inline static std::mutex _synclock;
};

}  // namespace corvane
