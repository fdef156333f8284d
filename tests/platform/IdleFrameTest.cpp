// A loaded but idle scene must not allocate: no per-frame garbage from the loop or any service.
#include <gtest/gtest.h>

#include "testkit/AllocationCounter.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/ui/Ui.h"

using namespace corvane::platform;

namespace {

// Behaviours with every per-frame hook, doing a little work that allocates nothing.
struct Spinner : Component {
    uint8_t FramePhases() const override { return kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase; }
    float angle = 0;
    void FixedUpdate() override { angle += 1; }
    void Update() override { transform()->SetLocalEulerAngles({0, angle, 0}); }
    void LateUpdate() override { angle = angle > 360 ? 0 : angle; }
};

struct Waiter : Component {
    bool flag = false;
    void Start() override {
        StartCoroutine([](Waiter* self) -> Routine {
            co_await WaitForSeconds{1000.0f};
            co_await WaitUntil{[self] { return self->flag; }};
        }(this));
    }
};

TEST(IdleFrameTest, AFrameOfALoadedIdleSceneAllocatesNothing) {
    if (!corvane::testkit::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    Engine engine(3);
    engine.log().SetConsole(false);

    // Monsters standing on the track and idle projectiles: physics pairs are stable.
    for (int i = 0; i < 50; ++i) {
        GameObject* m = GameObject::Create("Monster");
        m->SetLayer(engine.NameToLayer("Enemy"));
        m->transform()->SetPosition({float(i % 3) - 1.0f, 0, float(i) * 2.0f});
        m->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        m->AddComponent<Spinner>();
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* b = GameObject::Create("Bullet");
        b->SetLayer(engine.NameToLayer("Bullet"));
        b->transform()->SetPosition({0, 5, float(i) * 0.5f});
        b->AddComponent<SphereCollider>()->SetRadius(0.1f);
    }
    GameObject::Create("Waiter")->AddComponent<Waiter>();
    GameObject::Create("Music")->AddComponent<AudioSource>();

    // A pool with returned instances waiting.
    Pool* pool = Pool::Create("Bullet");
    PoolOptions options;
    options.preload = 20;
    pool->CreateSubPool("orb", [] { return GameObject::Create("orb"); }, options);

    // A screen with widgets, and the services every frame polls.
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    EventSystem::current().SetScreenSize({1080, 1920});
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create<RectTransform>("btn");
        go->transform()->SetParent(canvas->transform(), false);
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        go->AddComponent<Text>()->SetText("<color=#FF0000>红</color>x3");
    }
    AssetCatalogue::Get();
    HttpClient::Instance();
    Input::Get();
    Tween::IsTweening(canvas);

    engine.Step(30);  // Starts, first contacts, layouts and caches settle
    corvane::testkit::AllocationCounter count;
    count.Start();
    engine.Step(120);
    EXPECT_EQ(count.Stop(), 0) << "allocations in 120 idle frames";
}

}  // namespace
