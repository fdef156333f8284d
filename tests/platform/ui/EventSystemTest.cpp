// Pointer routing: what a press at a screen point hits, and which widget gets the click or the drag.
#include <atomic>
#include <stdexcept>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "platform/Input.h"
#include "platform/ui/UiFixture.h"

using namespace corvane::platform;

namespace {

// Drives pointer input through the event system and checks who receives it. A screen point is
// first resolved to the topmost graphic, taking sibling order, canvas order, groups and masks into
// account; the press, drag or click then goes to a widget that handles it, which may be a parent
// of that graphic. The tests build widgets on the fixture's canvas and send events directly or
// through the engine's Input, and the last ones cover the draw walk, handlers that destroy
// widgets, and allocations. Screen y grows upwards.
class EventSystemTest : public corvane::platform::testing::UiTest {
protected:
    EventSystem& es() { return EventSystem::current(); }
    // A button at `pos` from the canvas centre with an image and a caption.
    Button* MakeButton(const char* name, Vector2 pos, int* counter, GameObject* parent = nullptr) {
        GameObject* go = Box(name, {200, 100}, pos, parent);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter has to outlive every click on this
        // button.
        b->onClick.AddListener([counter] { ++*counter; });
        // Anchors from 0 to 1 with no size delta stretch the caption over the whole button. A
        // press anywhere on the button therefore hits the text first and has to find its way up to
        // the Button.
        GameObject* caption = Make("Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, go);
        caption->AddComponent<Text>()->SetText("开始");
        return b;
    }
    // The middle of the 1080 x 1920 screen, where a Box with no offset under the canvas is
    // centred.
    static constexpr Vector2 kCentre{540, 960};
};

TEST_F(EventSystemTest, TopmostRaycastTargetWins) {
    auto* back = Box("back", {400, 400})->AddComponent<Image>();
    auto* front = Box("front", {100, 100})->AddComponent<Image>();
    EXPECT_EQ(es().RaycastTop(kCentre), front);
    std::vector<RaycastResult> all = es().RaycastAll(kCentre);
    // The list runs from front to back, and the two reads below need both entries.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].graphic, front);
    EXPECT_GT(all[0].depth, all[1].depth);

    back->transform()->SetAsLastSibling();  // draw order is sibling order
    EXPECT_EQ(es().RaycastTop(kCentre), back);
    back->SetRaycastTarget(false);
    EXPECT_EQ(es().RaycastTop(kCentre), front);
    front->gameObject()->SetActive(false);
    // The back image no longer takes raycasts and the front one is inactive. The canvas object has
    // no graphic of its own, so nothing is left to hit.
    EXPECT_EQ(es().RaycastTop(kCentre), nullptr);
    EXPECT_EQ(es().RaycastTop({540, 960 + 150}), nullptr);  // outside everything
}

TEST_F(EventSystemTest, CanvasOrderGroupsAndMasksDecideWhatIsHit) {
    auto* low = Box("low", {400, 400})->AddComponent<Image>();
    GameObject* topRoot = GameObject::Create<RectTransform>("TopCanvas");
    auto* top = topRoot->AddComponent<Canvas>();
    GameObject* popup = Box("popup", {100, 100}, {0, 0}, topRoot);
    auto* popupImage = popup->AddComponent<Image>();
    EXPECT_EQ(es().RaycastTop(kCentre), popupImage);  // enabled later, drawn later
    // Sorting order outranks the order in which canvases were enabled: at -1 the popup falls
    // behind the fixture's canvas, at 1 it is in front again.
    top->SetSortingOrder(-1);
    EXPECT_EQ(es().RaycastTop(kCentre), low);
    top->SetSortingOrder(1);

    auto* group = popup->AddComponent<CanvasGroup>();
    group->SetAlpha(0);  // invisible still blocks
    EXPECT_EQ(es().RaycastTop(kCentre), popupImage);
    // Blocking is a switch of its own, apart from alpha. With it off, the ray passes through the
    // popup to the image on the canvas below.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(es().RaycastTop(kCentre), low);
    group->SetBlocksRaycasts(true);

    // A cell scrolled out of a masked viewport is not hit where it would be.
    GameObject* view = Box("Viewport", {300, 100}, {0, -500});
    // The view spans y 410 to 510 and the cell, 100 above its centre, spans 510 to 610. A press at
    // 560 is inside the cell's rectangle but outside the mask, so it must miss. Once the cell is
    // moved to the view's centre it can be hit.
    view->AddComponent<RectMask2D>();
    auto* cell = Box("cell", {100, 100}, {0, 100}, view)->AddComponent<Image>();  // just above the view
    EXPECT_EQ(es().RaycastTop({540, 460 + 100}), nullptr);
    RT(cell->gameObject())->SetAnchoredPosition({0, 0});
    EXPECT_EQ(es().RaycastTop({540, 460}), cell);
}

// Canvases come and go in any order (a damage number's, hundreds a second): the ones left keep their
// enable order, within a frame and after it, and one that comes back goes to the end; world-space and
// screen canvases are kept apart.
TEST_F(EventSystemTest, CanvasesThatLeaveKeepTheOthersInEnableOrder) {
    std::vector<Canvas*> world;
    for (int i = 0; i < 8; ++i) {
        GameObject* go = GameObject::Create<RectTransform>("Number");
        world.push_back(go->AddComponent<Canvas>());
        world.back()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    }
    auto expect = [&](std::vector<int> order) {
        std::vector<Canvas*> want;
        for (int i : order) want.push_back(world[size_t(i)]);
        EXPECT_EQ(es().worldCanvases(), want);
    };
    for (int i : {1, 4, 5, 6}) world[size_t(i)]->gameObject()->SetActive(false);
    expect({0, 2, 3, 7});
    world[4]->gameObject()->SetActive(true);  // back before the frame closes the gaps
    expect({0, 2, 3, 7, 4});
    engine.Step(1);
    expect({0, 2, 3, 7, 4});
    world[0]->gameObject()->SetActive(false);
    world[1]->gameObject()->SetActive(true);
    engine.Step(1);
    expect({2, 3, 7, 4, 1});
    GameObject::DestroyImmediate(world[3]->gameObject());
    expect({2, 7, 4, 1});
    EXPECT_EQ(es().rootCanvases(), std::vector<Canvas*>{canvas});  // world canvases are not screen roots
    // Turning to the screen and back moves a canvas between the lists, as if enabled then.
    world[2]->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    expect({7, 4, 1});
    EXPECT_EQ(es().rootCanvases(), (std::vector<Canvas*>{canvas, world[2]}));
    world[2]->SetRenderMode(Canvas::RenderMode::WorldSpace);
    engine.Step(1);
    expect({7, 4, 1, 2});
    EXPECT_EQ(es().rootCanvases(), std::vector<Canvas*>{canvas});
    world[7]->gameObject()->SetActive(false);
    world[7]->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);  // switched while off: joins when enabled
    world[7]->gameObject()->SetActive(true);
    expect({4, 1, 2});
    EXPECT_EQ(es().rootCanvases(), (std::vector<Canvas*>{canvas, world[7]}));
}

TEST_F(EventSystemTest, ClicksReachTheButtonThroughItsCaptionAndNotThroughAPanel) {
    int clicks = 0;
    Button* start = MakeButton("startBtn", {0, 0}, &clicks);
    EXPECT_EQ(es().Click(kCentre), start->gameObject());  // the caption is on top; the button above it takes it
    EXPECT_TRUE(es().ClickOn(start->gameObject()));
    EXPECT_EQ(clicks, 2);

    start->SetInteractable(false);  // swallowed, not passed to what is behind
    // ClickOn reports whether the click was taken, so a disabled button gives false and its
    // counter stays at 2.
    EXPECT_FALSE(es().ClickOn(start->gameObject()));
    EXPECT_EQ(clicks, 2);
    start->SetInteractable(true);

    // A modal screen's full-screen background covers it.
    GameObject* modal = Make("UIPanel/ReveivePanel", {0, 0}, {1, 1}, {0, 0});
    // The panel stretches over the screen and is a later sibling than the start button, so its
    // image lies in front of that button even though it is mostly transparent.
    modal->AddComponent<Image>()->SetColor({0, 0, 0, 100 / 255.0f});
    int modalClicks = 0;
    Button* revive = MakeButton("reveiveBtn", {0, 300}, &modalClicks, modal);
    EXPECT_FALSE(es().ClickOn(start->gameObject()));
    EXPECT_TRUE(start->Click());  // the direct press ignores cover, as documented
    EXPECT_TRUE(es().ClickOn(revive->gameObject()));
    // Two routed clicks from before plus the direct one. The covered attempt and the one on the
    // disabled button added nothing.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(modalClicks, 1);
}

TEST_F(EventSystemTest, PressAndReleaseMustMeetOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("a", {0, 0}, &a);
    MakeButton("b", {0, 300}, &b);
    es().PointerDown(kCentre);
    // This is the centre of the second button, 960 + 300. The press belonged to the first, so
    // neither may count a click.
    es().PointerUp({540, 1260});
    EXPECT_EQ(a + b, 0);
    es().PointerDown(kCentre);
    es().PointerMove({545, 962});  // a small wobble is still a click
    es().PointerUp({545, 962});
    EXPECT_EQ(a, 1);
}

TEST_F(EventSystemTest, DraggingAListScrollsItAndClicksNoCell) {
    GameObject* view = Box("Scroll View", {400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // The content hangs from the view's top and is 1000 high in a 400 high view, which leaves 600
    // to scroll.
    GameObject* content = Make("Content", {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1}, view);
    scroll->SetContent(RT(content));
    int clicks = 0;
    MakeButton("cell", {0, 0}, &clicks, view);
    // Keeping the world position leaves the cell at the screen centre, so the press below starts
    // on a button that now moves with the content.
    RT(view)->transform()->Find("cell")->SetParent(content->transform(), true);

    es().PointerDown(kCentre);
    // Ten moves of 20 add up to 200, and the content must move by all of it: distance covered
    // before the drag is recognised may not be lost.
    for (int dy = 20; dy <= 200; dy += 20) es().PointerMove({540, 960.0f + float(dy)});
    es().PointerUp({540, 1160});
    // The cell moves along with the content, so the release at y 1160 is still over it. Only the
    // drag itself can have cancelled the click.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 200, 1e-3f);
    // The normalized position is 1 at the top and falls to 0 at the bottom, so 200 of 600 scrolled
    // leaves about 0.667.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 600.0f, 1e-5f);
}

TEST_F(EventSystemTest, SliderFollowsThePointer) {
    GameObject* go = Box("_YxSlider", {500, 40});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    // The slider spans x 290 to 790, so a press at 390 gives 100 / 500 = 0.2 at once, with no move
    // needed.
    es().PointerDown({540 - 250 + 100, 960});  // a fifth of the way along
    EXPECT_NEAR(slider->value(), 0.2f, 1e-5f);
    // At x 870 the pointer is outside the slider, which must keep following the press it owns and
    // clamp the value to 1.
    es().PointerMove({540 + 250 + 80, 960});   // past the end
    es().PointerUp({540 + 250 + 80, 960});
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(EventSystemTest, ScriptedInputTapsAndThrowingHandlersAreSurvived) {
    int clicks = 0;
    Button* b = MakeButton("gmBtn", {0, 0}, &clicks);
    // Added after the counting listener, so the count is already raised when this one throws. The
    // exception has to end up in the log and not leave the engine step.
    b->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
    auto& input = engine.System<Input>();
    input.Tap(kCentre);
    // The tap gets a few engine steps to play out its press and release before the counter is
    // read.
    engine.Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine.log().Contains("broken handler"));
    input.Tap({10, 10});  // nothing there
    engine.Step(3);
    // The second tap also shows that input is still processed after the exception, without
    // repeating the earlier click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DrawWalkGivesEveryVisibleGraphicInOrderWithItsGroupAlpha) {
    GameObject* page = Make("content", {0, 0}, {1, 1}, {0, 0});
    page->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* bg = page->AddComponent<Image>();
    auto* label = Box("AtkText", {200, 50}, {0, 0}, page)->AddComponent<Text>();
    auto* hidden = Box("upImage", {20, 20}, {0, 0}, page)->AddComponent<Image>();
    // An inactive object and a disabled component are two different ways to be left out of the
    // walk, so both are tried.
    hidden->gameObject()->SetActive(false);
    auto* off = Box("off", {20, 20}, {0, 0}, page)->AddComponent<Image>();
    off->SetEnabled(false);
    std::vector<Graphic*> order;
    std::vector<float> alphas;
    es().ForEachGraphic([&](const UiDrawItem& it) {
        order.push_back(it.graphic);
        alphas.push_back(it.DrawColor().a);
    });
    EXPECT_EQ(order, (std::vector<Graphic*>{bg, label}));
    // DrawColor folds the group's alpha into the graphic's own, 1 * 0.5, for the image beside the
    // group as well as for its child.
    EXPECT_EQ(alphas, (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(EventSystemTest, AHandlerMayDestroyWhatIsUnderThePointerAtOnce) {
    // A panel that closes the tip under the finger, on the press or on the release.
    struct Closer : Component, IPointerDownHandler, IPointerUpHandler {
        GameObject* tip = nullptr;
        bool onDown = false;
        void OnPointerDown(PointerEventData&) override {
            if (onDown) GameObject::DestroyImmediate(tip);
        }
        void OnPointerUp(PointerEventData&) override {
            if (!onDown) GameObject::DestroyImmediate(tip);
        }
    };
    for (bool onDown : {true, false}) {
        SCOPED_TRACE(onDown ? "on the press" : "on the release");
        GameObject* panel = Box("panel", {600, 600});
        panel->AddComponent<Image>();
        auto* closer = panel->AddComponent<Closer>();
        closer->onDown = onDown;
        closer->tip = Box("tipText", {300, 100}, {0, 0}, panel);
        closer->tip->AddComponent<Text>()->SetText("金币不足");
        // Unlike the raw pointer, this reference turns false when the object is destroyed, so it
        // may still be asked afterwards.
        Ref<GameObject> tip(closer->tip);
        // Confirms that the tip really is the pressed graphic; otherwise the handler would destroy
        // something the event system holds no interest in.
        ASSERT_EQ(es().RaycastTop(kCentre)->gameObject(), closer->tip);
        EXPECT_EQ(es().Click(kCentre), nullptr);  // the panel takes presses, not clicks
        EXPECT_FALSE(tip);
        // The press has to be released in full even though its target vanished halfway, or the
        // next pointer event would start from a stale state.
        EXPECT_FALSE(es().pointerPressed());
        EXPECT_EQ(es().RaycastTop(kCentre)->gameObject(), panel);
        GameObject::DestroyImmediate(panel);
    }
}

TEST_F(EventSystemTest, DrawWalksAndHitTestsAllocateNothing) {
    if (!corvane::testkit::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    // Two canvases (a popup over the screen) with a few widgets: the window draws this every frame.
    GameObject* popupGo = GameObject::Create<RectTransform>("Popup");
    popupGo->AddComponent<Canvas>()->SetSortingOrder(5);
    int clicks = 0;
    for (int i = 0; i < 4; ++i) MakeButton("btn", {0, float(i) * 120}, &clicks);
    GameObject* tip = Make("tip", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, popupGo);
    tip->AddComponent<Text>()->SetText("<color=#FFD14D>x3</color>");
    tip->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    int drawn = 0;
    // One frame's work as a window would do it: walk all graphics, then one hit test. The result
    // is returned so it can be checked outside the measured part.
    auto frame = [&] {
        es().ForEachGraphic([&](const UiDrawItem& it) { drawn += it.DrawColor().a > 0 ? 1 : 0; });
        return es().RaycastTop(kCentre);
    };
    frame();  // the walk's lists get their room once
    corvane::testkit::AllocationCounter count;
    // Counting starts only after setup and the first frame, and the other expectations wait until
    // it has stopped, so their allocations are not counted.
    count.Start();
    Graphic* top = nullptr;
    for (int i = 0; i < 10; ++i) top = frame();
    EXPECT_EQ(count.Stop(), 0) << "allocations in 10 draw walks and hit tests";
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject(), tip) << "the popup canvas is on top";
    // Guards against a walk that visits nothing and would pass the allocation check for free.
    EXPECT_GT(drawn, 0);
}

}  // namespace
