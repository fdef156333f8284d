// Animation clips on the frame clock, and world-space canvases that face the camera: headless.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Ui.h"

using namespace corvane::platform;

namespace {

// Runs animation clips and world-space canvases by stepping an engine by hand, so each expected
// pose follows from the number of steps times their length. The animator fixture builds a chest
// with a lid and sparkles below it, and its clips address them by path from the chest, which
// carries the Animator. Its tests mostly play a clip, step, then read transforms, material values
// and callback counts. The canvas fixture holds only an engine; its tests build a camera and
// labels, step once and compare the label's axes with the camera's.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().SetConsole(false);
        root = GameObject::Create("chest");
        lid = GameObject::Create("lid");
        lid->transform()->SetParent(root->transform(), false);
        sparkles = GameObject::Create("sparkles");
        sparkles->transform()->SetParent(lid->transform(), false);
        // Off from the start, so that the key at 0.6 s in "5_open" is what turns it on.
        sparkles->SetActive(false);
        renderer = lid->AddComponent<MeshRenderer>();
        shared = Material::Create(ShaderKind::Lit, Color::white());
        // The fixture keeps its own pointer to this material, so a test can tell the original from
        // what the renderer holds after a clip has animated it.
        renderer->SetSharedMaterial(shared);
        animator = root->AddComponent<Animator>();

