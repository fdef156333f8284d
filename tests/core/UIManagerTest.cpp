// Panels by name: one panel per name, shown again on later requests; the two layers and stretching;
// the loading cache's limit of five, its queue, shared and failed loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResourcesManager.h"
#include "core/TestWorld.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace corvane;
using platform::AssetCatalogue;
using platform::GameObject;
using platform::RectTransform;

namespace {

// The tests follow a panel request to the visible panel and check the stops on the way.
// ShowUIPanel for a name with no panel queues a load in ResourcesManager; one engine step moves it
// from waitingQue to loadingList, and a later one finishes it, after which the panel object is
// made and placed in a layer. The fixture counts objects made in `made`, and TestPanel counts
// refreshes in `updates`, which tells a new panel from one shown again. The last two tests hand
// their own listeners straight to ResourcesManager::Load to check who is told, and in what order.
class TestPanel : public UIBase {
public:
    explicit TestPanel(std::string name) : name_(std::move(name)) {}
    std::string UIName() const override { return name_; }
    void UpdateInfo() override { ++updates; }
    int updates = 0;

private:
    std::string name_;
};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        RectTransform::Of(canvas)->SetSizeDelta({1080, 1920});
        auto layer = [&](const char* name) {
            GameObject* go = GameObject::Create<RectTransform>(name);
            go->transform()->SetParent(canvas->transform(), false);
            // Makes the layer as large as the canvas, which is where the 1080 x 1920 expected of a
            // filled panel comes from.
            RectTransform::Of(go)->Stretch();
            return go->transform();
        };
        ui = canvas->AddComponent<UIManager>();
        // Panels are parented to these two transforms, so both must be set before a panel is made.
        ui->normal = layer("normal");
        ui->top = layer("top");
    }

    // A panel model: an object named `objectName` with a TestPanel answering `key`.
    void RegisterPanel(const std::string& key, const std::string& objectName) {
        // The function runs for each object made from the model, not at registration, so `made`
        // counts panel objects and not loads. The strings are captured by value because the
        // caller's may be gone by then.
        AssetCatalogue::Get().RegisterModel(key, [key, objectName, this] {
            ++made;
            GameObject* go = GameObject::Create<RectTransform>(objectName);
            // This size and the half scale differ from those of a filled panel (size delta 0,
            // scale 1), so the layer test fails if UIManager does not reset them.
            RectTransform::Of(go)->SetSizeDelta({300, 200});
            go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
            // The panel answers with the key, while its object bears another name. Lookups go by
            // UIName.
            go->AddComponent<TestPanel>(key);
            return go;
        });
    }
    // Null both when no panel is remembered under the key and when the remembered one is not a
    // TestPanel.
    TestPanel* Panel(const std::string& key) { return dynamic_cast<TestPanel*>(ui->GetUIPanel(key)); }
    ResourcesManager& resources() { return *ResourcesManager::Instance(); }

    // Built together with the fixture, before SetUp runs, so the engine exists when the canvas is
    // created.
    testkit::TestWorld world;
    UIManager* ui = nullptr;
    int made = 0;
};

TEST_F(UIManagerTest, TwoRequestsInOneFrameMakeOnePanelShownOnce) {
    RegisterPanel("UIPanel/WinPanel", "WinPanel");
    ui->ShowUIPanel("UIPanel/WinPanel");
    ui->ShowUIPanel("UIPanel/WinPanel");
    EXPECT_EQ(Panel("UIPanel/WinPanel"), nullptr);  // never in the requesting call
    // The limit keeps a load that never completes from hanging the test, and ASSERT stops it
    // before a null panel is dereferenced below.
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/WinPanel") != nullptr; }, 1.0f));
    // Further frames in which a second load or a second show could still turn up before the counts
    // are read.
    world.engine.Step(3);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Panel("UIPanel/WinPanel")->updates, 1);
    EXPECT_EQ(resources().nameAssetDict.count("UIPanel/WinPanel"), 1u);
}

