// Widget fades and colour tweens on the engine's tween service.
#include "platform/ui/UiFixture.h"

using namespace corvane::platform;
using corvane::platform::testing::ExpectColorNear;

namespace {

// Runs fades, colour and fill tweens by advancing the engine's clock, and reads the values back
// from the widgets. The tweens must land exactly on their targets, stop where they are when
// killed, and end without completing when their widget is destroyed.
class UiTweensTest : public corvane::platform::testing::UiTest {};

TEST_F(UiTweensTest, FadesAndColoursReachTheirEndValues) {
    auto* bg = Box("bg", {100, 100})->AddComponent<Image>();
    bg->SetColor({0, 0, 0, 0});
    auto* text = Box("State", {100, 100})->AddComponent<Text>();
    GameObject* page = Box("content", {100, 100});
    auto* group = page->AddComponent<CanvasGroup>();
    group->SetAlpha(0);

    Fade(bg, 0.8f, 0.3f);
    ColorTo(text, {86 / 255.0f, 1, 54 / 255.0f, 1}, 0.1f);
    Fade(group, 1, 0.1f);
    // Half of the group's fade, so its alpha has to be strictly between both ends.
    engine.RunFor(0.05f);
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 1);
    engine.RunFor(0.4f);
    ExpectColorNear(bg->color(), {0, 0, 0, 0.8f});  // only the alpha moved
    ExpectColorNear(text->color(), {86 / 255.0f, 1, 54 / 255.0f, 1});
    EXPECT_EQ(group->alpha(), 1);
}

TEST_F(UiTweensTest, FillTweenAndKillByWidget) {
    auto* process = Box("process", {100, 20})->AddComponent<Image>();
    process->SetType(Image::Type::Filled);
    process->SetFillAmount(0);
    // Linear easing makes half the time equal half the fill; the tolerance allows for the size of
    // the engine's steps.
    FillTo(process, 1, 1.0f).SetEase(Ease::Linear);
    engine.RunFor(0.5f);
    EXPECT_NEAR(process->fillAmount(), 0.5f, 0.05f);
    EXPECT_NEAR(process->FilledFraction().width, process->fillAmount(), 1e-6f);
    // KillOn returns how many tweens it stopped.
    EXPECT_EQ(Tween::KillOn(process), 1);
    const float stopped = process->fillAmount();
    engine.RunFor(1);
    EXPECT_EQ(process->fillAmount(), stopped);

    // A tween on a widget that goes away ends quietly.
    auto* tip = Box("tipText", {100, 20})->AddComponent<Text>();
    Fade(tip, 0, 1).OnComplete([] { FAIL() << "completed on a destroyed widget"; });
    GameObject::Destroy(tip->gameObject());
    // Longer than the fade, so a surviving tween would have fired the callback by now.
    engine.RunFor(1.5f);
}

}  // namespace
