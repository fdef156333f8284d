// Counts heap allocations made between Start() and Stop(), through the address sanitizer's malloc hook.
// Only sanitizer builds can count: elsewhere Available() is false and tests skip.
//
//   if (!AllocationCounter::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
//   AllocationCounter count;
//   count.Start();
//   engine.Step(120);
//   EXPECT_EQ(count.Stop(), 0);
#pragma once
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace corvane::testkit {

class AllocationCounter {
public:
    static bool Available() {
#if defined(__SANITIZE_ADDRESS__)
        // One hook for the whole test program, installed on first use.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) > 0;
        return installed;
#else
        return false;
#endif
    }
    void Start() {
        Available();
        Allocs().store(0);
        Counting().store(true);
    }
    int Stop() {
        Counting().store(false);
        return Allocs().load();
    }

private:
    static std::atomic<bool>& Counting() {
        static std::atomic<bool> on{false};
        return on;
    }
    static std::atomic<int>& Allocs() {
        static std::atomic<int> n{0};
        return n;
    }
    static void OnMalloc(const volatile void*, size_t) {
        if (Counting().load(std::memory_order_relaxed)) Allocs().fetch_add(1, std::memory_order_relaxed);
    }
    static void OnFree(const volatile void*) {}
};

}  // namespace corvane::testkit
