// A clean world for one test: a fresh seeded Engine with a silent console and a bus with no listeners.
//
//   class MyTest : public ::testing::Test {
//   protected:
//       corvane::testkit::TestWorld world{42};   // world.engine drives the frames
//   };
//
// What lives for the whole process is reset here, on entry and again on exit:
// - EventDispatcher: its three listener maps are emptied (ClearEvents keeps one, so it is not enough).
// - Singleton<T>: each type used through Fresh<T>() is replaced by a new instance now and dropped at
//   the end, so the next test creates its own.
// MonoSingleton<T> needs nothing: its stored Ref reads empty once the engine that made it is gone.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/Singleton.h"
#include "platform/Engine.h"

namespace corvane::testkit {

inline void ClearBus() {
    auto& bus = EventDispatcher::Instance();
    bus.listener.clear();
    bus.dataListners.clear();
    bus.datasListners.clear();
}

class TestWorld {
    // Declared first: built before the engine, torn down after it (whose teardown still runs OnDestroy
    // hooks that remove listeners).
    struct ProcessState {
        ProcessState() { ClearBus(); }
        ~ProcessState() {
            for (auto& drop : drops) drop();
            ClearBus();
        }
        std::vector<std::function<void()>> drops;
    } process_;

public:
    explicit TestWorld(uint32_t seed = 12345) : engine(seed) { engine.log().SetConsole(false); }

    platform::Engine engine;

    // A new instance of the plain singleton T for this test; dropped when the world ends.
    template <class T>
    T& Fresh() {
        Singleton<T>::SetInstance(nullptr);
        process_.drops.push_back([] { Singleton<T>::SetInstance(nullptr); });
        return Singleton<T>::Instance();
    }
};

}  // namespace corvane::testkit