        auto open = std::make_shared<AnimationClip>("5_open");
        // Each key is a time in seconds and a value. The path is relative to the animator's
        // object: "lid" is its child, and the empty path in the scale track below is the object
        // itself.
        open->AddPosition("lid", {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
        // The scale peaks at 2 halfway and returns to 1, so a pose at 0.5 s cannot be mistaken for
        // the first or the last one.
        open->AddScale("", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1, {1, 1, 1}}});
        open->AddRotation("lid", {{0, Quaternion::identity()}, {1, Quaternion::Euler(0, 90, 0)}});
        open->AddMaterialFloat("lid", Material::kAlbedoIntensity, {{0, 1}, {0.5f, 3}, {1, 1}});
        open->AddMaterialColor("lid", "", {{0, Color::white()}, {1, Color::red()}});
        open->AddActive("lid/sparkles", {{0, false}, {0.6f, true}});
        animator->AddClip(open);
        // The second argument makes looping the clip's own default, which Mode::ClipDefault
        // follows; "5_open" leaves it out and plays once.
        auto loop = std::make_shared<AnimationClip>("5_loop", true);
        loop->AddPosition("lid", {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}});
        animator->AddClip(loop);
    }
    Engine engine{3};
    GameObject *root = nullptr, *lid = nullptr, *sparkles = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Material> shared;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, AOnceClipMovesEveryTrackAndEndsOnItsLastFrameWithOneCallback) {
    int ended = 0;
    ASSERT_TRUE(animator->Play("5_open", Animator::Mode::ClipDefault, [&] { ++ended; }));
    EXPECT_EQ(animator->currentClip(), "5_open");
    engine.Step(5, 0.1f);  // 0.5 s
    EXPECT_NEAR(lid->transform()->localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(root->transform()->localScale().x, 2.0f, 1e-4f);
    // Halfway through the turn from 0 to 90 degrees about y is 45.
    EXPECT_NEAR(Quaternion::Angle(lid->transform()->localRotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(renderer->sharedMaterial()->GetFloat(Material::kAlbedoIntensity), 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(shared->GetFloat(Material::kAlbedoIntensity), 1.0f);  // the renderer got its own copy
    // From white to red, green falls from 1 to 0, so it is 0.5 at half time.
    EXPECT_NEAR(renderer->sharedMaterial()->color().g, 0.5f, 1e-4f);
    EXPECT_FALSE(sparkles->activeSelf());  // stepped: its key is at 0.6
    // The sixth step reaches 0.6 s, the time of the active key, which takes effect there. The clip
    // is 1 s long, so the callback is still to come.
    engine.Step(1, 0.1f);
    EXPECT_TRUE(sparkles->activeSelf());
    EXPECT_EQ(ended, 0);

    engine.Step(6, 0.1f);  // past the end
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(animator->isPlaying());
    // The clock has run to 1.2 s, but the pose is that of the last keys at 1 s: y is 2, not 2.4.
    EXPECT_NEAR(lid->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(root->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color::red());
    // Another second of frames shows that a finished clip does not call back again.
    engine.Step(10, 0.1f);
    EXPECT_EQ(ended, 1);
}

TEST_F(AnimatorTest, ALoopingClipWrapsAndNeverCallsBack) {
    int ended = 0;
    animator->Play("5_loop", Animator::Mode::ClipDefault, [&] { ++ended; });
    engine.Step(7, 0.25f);  // 1.75 s: 0.75 into the second lap
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_NEAR(animator->time(), 0.75f, 1e-4f);
    // 0.75 s lies halfway between the keys at 0.5 s (y = 1) and 1 s (y = 0).
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.5f, 1e-4f);
    // The clip's own flag can be overridden either way.
    animator->Play("5_open", Animator::Mode::Loop);
    // 1.25 s is past the clip's one second, so only the Loop override keeps it playing.
    engine.Step(5, 0.25f);
    EXPECT_TRUE(animator->isPlaying());
    animator->Play("5_loop", Animator::Mode::Once, [&] { ++ended; });
    engine.Step(5, 0.25f);
    EXPECT_FALSE(animator->isPlaying());
    // Exactly one call, from the Once run. The looping run had a callback too, and neither its
    // laps nor its replacement by another Play fired it.
    EXPECT_EQ(ended, 1);
}

TEST_F(AnimatorTest, TheEndCallbackMayPlayTheNextClip) {
    // The callback calls Play on the animator that is just ending a clip, so whatever the animator
    // does to finish the old clip must not undo the new one.
    animator->Play("5_open", Animator::Mode::Once, [&] { animator->Play("5_loop"); });
    engine.Step(11, 0.1f);
    EXPECT_EQ(animator->currentClip(), "5_loop");
    EXPECT_TRUE(animator->isPlaying());
}

TEST_F(AnimatorTest, ItStopsWithItsOwnerAndAThrowingCallbackIsOnlyLogged) {
    int ended = 0;
    animator->Play("5_open", Animator::Mode::Once, [&] { ++ended; });
    engine.Step(3, 0.1f);
    // About 0.6, after 0.3 s of a two-unit rise: a pose that is neither the start nor the end, so
    // both a reset and a jump to the last frame would show.
    const float y = lid->transform()->localPosition().y;
    root->SetActive(false);
    EXPECT_FALSE(animator->isPlaying());
    root->SetActive(true);
    // Two seconds would be enough to finish the clip, had switching the object on again resumed
    // it.
    engine.Step(20, 0.1f);
    EXPECT_EQ(ended, 0);
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().y, y);  // the pose stays where it stopped

    animator->Play("5_open", Animator::Mode::Once, [] { throw std::runtime_error("broken handler"); });
    engine.Step(12, 0.1f);  // logged at the boundary; the frame goes on
    EXPECT_FALSE(animator->isPlaying());

    animator->Play("5_loop");
    // The clip loops, so it is certain to be still playing when its owner goes.
    GameObject::Destroy(root);
    engine.Step(2, 0.1f);  // destroyed mid-clip: nothing runs on a gone object
    SUCCEED();
}

TEST_F(AnimatorTest, AnUnknownNameKeepsTheRunningClipAndMissingPathsAreSkipped) {
    animator->Play("5_loop");
    // The name is refused before anything changes: Play returns false and the loop goes on.
    EXPECT_FALSE(animator->Play("6_nothing"));
    EXPECT_EQ(animator->currentClip(), "5_loop");

    auto stray = std::make_shared<AnimationClip>("stray");
    stray->AddPosition("no/such/child", {{0, {5, 5, 5}}, {1, {6, 6, 6}}});
    // A single key holds its value for the whole clip, so the scale is 3 at any time. It also
    // proves that the track before it, whose path leads nowhere, does not stop the others.
    stray->AddScale("", {{0, {3, 3, 3}}});
    animator->AddClip(stray);
    animator->Play("stray");
    engine.Step(2, 0.1f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 3.0f);
    // The length comes from the latest key of the tracks, here the one at 1 s on the skipped path.
    EXPECT_EQ(stray->length(), 1.0f);
}

TEST_F(AnimatorTest, KeysAreSampledInTimeOrderWhateverOrderTheyWereGiven) {
    AnimationClip clip("c");
    clip.AddMaterialFloat("", "_Glow", {{1, 10}, {0, 0}, {0.5f, 2}});
    const auto& t = clip.tracks().front();
    // Between keys the value is linear: 0.25 lies halfway from 0 to 2, giving 1, and 0.75 halfway
    // from 2 to 10, giving 6. Times before the first key or after the last take that key's value.
    struct Case { float time, want; } cases[] = {{-1, 0}, {0, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 6}, {1, 10}, {9, 10}};
    for (auto c : cases) {
        float v[4];
        AnimationClip::Sample(t, c.time, v);
        EXPECT_NEAR(v[0], c.want, 1e-5f) << "at " << c.time;
    }
}

class WorldCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    Engine engine{4};
};

TEST_F(WorldCanvasTest, AHealthLabelFloatsAboveItsMonsterFacesTheCameraAndTakesNoPresses) {
    // The same size is passed to WorldToScreenPoint below, so that the projected point can be used
    // for the raycast.
    EventSystem::current().SetScreenSize({540, 960});
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 6, -8});
    camGo->transform()->LookAt({0, 0, 4});
    auto* cam = camGo->AddComponent<Camera>();

    GameObject* monster = GameObject::Create("Enemy");
    monster->transform()->SetPosition({1, 0, 6});
    GameObject* label = GameObject::Create<RectTransform>("hpCanvas");
    label->transform()->SetParent(monster->transform(), false);
    auto* canvas = label->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(label)->SetSizeDelta({200, 60});
    label->transform()->SetLocalPosition({0, 2, 0});
    label->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* textGo = GameObject::Create<RectTransform>("hp");
    textGo->transform()->SetParent(label->transform(), false);
    // Fills the label's rectangle, which is why the text's corners can be used below to measure
    // the label's width.
    RectTransform::Of(textGo)->Stretch();
    textGo->AddComponent<Text>()->SetText("120");
    // Gives a press something to hit, so the empty raycast below says something about the canvas
    // and not about a lack of targets.
    textGo->AddComponent<Button>();

    engine.Step(1);
    // Facing: the label's forward is the camera's, so its face (read from -z) looks at the camera.
    EXPECT_NEAR(Vector3::Dot(label->transform()->forward(), camGo->transform()->forward()), 1.0f, 1e-4f);
    // The rectangle keeps its canvas units: 200 wide at 0.01 is 2 m of world.
    Vector3 corners[4];
    RectTransform::Of(textGo)->GetWorldCorners(corners);
    // Corners 0 and 3 are the two ends of a horizontal edge; a vertical one would measure 60 *
    // 0.01 = 0.6.
    EXPECT_NEAR(Vector3::Distance(corners[0], corners[3]), 2.0f, 1e-3f);
    // Above the monster on screen.
    const Vector3 head = cam->WorldToScreenPoint(label->transform()->position(), 540, 960);
    const Vector3 feet = cam->WorldToScreenPoint(monster->transform()->position(), 540, 960);
    // Screen y grows upwards here, so the higher point has the larger y.
    EXPECT_GT(head.y, feet.y);

    auto& es = EventSystem::current();
    EXPECT_TRUE(es.rootCanvases().empty());
    ASSERT_EQ(es.worldCanvases().size(), 1u);
    int graphics = 0;
    // Adds one for each graphic that sits on the text object; the button beside the text must not
    // add a second.
    es.ForEachGraphicOf(canvas, [&](const UiDrawItem& it) { graphics += it.graphic->gameObject() == textGo; });
    EXPECT_EQ(graphics, 1);
    EXPECT_EQ(es.RaycastTop({head.x, head.y}), nullptr);

    // Moving the camera turns the label after the next frame.
    camGo->transform()->SetPosition({-8, 4, 6});
    camGo->transform()->LookAt({1, 2, 6});
    engine.Step(1);
    EXPECT_NEAR(Vector3::Dot(label->transform()->forward(), camGo->transform()->forward()), 1.0f, 1e-4f);
    // Back to an overlay canvas: it joins the screen canvases again.
    label->transform()->SetParent(nullptr, false);
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    // Both lists are right as soon as the mode is set, with no step in between.
    EXPECT_EQ(es.rootCanvases().size(), 1u);
    EXPECT_TRUE(es.worldCanvases().empty());
}

