// The engine instance: object registry, scene, frame loop, clock, random, log and the services
// (physics, tweens, catalogue, ...) plugged in as systems. Tests make a fresh Engine each.
#pragma once
#include <chrono>
#include <exception>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"

namespace corvane::platform {

class Object;
class GameObject;
class Component;
class RoutineScheduler;

// A service that takes part in the frame. Phases run in this order every frame:
//   BeginFrame (input, network polling) -> [FixedUpdate of components -> AfterFixedStep]* ->
//   BeforeUpdate (catalogue completions) -> Update -> routines -> AfterRoutines (tweens) ->
//   LateUpdate -> Draw -> EndFrame (after deferred destroys)
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void AfterFixedStep() {}
    virtual void BeforeUpdate() {}
    virtual void AfterRoutines() {}
    virtual void Draw() {}
    virtual void EndFrame() {}
    // Called for every object just before it is freed, so systems can drop what they hold for it.
    virtual void OnObjectDestroyed(Object* /*o*/) {}
    // Called when a scene is replaced (after non-surviving objects are gone).
    virtual void OnSceneLoaded() {}
};

class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
    static constexpr int kMaxFixedStepsPerFrame = 10;
    // Frame times are floats, so a sum of them lands a hair off the decimal value (50 frames of 0.02f
    // are 0.99999998 s); timed waits and delayed destroys count as reached this close to their time.
    static constexpr double kTimeTolerance = 1e-5;

    explicit Engine(uint32_t seed = 12345);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();  // the running engine; asserts there is one
    static Engine* Current();

    // --- frame loop ---
    void Frame(float dt);                             // one frame of dt seconds (unscaled)
    void Step(int frames = 1, float dt = kDefaultFrameTime);
    void RunFor(float seconds, float dt = kDefaultFrameTime);
    // Runs frames until pred() holds or maxSeconds of simulated time pass; returns pred().
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds = 30.0f, float dt = kDefaultFrameTime);

    // --- time ---
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    double time() const { return time_; }                     // scaled game time since start
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const { return realtime_; }  // simulated in headless runs
    int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }  // never backwards
    bool inFixedStep() const { return inFixedStep_; }

    // Local date and time. By default the machine's clock; tests inject their own.
    DateTime Now() const;
    void SetNowProvider(std::function<DateTime()> f) { nowProvider_ = std::move(f); }
    // A simple injectable clock: starts at `start` and advances with simulated real time.
    void UseSimulatedNow(const DateTime& start);

    Random& random() { return random_; }
    LogHub& log() { return log_; }

    // --- layers ---
    // 32 layers; only layer 0 has a name of its own, the program names the rest it uses.
    static constexpr const char* kDefaultLayerName = "Default";
    int NameToLayer(const std::string& name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, const std::string& name);
    int GetMask(std::initializer_list<const char*> names) const;

    // --- change counters, for caches over the scene (physics) ---
    // transformRevision() moves on every transform change, layerRevision() on every change of an
    // object's layer: a cache that saw the same two values has nothing to refresh.
    uint64_t transformRevision() const { return transformRevision_; }
    uint64_t layerRevision() const { return layerRevision_; }
    void NoteTransformChanged() { ++transformRevision_; }
    void NoteLayerChanged() { ++layerRevision_; }

    // --- objects and scenes ---
    const std::vector<GameObject*>& AllObjects() const { return objects_; }  // creation order
    std::vector<GameObject*> RootObjects() const;
    // Destroys every object not marked to survive, at once, then tells the systems.
    void ClearScene();
    const std::string& activeSceneName() const { return sceneName_; }
    void SetActiveSceneName(std::string n) { sceneName_ = std::move(n); }

    // Whether anyone sees the frames (true unless told otherwise). A headless run turns it off, so work
    // done only for the picture (world labels turning to the camera, which labels may show) is skipped.
    bool presentsFrames() const { return presentsFrames_; }
    void SetPresentsFrames(bool on) { presentsFrames_ = on; }

    // Application quit: OnApplicationQuit on every component, then the quit flag.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // --- systems ---
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemsByType_[typeid(T)] = s.get();
        for (auto& r : recentSystems_) r = {};
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        // Some lookups are hot (a physics query per ray): recent types skip hashing the type's name.
        const std::type_info* type = &typeid(T);
        for (const auto& r : recentSystems_)
            if (r.type == type) return static_cast<T*>(r.system);
        auto it = systemsByType_.find(typeid(T));
        if (it == systemsByType_.end()) return nullptr;
        recentSystems_[recentNext_++ % std::size(recentSystems_)] = {type, it->second};
        return static_cast<T*>(it->second);
    }
    // Returns the system, creating it with its default constructor on first use.
    template <class T>
    T& System() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }

    RoutineScheduler& routines() { return *routines_; }

    // Runs fn, logging an exception it throws instead of letting it out: every callback boundary
    // (hooks, routine steps, tween and button callbacks, completions) goes through here.
    template <class F>
    static void Guard(const char* where, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFailure(where, e.what());
        } catch (...) {
            ReportFailure(where, "unknown failure");
        }
    }
    static void ReportFailure(const char* where, const char* what);

    // --- internal, used by GameObject/Component ---
    Object* Resolve(uint32_t slot, uint64_t serial) const {  // inline: every handle read asks
        if (slot >= slots_.size()) return nullptr;
        const ObjectSlot& s = slots_[slot];
        return s.serial == serial ? s.obj : nullptr;
    }
    void RegisterObject(Object* o);
    void UnregisterObject(Object* o);
    void AdoptObject(std::unique_ptr<GameObject> go);
    void AddBehaviour(Component* c);
    void RemoveBehaviour(Component* c);
    // A component just became active-and-enabled: if it has not started yet, it waits for its Start
    // again (components on inactive objects leave the start list, so pooled objects cost nothing).
    void NoteEnabled(Component* c);
    // It stopped being active and enabled (its OnDisable is due): the frame's walks pass it unread.
    void NoteDisabled(Component* c);
    void QueueDestroy(Object* o, double atTime);
    void DestroyNow(Object* o);