TEST_F(UIManagerTest, AShownPanelIsShownAgainInFrontAndRefreshed) {
    RegisterPanel("UIPanel/WinPanel", "WinPanel");
    RegisterPanel("UIPanel/LosePanel", "LosePanel");
    ui->ShowUIPanel("UIPanel/WinPanel");
    ui->ShowUIPanel("UIPanel/LosePanel");
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/LosePanel") && Panel("UIPanel/WinPanel"); }, 1.0f));
    TestPanel* win = Panel("UIPanel/WinPanel");
    ui->ShowUIPanel("UIPanel/WinPanel");  // exists: shown at once, no new load
    // One refresh when the panel was made and one for this call.
    EXPECT_EQ(win->updates, 2);
    EXPECT_EQ(win->transform()->GetSiblingIndex(), ui->normal->childCount() - 1);

    ui->HideUIPanel("UIPanel/WinPanel");
    EXPECT_FALSE(win->gameObject()->activeSelf());
    // Hiding switches the object off and also moves it behind its siblings. The panel stays
    // remembered, so the next show needs no new one.
    EXPECT_EQ(win->transform()->GetSiblingIndex(), 0);
    ui->ShowUIPanel("UIPanel/WinPanel");
    EXPECT_TRUE(win->gameObject()->activeSelf());
    // One object for each of the two names: showing again, hiding and showing once more made no
    // others.
    EXPECT_EQ(made, 2);
}

TEST_F(UIManagerTest, TopPanelsGoToTheUpperLayerAndEveryPanelFillsItsLayer) {
    RegisterPanel("UIPanel/TipTop", "TipTopPanel");
    RegisterPanel("UIPanel/HomePanel", "HomePanel");
    ui->ShowUIPanel("UIPanel/TipTop");
    ui->ShowUIPanel("UIPanel/HomePanel");
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/TipTop") && Panel("UIPanel/HomePanel"); }, 1.0f));
    // Both panels are built alike except for their names, so the choice of layer can rest only on
    // the name.
    EXPECT_EQ(Panel("UIPanel/TipTop")->transform()->parent(), ui->top.Get());
    EXPECT_EQ(Panel("UIPanel/HomePanel")->transform()->parent(), ui->normal.Get());
    for (const char* key : {"UIPanel/TipTop", "UIPanel/HomePanel"}) {
        auto* rt = RectTransform::Of(Panel(key)->gameObject());
        // Anchors at (0,0) and (1,1) tie the panel's corners to the layer's, and the size delta is
        // added to the layer's size. With 0 the rect is 1080 x 1920; the registered 300 x 200 left
        // in place would give 1380 x 2120.
        EXPECT_EQ(rt->anchorMin(), platform::Vector2(0, 0)) << key;
        EXPECT_EQ(rt->anchorMax(), platform::Vector2(1, 1)) << key;
        EXPECT_EQ(rt->sizeDelta(), platform::Vector2(0, 0)) << key;
        EXPECT_EQ(rt->anchoredPosition(), platform::Vector2(0, 0)) << key;
        EXPECT_EQ(rt->transform()->localScale(), platform::Vector3(1, 1, 1)) << key;
        EXPECT_FLOAT_EQ(rt->rect().width, 1080) << key;
        EXPECT_FLOAT_EQ(rt->rect().height, 1920) << key;
    }
}

TEST_F(UIManagerTest, SixRequestsInOneFrameStartFiveLoadsAndTheSixthWhenASlotFrees) {
    const std::vector<std::string> keys{"UIPanel/HomePanel",      "UIPanel/PreparePanel", "UIPanel/ReveivePanel",
                                        "UIPanel/TriadDropPanel", "UIPanel/WinPanel",     "UIPanel/LosePanel"};
    // Cuts the eight characters of "UIPanel/", so "UIPanel/HomePanel" gives an object named
    // "HomePanel".
    for (const auto& k : keys) RegisterPanel(k, k.substr(8));
    AssetCatalogue::Get().SetLoadFrames("UIPanel/HomePanel", 3);  // one of the five finishes late
    for (const auto& k : keys) ui->ShowUIPanel(k);
    // Requests only queue here. Nothing leaves the queue until the engine steps.
    EXPECT_EQ(resources().waitingQue.size(), 6u);

    world.engine.Step();
    // The limit of five in numbers: six waiting become five loading and one still waiting.
    EXPECT_EQ(resources().loadingList.size(), 5u);
    ASSERT_EQ(resources().waitingQue.size(), 1u);
    EXPECT_EQ(resources().waitingQue.front()->AssetName, "UIPanel/LosePanel");  // arrival order

    world.engine.Step();  // four finish: their panels appear and the sixth starts
    EXPECT_EQ(resources().waitingQue.size(), 0u);
    // HomePanel, with its three frames, is still loading, and LosePanel has just taken a freed
    // slot.
    EXPECT_EQ(resources().loadingList.size(), 2u);
    EXPECT_NE(Panel("UIPanel/WinPanel"), nullptr);
    EXPECT_EQ(Panel("UIPanel/LosePanel"), nullptr);

    // Watching loadingList alone is enough, because the queue was seen to be empty above.
    ASSERT_TRUE(world.engine.RunUntil([&] { return resources().loadingList.empty(); }, 1.0f));
    for (const auto& k : keys) EXPECT_NE(Panel(k), nullptr) << k;
    EXPECT_EQ(made, 6);
}

