// Buttons, toggles, sliders, scroll bars and scroll views: when they take input and what they report.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Texture.h"
#include "platform/ui/UiFixture.h"

using namespace corvane::platform;
using corvane::platform::testing::ExpectColorNear;

namespace {

// Builds small widget trees and drives them through plain setters and through the calls that stand
// for user input, then checks the returned flags, the listener calls and the resulting rectangles.
// The first fixture nests a button under a holder and a panel with a CanvasGroup, so a test can
// switch off input at any level and see whether the click counter moves. ScrollTest below has its
// own tree, a view over a longer list, and records the vertical position its listener receives. In
// both fixtures the base SetUp must run before any object is made.
class WidgetsTest : public corvane::platform::testing::UiTest {
protected:
    // panel (with a CanvasGroup) > holder > button object (Image + Button)
    void SetUp() override {
        UiTest::SetUp();
        panel = Make("panel", {0, 0}, {1, 1}, {0, 0});
        group = panel->AddComponent<CanvasGroup>();
        holder = Box("holder", {400, 400}, {0, 0}, panel);
        buttonGo = Box("btn", {200, 100}, {0, 0}, holder);
        image = buttonGo->AddComponent<Image>();
        button = buttonGo->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    GameObject *panel = nullptr, *holder = nullptr, *buttonGo = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(WidgetsTest, ButtonClickHonoursActiveEnabledAndInteractable) {
    // Each case starts from a fresh, clickable button; `undo` puts it back.
    struct Case {
        const char* what;
        std::function<void()> make, undo;
        bool fires;
    };
    // The lambdas capture by reference and run one pair at a time in the loop below, so an undo
    // that forgets something spoils the cases after it.
    const Case cases[] = {
        {"plain", [] {}, [] {}, true},
        {"own object inactive", [&] { buttonGo->SetActive(false); }, [&] { buttonGo->SetActive(true); }, false},
        {"parent inactive", [&] { holder->SetActive(false); }, [&] { holder->SetActive(true); }, false},
        {"component disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }, false},
        {"not interactable", [&] { button->SetInteractable(false); }, [&] { button->SetInteractable(true); }, false},
        {"group not interactable", [&] { group->SetInteractable(false); }, [&] { group->SetInteractable(true); },
         false},
        {"group not interactable but switched off",
         [&] {
             group->SetInteractable(false);
             // A disabled group drops out of the check altogether, so its false flag no longer
             // reaches the button.
             group->SetEnabled(false);
         },
         [&] {
             group->SetInteractable(true);
             group->SetEnabled(true);
         },
         true},
        {"inner group ignores the parent's",
         [&] {
             group->SetInteractable(false);
             auto* inner = holder->AddComponent<CanvasGroup>();
             // The nearer group cuts the chain: the panel's false flag is never consulted, and the
             // inner group itself allows input.
             inner->SetIgnoreParentGroups(true);
         },
         [&] {
             group->SetInteractable(true);
             // The group is looked up again because `inner` is local to the other lambda. It must
             // go at once, since the next case runs in the same frame and would otherwise still be
             // shielded from the panel's group.
             GameObject::DestroyImmediate(holder->GetComponent<CanvasGroup>());
         },
         true},
        {"group blocks nothing but still allows", [&] { group->SetBlocksRaycasts(false); },
         [&] { group->SetBlocksRaycasts(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        c.make();
        // The return value and the listener count are checked separately, so a click that is
        // refused but still notifies, or the reverse, shows up.
        EXPECT_EQ(button->Click(), c.fires);
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
        // Both halves are needed: the inactive and disabled cases are about IsActive, the group
        // and flag cases about IsInteractable.
        EXPECT_EQ(button->IsInteractable() && button->IsActive(), c.fires);
        c.undo();
    }
}

TEST_F(WidgetsTest, AThrowingListenerIsLoggedAndStopsTheRest) {
    button->onClick.RemoveAllListeners();
    std::vector<int> order;
    button->onClick.AddListener([&] { order.push_back(1); });
    button->onClick.AddListener([&] { throw std::runtime_error("no such panel"); });
    button->onClick.AddListener([&] { order.push_back(3); });
    // True means that the click was accepted, not that every listener finished; the exception does
    // not reach the caller.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(engine.log().Contains("no such panel"));
    // Listeners removed while running are not called again; the button keeps working.
    UiEvent<>::ListenerId self = 0;
    button->onClick.RemoveAllListeners();
    // The id is known only once AddListener returns, so the lambda captures `self` by reference
    // and reads it when the click comes.
    self = button->onClick.AddListener([&] {
        order.push_back(4);
        button->onClick.RemoveListener(self);
    });
    button->Click();
    button->Click();
    // Two clicks add a single 4, because the first one removed the listener while it was running.
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

TEST_F(WidgetsTest, ColoursMultiplyCanvasGroupsAndTheDisabledTint) {
    image->SetColor({1, 0.5f, 0.5f, 0.8f});
    group->SetAlpha(0.5f);
    auto* inner = holder->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    // Group alphas multiply down the tree and leave the colour channels alone: 0.8 x 0.5 x 0.5 =
    // 0.2.
    ExpectColorNear(image->EffectiveColor(), {1, 0.5f, 0.5f, 0.2f});
    inner->SetIgnoreParentGroups(true);
    // With the panel's group ignored one factor drops out: 0.8 x 0.5 = 0.4.
    EXPECT_NEAR(image->EffectiveAlpha(), 0.4f, 1e-6f);
    // A button that cannot be used dims its graphic.
    button->SetInteractable(false);
    const Color d = button->colors().disabledColor;
    // The tint multiplies all four channels on top of the image colour and the group alpha, which
    // is still 0.4 because the inner group keeps ignoring the panel.
    ExpectColorNear(image->EffectiveColor(), {d.r, 0.5f * d.g, 0.5f * d.b, 0.4f * d.a});
}

TEST_F(WidgetsTest, ToggleReportsChangesOnly) {
    auto* toggle = Box("toggle_read", {60, 60})->AddComponent<Toggle>();
    auto* check = Box("check", {40, 40}, {0, 0}, toggle->gameObject())->AddComponent<Image>();
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    EXPECT_EQ(check->EffectiveAlpha(), 0);
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // no change, no call
    EXPECT_EQ(check->EffectiveAlpha(), 1);
    // Going off silently leaves `seen` untouched, so the click that follows turns the toggle on
    // again and adds the second true.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(toggle->Click());
    toggle->SetInteractable(false);
    EXPECT_FALSE(toggle->Click());
    // The user path checks interactability first and leaves the value alone when it refuses.
    EXPECT_FALSE(toggle->SetIsOnFromUser(false));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneTabOn) {
    auto* bar = Box("bottomToggles", {1000, 100});
    auto* tabs = bar->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> log;
    for (int i = 0; i < 4; ++i) {
        auto* tg = Box("tab", {200, 100}, {float(i) * 250 - 375, 0}, bar)->AddComponent<Toggle>();
        tg->SetGroup(tabs);
        // `i` is captured by value because the loop variable is gone by the time a tab reports;
        // `log` outlives the listeners' calls and is shared.
        tg->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t.push_back(tg);
    }
    t[2]->SetIsOn(true);
    t[3]->SetIsOn(true);  // the others go off first, then the new one reports
    EXPECT_EQ(log, (std::vector<std::string>{"2+", "2-", "3+"}));
    log.clear();

    // The click is accepted and returns true even though the group keeps the state as it was, so
    // the result does not tell whether the value changed.
    EXPECT_TRUE(t[3]->Click());  // the last one on cannot be switched off
    EXPECT_TRUE(t[3]->isOn());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tabs->ActiveToggles(), std::vector<Toggle*>{t[3]});

    t[0]->gameObject()->SetActive(false);  // inactive tabs are left alone
    // Set silently while inactive, this tab is on together with t[3]. Turning on t[1] then clears
    // t[3] but passes over t[0].
    t[0]->SetIsOnWithoutNotify(true);
    t[1]->SetIsOn(true);
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_FALSE(t[3]->isOn());

    tabs->SetAllowSwitchOff(true);
    t[1]->SetIsOn(false);
    // t[0] is still on, but an inactive tab does not count as an active choice.
    EXPECT_FALSE(tabs->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderClampsRoundsAndMovesItsFill) {
    GameObject* go = Box("_YySlider", {500, 40});
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = Make("Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, go);
    GameObject* fill = Make("Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, area);
    // The slider moves the fill by its right anchor, so the width is a share of the 500 wide area:
    // at 0.5 it is 250.
    slider->SetFillRect(RT(fill));
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(7);  // clamped to 1
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1}));
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(RT(fill)->anchorMax().x, 0.5f);
    EXPECT_NEAR(RT(fill)->worldRect().width, 250, 1e-3f);

    // The upper limit has to be raised before the next value is set, or 3.4 would be clamped to 1.
    // With whole numbers it becomes 3, which is 3 / 10 = 0.3 of the range.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6f);
    group->SetInteractable(false);  // not under the panel: unaffected
    EXPECT_TRUE(slider->SetValueFromUser(4));
    slider->SetInteractable(false);
    EXPECT_FALSE(slider->SetValueFromUser(5));
    EXPECT_EQ(slider->value(), 4);
}

TEST_F(WidgetsTest, ScrollbarSizeShowsProgress) {
    GameObject* go = Box("_scrollbar", {600, 30});
    auto* bar = go->AddComponent<Scrollbar>();
    GameObject* handle = Make("Handle", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, go);
    bar->SetHandleRect(RT(handle));
    bar->SetValue(0);
    bar->SetSize(0.25f);
    // The handle takes a quarter of 600, which is 150. At value 0 it sits at the left end of a bar
    // running from 240 to 840.
    EXPECT_NEAR(RT(handle)->worldRect().width, 150, 1e-3f);
    EXPECT_NEAR(RT(handle)->worldRect().xMin(), 240, 1e-3f);
    bar->SetSize(1.7f);
    EXPECT_EQ(bar->size(), 1);
    bar->SetSize(-2);
    EXPECT_EQ(bar->size(), 0);
    int calls = 0;
    // Added after the earlier calls, so it counts just the move from 0 to the clamped 1; setting 1
    // again changes nothing.
    bar->onValueChanged.AddListener([&](float) { ++calls; });
    bar->SetValue(2);
    EXPECT_EQ(bar->value(), 1);
    bar->SetValue(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetsTest, PicturesSizeThemselvesFromTheirTexture) {
    // Four bytes for each of the 64 x 32 pixels.
    auto tex = std::make_shared<Texture>("7", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    auto sprite = Sprite::Create(tex);
    EXPECT_EQ(sprite->name(), "7");
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 64, 32}));
    image->SetSprite(sprite);
    image->SetNativeSize();
    EXPECT_EQ(RT(buttonGo)->rect().size(), (Vector2{64, 32}));

    auto* icon = Make("_icon", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, holder)->AddComponent<RawImage>();
    icon->SetTexture(tex);
    // Native size follows the part of the texture shown: 64 x 0.5 by 32 x 1 gives 32 x 32.
    icon->SetUVRect({0, 0, 0.5f, 1});
    // Inside the 400 x 400 holder that takes a size delta of 32 - 400 = -368 on both axes.
    icon->SetNativeSize();  // stretched anchors: the size is the rectangle's, not the size delta
    EXPECT_EQ(icon->rectTransform()->rect().size(), (Vector2{32, 32}));
}

class ScrollTest : public corvane::platform::testing::UiTest {
protected:
    // A 400 x 400 view (x 340..740, y 760..1160) over a 400 x 1000 list pivoted at its top.
    void SetUp() override {
        UiTest::SetUp();
        view = Box("Scroll View", {400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        // With anchors and pivot at the top, anchoredPosition.y is the distance scrolled down from
        // the top, running from 0 to 1000 - 400 = 600.
        content = Make("Content", {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1}, view);
        scroll->SetContent(RT(content));
        scroll->SetHorizontal(false);
        scroll->onValueChanged.AddListener([this](Vector2 p) { changes.push_back(p.y); });
    }
    GameObject *view = nullptr, *content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the list starts at its top
    // The position is 1 - y / 600, so 0 puts the list at 600 and 0.25 puts it at 450.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 600, 1e-3f);
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 450, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    // A list shorter than the view has nowhere to go.
    RT(content)->SetSizeDelta({0, 300});
    RT(content)->SetAnchoredPosition({0, 0});
    // 300 is less than the view's 400, so there is no range to scroll and the drag leaves the list
    // in place.
    scroll->ScrollFromUser({0, 100});
    EXPECT_EQ(RT(content)->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(ScrollTest, ValueChangedRunsInTheFrameAfterAnyMove) {
    // The first step settles the starting position, against which later frames are compared.
    engine.Step();
    EXPECT_TRUE(changes.empty());  // nothing on the first frame
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_TRUE(changes.empty());
    engine.Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.5f, 1e-5f);
    engine.Step();
    EXPECT_EQ(changes.size(), 1u);  // still: no call
    // The game growing the content is a change too (the recycling grid catches up on it).
    RT(content)->SetSizeDelta({0, 1300});
    engine.Step();
    ASSERT_EQ(changes.size(), 2u);
    // The offset stays at 300 while the range grows from 600 to 1300 - 400 = 900, so the position
    // becomes 1 - 300 / 900.
    EXPECT_NEAR(changes[1], 600.0f / 900.0f, 1e-5f);
}

TEST_F(ScrollTest, UserScrollFollowsTheFingerAndStopsAtTheEnds) {
    EXPECT_TRUE(scroll->ScrollFromUser({0, 250}));  // finger up: the list moves up
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 250, 1e-3f);
    // 250 + 1000 would be 1250; the move is cut at 600 instead of being refused.
    scroll->ScrollFromUser({0, 1000});
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 600, 1e-3f);  // bottom reached
    scroll->ScrollFromUser({0, -5000});
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 0, 1e-3f);
    view->SetActive(false);
    EXPECT_FALSE(scroll->ScrollFromUser({0, 100}));
}

}  // namespace