private:
    void FlushDestroys();
    void RunStarts();
    // The steps of DestroyNow, in order; each is one pass over the tree.
    void DestroyComponentNow(Component* c);
    void DestroyTreeNow(GameObject* root);
    static std::vector<GameObject*> CollectTree(GameObject* root);
    static void MarkTearingDown(const std::vector<GameObject*>& tree);
    void DisableTree(const std::vector<GameObject*>& tree);
    void RunOnDestroyChildrenFirst(const std::vector<GameObject*>& tree);
    static std::vector<GameObject*> CutLinksAcrossTheEdge(const std::vector<GameObject*>& tree);
    void ForgetComponent(Component* c);
    void ForgetTree(const std::vector<GameObject*>& tree);
    void FreeTree(const std::vector<GameObject*>& tree);
    void FreeMarked();
    // Trees destroyed while one is alive are freed together when the last one ends.
    class FreeBatch {
    public:
        explicit FreeBatch(Engine& e);
        ~FreeBatch();
        FreeBatch(const FreeBatch&) = delete;
        FreeBatch& operator=(const FreeBatch&) = delete;

    private:
        Engine& engine_;
    };
    void CompactPendingDestroys();
    static void ActivateStrays(const std::vector<GameObject*>& strays);
    // Destroys each object that is still alive when its turn comes: a hook of one may take another.
    void DestroyEachAlive(const std::vector<GameObject*>& list);

    std::vector<ObjectSlot> slots_;
    void PublishRegistry() const;  // handles read this engine's registry
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> objects_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // every GameObject, same order as objects_
    // The components each part of the frame walks, in creation order (null = removed): those still to
    // start, and those taking part in each phase. A frame walks only what concerns it, so components
    // that take part in nothing cost nothing once started.
    enum FrameList { kToStart = 0, kFixedList = 1, kUpdateList = 2, kLateList = 3, kFrameListCount = 4 };
    std::vector<Component*> frameLists_[kFrameListCount];
    uint8_t frameListsDirty_ = 0;  // bit n: list n holds nulls
    // Beside each phase list: 0 where the component is known to be off (disabled, or on an inactive
    // object), so a walk skips a pool's sleeping objects without touching them; 1 where it may run.
    std::vector<uint8_t> frameAwake_[kFrameListCount];
    void SetAwake(Component* c, uint8_t awake);
    bool toStartUnordered_ = false;  // a component came back to the start list behind a newer one
    void AddToFrameList(FrameList list, Component* c);
    void RemoveFromFrameList(FrameList list, Component* c);
    void CompactFrameLists();
    // Runs hook on every started, live, active and enabled component of the list, in order; the ones
    // added meanwhile wait for the next walk.
    template <class Hook>
    void RunPhase(FrameList list, const char* where, Hook hook);
    struct PendingDestroy {
        Object* obj;  // may be gone by the time the entry is read: check slot and serial first
        uint32_t slot;
        uint64_t serial;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    int freeBatches_ = 0;
    size_t toFree_ = 0;  // objects marked freeing_ and not yet freed

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    struct RecentSystem {
        const std::type_info* type = nullptr;
        EngineSystem* system = nullptr;
    };
    mutable RecentSystem recentSystems_[4];
    mutable unsigned recentNext_ = 0;
    std::unique_ptr<RoutineScheduler> routines_;

    std::string layerNames_[32];
    std::string sceneName_;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedAccumulator_ = 0;
    double time_ = 0, fixedTime_ = 0, realtime_ = 0;
    int64_t frameCount_ = 0;
    uint64_t transformRevision_ = 0, layerRevision_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    bool presentsFrames_ = true;
    std::function<DateTime()> nowProvider_;
    Random random_;
    LogHub log_;
    Engine* previous_ = nullptr;
};

// Static shorthand for the running engine's clock.
namespace Time {
inline float deltaTime() { return Engine::Get().deltaTime(); }
inline float fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
inline double time() { return Engine::Get().time(); }
inline double realtimeSinceStartup() { return Engine::Get().realtimeSinceStartup(); }
inline int64_t frameCount() { return Engine::Get().frameCount(); }
}  // namespace Time

}  // namespace corvane::platform