TEST_F(UIManagerTest, FailedLoadsMakeNoPanelAndDoNotBlockTheList) {
    RegisterPanel("UIPanel/WinPanel", "WinPanel");
    // This model loads, but its object carries no panel component, so the failure shows only after
    // the load itself has succeeded.
    AssetCatalogue::Get().RegisterModel("UIPanel/Broken", [] { return GameObject::Create<RectTransform>("NoPanelHere"); });
    // Five names without a model fill every loading slot, so the two requests behind them get a
    // turn only if a failed load gives its slot back.
    for (int i = 0; i < 5; ++i) ui->ShowUIPanel("UIPanel/Missing" + std::to_string(i));
    ui->ShowUIPanel("UIPanel/Broken");
    ui->ShowUIPanel("UIPanel/WinPanel");  // seventh in the queue, behind five failures
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/WinPanel") != nullptr; }, 1.0f));
    EXPECT_TRUE(resources().loadingList.empty());
    EXPECT_EQ(ui->GetUIPanel("UIPanel/Missing0"), nullptr);
    EXPECT_EQ(resources().nameAssetDict.count("UIPanel/Missing0"), 0u);  // a failure is not cached
    EXPECT_EQ(ui->GetUIPanel("UIPanel/Broken"), nullptr);
    // The unusable object is looked for a frame later, which leaves time for a deferred Destroy to
    // take effect.
    world.engine.Step();
    EXPECT_EQ(GameObject::Find("NoPanelHere"), nullptr);  // the object without a panel is gone
    EXPECT_TRUE(world.engine.log().Contains("UIPanel/Missing0"));

    // Once the model exists, a new request for the failed name loads it.
    RegisterPanel("UIPanel/Missing0", "Late");
    // Works only because the failure was not kept: a cached failure would answer this request
    // without looking at the new model.
    ui->ShowUIPanel("UIPanel/Missing0");
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/Missing0") != nullptr; }, 1.0f));
}

TEST_F(UIManagerTest, ACachedModelMakesThePanelInTheRequestingFrame) {
    RegisterPanel("UIPanel/WinPanel", "WinPanel");
    ui->ShowUIPanel("UIPanel/WinPanel");
    ASSERT_TRUE(world.engine.RunUntil([&] { return Panel("UIPanel/WinPanel") != nullptr; }, 1.0f));
    UIBase* old = ui->GetUIPanel("UIPanel/WinPanel");
    // Forgets the panel but leaves its model in the resource cache, which is what the next show
    // draws on.
    ui->RemoveUI(old);
    EXPECT_EQ(ui->GetUIPanel("UIPanel/WinPanel"), nullptr);
    ui->ShowUIPanel("UIPanel/WinPanel");
    ASSERT_NE(Panel("UIPanel/WinPanel"), nullptr);  // from the cache, at once
    // `old` serves only as an address to compare from here on; it is not dereferenced after its
    // removal.
    EXPECT_NE(ui->GetUIPanel("UIPanel/WinPanel"), old);
    // The cache saves the load, not the making of the object, so the second panel is a second
    // object.
    EXPECT_EQ(made, 2);
}

TEST_F(UIManagerTest, UnknownNamesAndDuplicatesAreIgnored) {
    ui->HideUIPanel("UIPanel/Nothing");
    EXPECT_EQ(ui->GetUIPanel("UIPanel/Nothing"), nullptr);
    // Null is accepted and must leave no entry behind.
    ui->AddUI(nullptr);
    EXPECT_TRUE(ui->nameUIDict.empty());
    auto* a = GameObject::Create<RectTransform>("a")->AddComponent<TestPanel>("UIPanel/A");
    auto* b = GameObject::Create<RectTransform>("b")->AddComponent<TestPanel>("UIPanel/A");
    ui->AddUI(a);
    // Both panels answer to the same name. The first keeps it, and the second is ignored without
    // an error.
    ui->AddUI(b);
    EXPECT_EQ(ui->GetUIPanel("UIPanel/A"), a);
    // RemoveUI has to compare the panel itself. Going by name alone, it would forget `a` here.
    ui->RemoveUI(b);  // not the remembered one
    EXPECT_EQ(ui->GetUIPanel("UIPanel/A"), a);
    // A remembered panel that was destroyed reads as none, so it can be made again.
    GameObject::DestroyImmediate(a->gameObject());
    EXPECT_EQ(ui->GetUIPanel("UIPanel/A"), nullptr);
}