// A label under a parent turned half round and mirrored in x (or mirrored itself) still reads the
// right way round when it faces the camera: its x runs along the camera's right, its y along its up,
// through the whole transform.
TEST_F(WorldCanvasTest, AFacingLabelUnderAMirroredParentReadsTheRightWayRound) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({2, 5, -7});
    camGo->transform()->LookAt({0, 0, 4});
    camGo->AddComponent<Camera>();
    const struct {
        const char* what;
        Vector3 parentScale, labelScale;
        float parentTurn;
    } cases[] = {
        {"mirrored parent, half turn", {-0.007f, 0.007f, 0.007f}, {1, 1, 1}, 180},
        {"plain parent", {1, 1, 1}, {0.01f, 0.01f, 0.01f}, 0},
        {"mirrored label", {1, 1, 1}, {-0.01f, 0.01f, 0.01f}, 30},
        {"parent mirrored in y", {0.5f, -0.5f, 0.5f}, {1, 1, 1}, 90},
    };
    for (const auto& c : cases) {
        GameObject* number = GameObject::Create("number");
        number->transform()->SetPosition({1, 1, 5});
        number->transform()->SetLocalRotation(Quaternion::Euler(0, c.parentTurn, 0));
        number->transform()->SetLocalScale(c.parentScale);
        GameObject* board = GameObject::Create<RectTransform>("Canvas");
        board->transform()->SetParent(number->transform(), false);
        board->transform()->SetLocalScale(c.labelScale);
        board->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        engine.Step(1);
        // Mirroring lives in the scale, so a rotation alone would hide it. The axes go through the
        // whole matrix and are then normalized, which removes sizes such as 0.007 but keeps the
        // sign.
        const Matrix4x4 m = board->transform()->LocalToWorld();
        const Vector3 x = m.MultiplyVector(Vector3::right()).normalized();
        const Vector3 y = m.MultiplyVector(Vector3::up()).normalized();
        // A dot product of 1 means the same direction; text mirrored in x would give -1.
        EXPECT_NEAR(Vector3::Dot(x, camGo->transform()->right()), 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(Vector3::Dot(y, camGo->transform()->up()), 1.0f, 1e-4f) << c.what;
        // Takes the board away along with its parent, so the next case is stepped with its own
        // label alone.
        GameObject::DestroyImmediate(number);
    }
}

}  // namespace