struct Counter : IResourceListener {
    std::vector<std::string> heard;
    bool fail = false;
    void OnLoaded(const std::string& name, const std::shared_ptr<platform::Asset>& asset) override {
        // A failed load arrives as a null asset. The entry is written before the throw, so a
        // failing listener still leaves proof that it was told.
        heard.push_back(name + (asset ? "" : "(failed)"));
        if (fail) throw std::runtime_error("listener failed");
    }
};

struct ComponentListener : platform::Component, IResourceListener {
    // Points at a tally outside the component, because the test reads it after the component has
    // been destroyed.
    int* calls;
    explicit ComponentListener(int* c) : calls(c) {}
    void OnLoaded(const std::string&, const std::shared_ptr<platform::Asset>&) override { ++*calls; }
};

// Asks for its model from its constructor, before the engine has registered it.
struct EarlyAsker : platform::Component, IResourceListener {
    int calls = 0;
    // Passes `this` while the constructor is still running, so the manager must not take a
    // component the engine does not know yet for a destroyed one.
    EarlyAsker() { ResourcesManager::Instance()->Load("UIPanel/WinPanel", platform::AssetKind::Model, this); }
    void OnLoaded(const std::string&, const std::shared_ptr<platform::Asset>&) override { ++calls; }
};

TEST_F(UIManagerTest, AListenerThatAskedBeforeItWasRegisteredIsStillTold) {
    RegisterPanel("UIPanel/WinPanel", "WinPanel");
    auto* early = GameObject::Create("early")->AddComponent<EarlyAsker>();
    // One step starts the load and the next can finish it; the third would reveal a repeated call.
    world.engine.Step(3);
    EXPECT_EQ(early->calls, 1);
}

TEST_F(UIManagerTest, ListenersOfOneLoadAreToldInOrderEvenWhenOneFails) {
    RegisterPanel("UIPanel/WinPanel", "WinPanel");
    Counter first, second;
    first.fail = true;
    int goneCalls = 0;
    GameObject* doomed = GameObject::Create("doomed");
    auto* gone = doomed->AddComponent<ComponentListener>(&goneCalls);
    resources().Load("UIPanel/WinPanel", platform::AssetKind::Model, &first);
    resources().Load("UIPanel/WinPanel", platform::AssetKind::Model, gone);
    resources().Load("UIPanel/WinPanel", platform::AssetKind::Model, &second);
    resources().Load("UIPanel/WinPanel", platform::AssetKind::Model, &second);  // already listening
    resources().Load("UIPanel/Nope", platform::AssetKind::Model, &second);
    // Five requests but two names: requests for the same asset share one queue entry and add to
    // its listeners.
    EXPECT_EQ(resources().waitingQue.size(), 2u);
    // `gone` asked for the model and is destroyed while the load is pending, so the manager has to
    // notice this and skip it.
    GameObject::DestroyImmediate(doomed);  // goes before its load completes
    world.engine.Step(3);
    EXPECT_EQ(first.heard, (std::vector<std::string>{"UIPanel/WinPanel"}));
    // `second` comes after the listener that throws and after the destroyed one, yet hears each
    // name once, including the failure of the unknown one.
    EXPECT_EQ(second.heard, (std::vector<std::string>{"UIPanel/WinPanel", "UIPanel/Nope(failed)"}));
    EXPECT_EQ(goneCalls, 0);
    EXPECT_TRUE(world.engine.log().Contains("listener failed"));

    // Cached now: the next request is answered inside the call.
    Counter third;
    resources().Load("UIPanel/WinPanel", platform::AssetKind::Model, &third);
    EXPECT_EQ(third.heard.size(), 1u);
    resources().ReleaseAll();
    EXPECT_EQ(resources().GetAsset("UIPanel/WinPanel"), nullptr);
}

}  // namespace
