// The window backend in a real window (Xvfb with Mesa's software GL in CI): what the picture shows
// at known places, mouse clicks reaching buttons, focus and closing, resizing, and sound reaching the
// audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/AssetSetup.h"
#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "ui/battle/StationPanel.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioBackend.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/ui/Ui.h"
#include "window/WindowTestKit.h"

namespace corvane {
namespace {

using namespace platform;
using testkit::WindowTest;

// Puts the camera on the z axis at -6, so a model at z = 0 is six units ahead and a smaller z is
// nearer to the viewer. The clear colour is the background that pixel checks compare against.
// Tests that only draw screen canvases do without a camera.
Camera* MakeCamera(Color clear) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition({0, 0, -6});
    auto* cam = go->AddComponent<Camera>();
    cam->clearColor = clear;
    return cam;
}

// The position is in world space, since the object gets no parent. Mesh and material are shared
// pointers, so callers can give the same pair to many renderers, which the batching test depends
// on. Calling material() on the result afterwards gives that renderer its own copy to change.
MeshRenderer* Model(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(mat));
    return r;
}

// Both anchors are the same point, so the rectangle does not stretch with its parent and the size
// delta is simply its size. Position is the offset from that anchor in the parent's units: under a
// canvas at half scale, {400, 160} covers 200 x 80 pixels.
GameObject* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// Each probe is a world point on the front surface of a model, projected by the same camera that
// drew it, so the expected pixel follows the camera instead of being written down by hand.
TEST_F(WindowTest, ModelsAppearInTheirColoursWhereTheCameraProjectsThemOverTheClearColour) {
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    Camera* cam = MakeCamera({0.1f, 0.2f, 0.3f});
    Model("red", Mesh::Box({1, 1, 1}), Material::Create(ShaderKind::Unlit, Color::red()), {1.2f, -1.5f, 0});
    Model("green", Mesh::Sphere(0.6f), Material::Create(ShaderKind::Unlit, Color::green()), {-1.2f, 1.5f, 0});
    auto* dark = Model("dark", Mesh::Box({1, 1, 1}), Material::Create(ShaderKind::Lit, Color::white()), {0, 0, 0});
    // The albedo is white, so only a shader that applies the intensity turns this box black. Black
    // also differs from the clear colour, so a box that was not drawn at all fails the check too.
    dark->material()->SetFloat(Material::kAlbedoIntensity, 0.0f);  // the lit shader reads it: black
    // In front of the red box from the camera: the depth test keeps the nearer one.
    Model("blue", Mesh::Quad({0.3f, 0.3f}), Material::Create(ShaderKind::Unlit, Color::blue()), {1.2f, -1.5f, -0.8f});
    Frames(3);
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "models.png").string());
    // The projected point has y growing upwards from the bottom of the window, which is what
    // AtScreen takes. At, used for the corners below, counts picture rows from the top.
    auto screen = [&](Vector3 p) { return cam->WorldToScreenPoint(p, float(width), float(height)); };
    // The red probe is 0.25 off the centre of the box's front face to miss the blue quad. Seen
    // from z = -6, the quad's top edge at y = -1.35 and depth 5.2 covers the face, at depth 5.5,
    // up to -1.35 * 5.5 / 5.2 = -1.43; the probe at -1.25 is above that.
    const Vector3 red = screen({1.45f, -1.25f, -0.5f}), green = screen({-1.2f, 1.5f, -0.6f});
    const Vector3 blue = screen({1.2f, -1.5f, -0.8f}), dk = screen({0, 0, -0.5f});
    EXPECT_TRUE(Near(AtScreen(red.x, red.y), 255, 0, 0)) << "red box at " << red.x << "," << red.y;
    EXPECT_TRUE(Near(AtScreen(green.x, green.y), 0, 255, 0)) << "green sphere";
    EXPECT_TRUE(Near(AtScreen(blue.x, blue.y), 0, 0, 255)) << "blue quad in front";
    EXPECT_TRUE(Near(AtScreen(dk.x, dk.y), 0, 0, 0)) << "albedo 0";
    // The clear colour in bytes: 0.1, 0.2 and 0.3 times 255 give 25.5, 51 and 76.5, hence 26, 51,
    // 77 with a tolerance of 3 for rounding.
    for (auto [x, y] : {std::pair{5, 5}, {width - 5, height - 5}, {5, height / 2}})
        EXPECT_TRUE(Near(At(x, y), 26, 51, 77, 3)) << "clear colour at " << x << "," << y;
}

TEST_F(WindowTest, ThousandsOfProjectilesAreAFewBatchesEvenWithOwnMaterials) {
    MakeCamera(Color::black());
    auto sword = Mesh::Box({0.05f, 0.05f, 0.4f});
    auto mat = Material::Create(ShaderKind::Additive, {1, 0.8f, 0.3f});
    // A 50 x 50 grid with a spacing of 0.1, from -2.5 to 2.4 both ways: the remainder picks the
    // column and the integer division the row. The grid has to stay inside the view, because the
    // test later expects nothing to be culled.
    for (int i = 0; i < 2500; ++i) Model("Bullet", sword, mat, {float(i % 50) * 0.1f - 2.5f, float(i / 50) * 0.1f - 2.5f, 3});
    auto body = Mesh::Capsule(0.2f, 0.6f);
    auto skin = Material::Create(ShaderKind::Lit, {0.6f, 0.2f, 0.2f});
    for (int i = 0; i < 50; ++i) {
        auto* m = Model("Enemy", body, skin, {float(i % 10) * 0.5f - 2.5f, float(i / 10) * 0.5f, 1});
        // Taken for i = 0, 3, ... 48, so 17 of the 50 enemies no longer share the common material.
        if (i % 3 == 0) m->material()->SetFloat(Material::kAlbedoIntensity, 2.0f);  // hit flash: own copy
    }
    Frames(2);
    EXPECT_EQ(window.stats().instances, 2550);
    // One batch for the 2500 swords and one for the 50 bodies. The 17 changed material copies must
    // not split the second batch, so a difference in a material value alone may not end a batch.
    EXPECT_EQ(window.stats().sceneBatches, 2);
    EXPECT_LE(window.stats().drawCalls, 4);
    Frames(5);
    EXPECT_EQ(window.stats().meshUploads, 2u);  // once each, however many frames and renderers
    EXPECT_EQ(window.stats().culled, 0);

    // Projectiles that flew off the screen (behind the camera, far to the side) cost nothing.
    for (int i = 0; i < 100; ++i) Model("Bullet", sword, mat, {0, 0, -20.0f - float(i)});
    // At x = 40 and beyond these are far to the side at only nine units of depth. With the hundred
    // behind the camera they make the 200 that must be culled.
    for (int i = 0; i < 100; ++i) Model("Bullet", sword, mat, {40.0f + float(i), 0, 3});
    // Tells culling by bounds from culling by centre: the box reaches down to y = 4.8, so testing
    // its centre alone would drop it.
    auto* edge = Model("Bullet", Mesh::Box({2, 2, 2}), mat, {0, 5.8f, 3});  // centre above the view, lower part in it
    Frames(1);
    EXPECT_EQ(window.stats().culled, 200);
    // The 2550 from before plus the one box at the edge. The figure describes a single frame; it
    // does not add up over the eight frames run so far.
    EXPECT_EQ(window.stats().instances, 2551);
    (void)edge;
}

TEST_F(WindowTest, OneTextureSharedByManyImagesGoesUpOnce) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    // One sprite over one texture is handed to all twenty images. Creating the texture inside the
    // loop would give twenty different ones and defeat the check.
    auto sprite = Sprite::Create(std::make_shared<Texture>("icon", 4, 4, px));
    for (int i = 0; i < 20; ++i)
        Widget("icon", canvas->transform(), {0.5f, 0.5f}, {80, 80}, {float(i % 5) * 100 - 200, float(i / 5) * 100})
            ->AddComponent<Image>()
            ->SetSprite(sprite);
    Frames(4);
    // The count covers the four frames together, so it catches both an upload for each image and
    // an upload repeated in each frame.
    EXPECT_EQ(window.stats().textureUploads, 1u);
}

// Where GL ES is not offered, desktop GL 3.3 core draws the same picture with the same shaders.
class DesktopGlWindowTest : public WindowTest {
protected:
    // Replaces the base set-up instead of extending it: tests on this fixture step and read
    // `desktop` directly. Without a virtual display the test is skipped, not failed, and the
    // reason is printed.
    void SetUp() override {
        if (!platform::sdl::VirtualDisplay::Get().available()) GTEST_SKIP() << platform::sdl::VirtualDisplay::Get().why();
        platform::sdl::WindowOptions o;
        o.vsync = false;
        o.pace = false;
        // Each frame advances the game by the same sixtieth of a second. With vsync and pacing
        // off, frames run as fast as the machine allows without changing what the game computes.
        o.fixedFrameTime = 1.0f / 60.0f;
        o.preferDesktopGl = true;
        std::string why;
        ASSERT_TRUE(desktop.Open(o, &why)) << why;
    }
    void TearDown() override {}
    // Built on the engine of the base fixture's world. As a member of the derived class it is
    // destroyed before the base's members, so the window goes before that world does.
    platform::sdl::GameWindow desktop{world.engine};
};

TEST_F(DesktopGlWindowTest, TheCoreProfileDrawsTheSameModelsAndText) {
    EXPECT_FALSE(desktop.isGles()) << desktop.glDescription();
    Camera* cam = MakeCamera({0.1f, 0.2f, 0.3f});
    Model("red", Mesh::Box({1, 1, 1}), Material::Create(ShaderKind::Lit, Color::red()), {0, 0, 0});
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* t = Widget("label", canvas->transform(), {0.5f, 1}, {1000, 200}, {0, -150})->AddComponent<Text>();
    t->SetText("桌面");
    t->SetFontSize(120);
    t->SetColor(Color::white());
    desktop.RunFrame();
    const auto px = desktop.ReadPixels();
    const Vector3 c = cam->WorldToScreenPoint({0, 0, -0.5f}, float(desktop.width()), float(desktop.height()));
    // ReadPixels gives rows from the top while the projected y grows upwards, so the row is height
    // - 1 - y. The column needs no change.
    const auto p = platform::sdl::GameWindow::At(px, desktop.width(), int(c.x), desktop.height() - 1 - int(c.y));
    // The lit shader shades the red, so only a lower bound is sure; the low green shows that the
    // pixel belongs to the box and not to the clear colour, whose green is 51.
    EXPECT_GT(p.r, 80);
    EXPECT_LT(p.g, 30);
    EXPECT_TRUE(Near(platform::sdl::GameWindow::At(px, desktop.width(), 3, desktop.height() - 3), 26, 51, 77, 3));
    int white = 0;
    // The label hangs from the top edge: centred 150 units down and 200 tall, it spans 50 to 250
    // units. In a window 540 pixels wide that is rows 25 to 125, well within the 200 rows scanned.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < desktop.width(); ++x) {
            const auto q = platform::sdl::GameWindow::At(px, desktop.width(), x, y);
            white += q.r > 220 && q.g > 220 && q.b > 220;
        }
    EXPECT_GT(white, 300);
}

TEST_F(WindowTest, TextHasRealGlyphsAndImagesHonourFillGroupsMasksAndPlaceholders) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();  // 1080 x 1920 layout on 540 x 960: half scale
    GameObject* panel = Widget("panel", canvas->transform(), {0.5f, 0.5f}, {1000, 300}, {0, 600});
    panel->AddComponent<Image>()->SetColor(Color::white());
    GameObject* label = Widget("label", panel->transform(), {0.5f, 0.5f}, {1000, 300}, {0, 0});
    auto* text = label->AddComponent<Text>();
    // The tag must be taken as markup: the characters inside it turn red while the rest keep the
    // black set below. The test counts the two colours separately.
    text->SetText("剑影试炼<color=#FF0000>红字</color>");
    text->SetFontSize(100);
    text->SetColor(Color::black());
    text->SetAlignment(TextAnchor::MiddleCenter);

    GameObject* bar = Widget("bar", canvas->transform(), {0.5f, 0.5f}, {800, 100}, {0, 200});
    auto* fill = bar->AddComponent<Image>();
    fill->SetColor(Color::green());
    fill->SetType(Image::Type::Filled);
    // The default fill method and origin are left in place, which for a bar means filling from the
    // left: the checks expect green at a quarter of the width and none at three quarters.
    fill->SetFillAmount(0.5f);

    GameObject* broken = Widget("broken", canvas->transform(), {0.5f, 0.5f}, {200, 200}, {-300, -200});
    // A texture of size 0 x 0 with no bytes stands for a picture that could not be loaded. It must
    // show as solid magenta so that the gap is noticed on screen.
    broken->AddComponent<Image>()->SetSprite(Sprite::Create(std::make_shared<Texture>("missing", 0, 0, std::vector<uint8_t>{})));

    // A 2:1 picture in a square keeps its proportions: the square's top and bottom quarters stay empty.
    GameObject* wide = Widget("wide", canvas->transform(), {0.5f, 0.5f}, {200, 200}, {0, -200});
    auto* wideImage = wide->AddComponent<Image>();
    wideImage->SetSprite(Sprite::Create(std::make_shared<Texture>("wide", 2, 1, std::vector<uint8_t>(8, 255))));
    wideImage->SetColor({1, 1, 0, 1});
    wideImage->SetPreserveAspect(true);

    GameObject* faded = Widget("faded", canvas->transform(), {0.5f, 0.5f}, {200, 200}, {300, -200});
    faded->AddComponent<Image>()->SetColor(Color::blue());
    // The alpha is set on the group and the image keeps its opaque blue, so only applying the
    // group's alpha when drawing can hide it.
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);

    GameObject* view = Widget("viewport", canvas->transform(), {0.5f, 0.5f}, {400, 200}, {0, -600});
    view->AddComponent<RectMask2D>();
    GameObject* cell = Widget("cell", view->transform(), {0.5f, 0.5f}, {400, 400}, {0, 0});  // sticks out 100 up and down
    cell->AddComponent<Image>()->SetColor(Color::red());
    Frames(2);
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "widgets.png").string());

    const Rect r = RectTransform::Of(label)->worldRect();
    int ink = 0, red = 0, inside = 0;
    // The label is 1000 x 300 units at half scale, 500 x 150 pixels, so about 75000 are looked at.
    // The limits below then ask for more than 750 dark pixels but fewer than 25000, and more than
    // about 187 red ones.
    for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
        for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
            auto p = AtScreen(float(x), float(y));
            ++inside;
            if (p.r < 90 && p.g < 90 && p.b < 90) ++ink;
            if (p.r > 200 && p.g < 80 && p.b < 80) ++red;
            EXPECT_FALSE(p.r > 200 && p.g < 60 && p.b > 200) << "placeholder magenta in the text at " << x << "," << y;
            // Stops at the first failure, since a label drawn as placeholder boxes would otherwise
            // report thousands of pixels one by one.
            if (HasFailure()) return;
        }
    EXPECT_GT(ink, inside / 100) << "black strokes of the glyphs";
    EXPECT_LT(ink, inside / 3) << "strokes, not a filled box";
    EXPECT_GT(red, inside / 400) << "the colour tag's glyphs";

    const Rect b = RectTransform::Of(bar)->worldRect();
    EXPECT_TRUE(Near(AtScreen(b.xMin() + b.width * 0.25f, b.center().y), 0, 255, 0)) << "filled half";
    EXPECT_FALSE(Near(AtScreen(b.xMin() + b.width * 0.75f, b.center().y), 0, 255, 0)) << "empty half";
    const Rect m = RectTransform::Of(broken)->worldRect();
    EXPECT_TRUE(Near(AtScreen(m.center().x, m.center().y), 255, 0, 255)) << "a texture without pixels is magenta";
    const Rect wr = RectTransform::Of(wide)->worldRect();
    EXPECT_TRUE(Near(AtScreen(wr.center().x, wr.center().y), 255, 255, 0)) << "the picture";
    // The 2:1 picture is 200 x 100 units inside the 200-unit square, which leaves 50 units, or 25
    // pixels, empty above and below. A probe 5 pixels in from the edge is well inside that band.
    EXPECT_FALSE(Near(AtScreen(wr.center().x, wr.yMax() - 5), 255, 255, 0)) << "empty band above";
    EXPECT_FALSE(Near(AtScreen(wr.center().x, wr.yMin() + 5), 255, 255, 0)) << "empty band below";
    EXPECT_TRUE(Near(AtScreen(wr.xMin() + 5, wr.center().y), 255, 255, 0)) << "full width";
    const Rect f = RectTransform::Of(faded)->worldRect();
    EXPECT_FALSE(Near(AtScreen(f.center().x, f.center().y), 0, 0, 255)) << "group alpha 0 hides the branch";
    const Rect v = RectTransform::Of(view)->worldRect();
    EXPECT_TRUE(Near(AtScreen(v.center().x, v.center().y), 255, 0, 0)) << "inside the mask";
    // The cell sticks out by 100 units, which is 50 pixels, so 20 pixels beyond the viewport there
    // would be red if the mask did not clip.
    EXPECT_FALSE(Near(AtScreen(v.center().x, v.yMax() + 20), 255, 0, 0)) << "clipped above the mask";
    EXPECT_FALSE(Near(AtScreen(v.center().x, v.yMin() - 20), 255, 0, 0)) << "clipped below the mask";
}

// A sliced picture keeps its outer bands at their pixel size whatever its rectangle (a stretched one
// widens them), and a button that cannot be used draws its picture in greys.
TEST_F(WindowTest, SlicedImagesKeepTheirBandsAndDisabledButtonsDrawInGreys) {
    // 30 x 30: a red band 10 pixels wide around a green middle.
    std::vector<uint8_t> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Columns and rows 0 to 9 and 20 to 29 are band, 10 to 19 are middle. The pattern is
            // symmetric, so the checks do not depend on whether the first row is the top or the
            // bottom one.
            const bool band = x < 10 || y < 10 || x >= 20 || y >= 20;
            uint8_t* p = &rgba[size_t(y * 30 + x) * 4];
            p[0] = band ? 255 : 0, p[1] = band ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    auto ring = Sprite::Create(std::make_shared<Texture>("ring", 30, 30, std::move(rgba)));
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();  // half scale: a band of 10 canvas units is 5 pixels
    // Both large images share the sprite and the size and differ only in type, so a difference
    // between them comes from the slicing.
    auto image = [&](const char* name, Vector2 pos, bool sliced) {
        auto* i = Widget(name, canvas->transform(), {0.5f, 0.5f}, {800, 200}, pos)->AddComponent<Image>();
        i->SetSprite(ring);
        if (sliced) {
            i->SetType(Image::Type::Sliced);
            i->SetSlices({10, 10, 10, 10});
        }
        return i;
    };
    Image* sliced = image("sliced", {0, 500}, true);
    Image* stretched = image("stretched", {0, 200}, false);
    Image* small = Widget("small", canvas->transform(), {0.5f, 0.5f}, {10, 10}, {-300, -100})->AddComponent<Image>();
    small->SetSprite(ring);
    small->SetType(Image::Type::Sliced);
    small->SetSlices({10, 10, 10, 10});  // bands wider than the rectangle shrink to fit it: all band
    GameObject* buttonGo = Widget("button", canvas->transform(), {0.5f, 0.5f}, {400, 200}, {0, -300});
    auto* face = buttonGo->AddComponent<Image>();
    face->SetColor({0.9f, 0.3f, 0.1f, 1});
    auto* button = buttonGo->AddComponent<Button>();
    // This is a copy: changing it does nothing to the button until SetColors hands it back.
    ColorBlock colours = button->colors();
    colours.disabledColor = Color::white();  // no dimming: the grey alone shows
    button->SetColors(colours);
    Frames(2);
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "sliced.png").string());
    const Rect a = RectTransform::Of(sliced->gameObject())->worldRect();
    EXPECT_TRUE(Near(AtScreen(a.xMin() + 2, a.center().y), 255, 0, 0)) << "the left band";
    // (The middle's first texel is blended with the band's last over half its stretched width.)
    EXPECT_TRUE(Near(AtScreen(a.xMin() + 30, a.center().y), 0, 255, 0)) << "the middle soon after the 5-pixel band";
    EXPECT_TRUE(Near(AtScreen(a.xMax() - 2, a.center().y), 255, 0, 0)) << "the right band";
    EXPECT_TRUE(Near(AtScreen(a.center().x, a.yMax() - 2), 255, 0, 0)) << "the top band";
    // The same sum for the height: 90 pixels for 10 texels is 9 each, so blending ends near 5 +
    // 4.5 = 9.5 and the probe at 14 is in pure green.
    EXPECT_TRUE(Near(AtScreen(a.center().x, a.yMin() + 14), 0, 255, 0)) << "the middle above the bottom band";
    const Rect b = RectTransform::Of(stretched->gameObject())->worldRect();
    // Stretched, 30 texels cover 400 pixels, so the 10-texel band is about 133 pixels wide. The
    // very offset that is green in the sliced image is still red here.
    EXPECT_TRUE(Near(AtScreen(b.xMin() + 30, b.center().y), 255, 0, 0)) << "stretched, the band widens with the picture";
    const Rect c = RectTransform::Of(small->gameObject())->worldRect();
    EXPECT_TRUE(Near(AtScreen(c.center().x, c.center().y), 255, 0, 0)) << "a rectangle smaller than the bands";

    const Rect f = RectTransform::Of(buttonGo)->worldRect();
    const auto on = AtScreen(f.center().x, f.center().y);
    // Red 0.9 and blue 0.1 are about 204 steps apart in bytes, so 150 leaves a margin yet rules
    // out a grey.
    EXPECT_GT(on.r - on.b, 150) << "usable: its own colour";
    button->SetInteractable(false);
    Frames(1);
    Snap();
    const auto off = AtScreen(f.center().x, f.center().y);
    EXPECT_LE(std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b}), 3) << "disabled: grey";
    // The grey is the weighted brightness of the colour: 0.2691 + 0.1761 + 0.0114 = 0.4566, about
    // 116 of 255. A plain average of the channels would give about 110, at the edge of the
    // tolerance.
    EXPECT_NEAR(off.g, int(255 * (0.299f * 0.9f + 0.587f * 0.3f + 0.114f * 0.1f)), 6) << "as light as the colour was";
}

// Labels in many colours and sizes over plain panels come from one glyph page: one draw call for
// the lot. A page too small for one frame's glyphs is refilled mid-frame, and every label still shows.
TEST_F(WindowTest, LabelsAndPanelsShareOneDrawCallAndAFullGlyphPageRefillsMidFrame) {
    // Lays the labels out in two columns, 260 units apart vertically, each over its own panel.
    // Panels and labels alternate as siblings, so drawing them in order switches between plain
    // colour and glyphs again and again, which is the hard case for a single draw call.
    auto build = [](int count, int fontSize) {
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();  // half scale on 540 x 960
        std::vector<RectTransform*> labels;
        static const char* const words[] = {"生命金币", "经验等级", "关卡宝箱", "装备排行", "天赋设置", "签到祝福",
                                            "开始游戏", "迷雾森林", "幽暗沼泽", "新手猎人", "秘偶风暴", "灵性梦魇"};
        for (int i = 0; i < count; ++i) {
            const Vector2 at{float(i % 2) * 500 - 250, 800 - float(i / 2) * 260};
            Widget("panel", canvas->transform(), {0.5f, 0.5f}, {460, 220}, at)->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.3f, 1});
            GameObject* go = Widget("label", canvas->transform(), {0.5f, 0.5f}, {460, 220}, at);
            auto* t = go->AddComponent<Text>();
            t->SetText(std::string(words[i % 12]) + "<color=#FFE040>" + std::to_string(i) + "</color>");
            // Three sizes in turn: for a base of 60 they are 60, 66 and 72, so the page has to
            // hold glyphs of different sizes side by side.
            t->SetFontSize(fontSize + (i % 3) * 6);
            t->SetColor(Color::white());
            t->SetAlignment(TextAnchor::MiddleCenter);
            labels.push_back(RectTransform::Of(go));
        }
        return labels;
    };
    // Counts the pixels of a label in the two text colours. The rectangle has y upwards and the
    // picture has rows from the top, hence h - 1 - y. White needs blue above 200 and yellow needs
    // it below 110, so no pixel counts twice and the dark panel counts as neither.
    auto inked = [](const std::vector<uint8_t>& px, int w, int h, const Rect& r) {
        int white = 0, yellow = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const auto p = platform::sdl::GameWindow::At(px, w, x, h - 1 - y);
                white += p.r > 200 && p.g > 200 && p.b > 200;
                yellow += p.r > 200 && p.g > 180 && p.b < 110;
            }
        return std::pair{white, yellow};
    };

    const auto labels = build(12, 60);
    Frames(2);
    EXPECT_EQ(window.stats().drawCalls, 1) << "twelve labels in two colours and three sizes over twelve panels";
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "labels-one-page.png").string());
    for (RectTransform* rt : labels) {
        const auto [white, yellow] = inked(pixels, width, height, rt->worldRect());
        EXPECT_GT(white, 150) << rt->worldRect().center().y;
        EXPECT_GT(yellow, 20);
    }

    // The same screen through a 128-pixel page: a few labels' glyphs fit, so each frame refills it often.
    platform::sdl::GameWindow small{world.engine};
    platform::sdl::WindowOptions o;
    o.vsync = o.pace = false;
    o.fixedFrameTime = 1.0f / 60.0f;
    o.glyphAtlasSize = 128;
    std::string why;
    ASSERT_TRUE(small.Open(o, &why)) << why;
    small.RunFrame();
    small.RunFrame();
    // A refill must draw what is already queued before the page is overwritten; otherwise earlier
    // labels would show the wrong glyphs or none, which the pixel counts below catch.
    EXPECT_GE(small.stats().glyphPages, 3) << "refilled within each frame";
    // The first window did not run in between and has its own statistics, so its single page still
    // stands as the comparison.
    EXPECT_EQ(window.stats().glyphPages, 1);
    const auto px = small.ReadPixels();
    small.SaveScreenshot((testkit::WindowTestOutput() / "labels-small-page.png").string());
    for (RectTransform* rt : labels) {
        const auto [white, yellow] = inked(px, small.width(), small.height(), rt->worldRect());
        EXPECT_GT(white, 150) << "label at " << rt->worldRect().center().y << " lost its glyphs to the refill";
        EXPECT_GT(yellow, 20);
    }
}

TEST_F(WindowTest, AClickOfTheMouseRunsTheButtonUnderItOnly) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = Widget("okBtn", canvas->transform(), {0.5f, 0.25f}, {400, 160}, {0, 0});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    const Rect r = RectTransform::Of(go)->worldRect();
    // Takes screen coordinates with y upwards, the same as worldRect, so the centre needs no
    // conversion. The click is only queued here; the frames that follow deliver it.
    window.PushClick(r.center());
    Frames(3);
    EXPECT_EQ(clicks, 1);
    window.PushClick({r.center().x, r.yMax() + 50});  // beside it
    Frames(3);
    EXPECT_EQ(clicks, 1);
    window.PushTouch(r.center());  // a finger drives the same pointer
    Frames(3);
    // The total goes up by exactly one, so a touch must not also arrive as a second, mouse-made
    // click.
    EXPECT_EQ(clicks, 2);
}

// Remembers whether the sound output was told to hold its voices.
class PauseRecorder : public AudioBackend {
public:
    explicit PauseRecorder(std::vector<bool>* log) : log_(log) {}
    void Play(int, const std::shared_ptr<const AudioClip>&, float, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    // Notes each call in order, repeats included, so the log shows how often the output was told
    // as well as what. The other overrides do nothing because this test plays no sound.
    void SetPaused(bool p) override { log_->push_back(p); }

private:
    std::vector<bool>* log_;
};

class QuitWatcher : public Component {
public:
    int* quits = nullptr;
    // Counts calls instead of setting a flag, so a quit announced twice would show. The pointer
    // starts as null and has to be set before the application quits.
    void OnApplicationQuit() override { ++*quits; }
};

TEST_F(WindowTest, FocusLossStopsGameTimeAndClosingQuitsThroughTheApplication) {
    MakeCamera(Color::black());
    std::vector<bool> pauses;
    AudioSystem::Get().SetBackend(std::make_unique<PauseRecorder>(&pauses));
    int quits = 0;
    GameObject::Create("watcher")->AddComponent<QuitWatcher>()->quits = &quits;
    Frames(5);
    const int64_t frames = world.engine.frameCount();
    const double time = world.engine.time();
    window.PushFocus(false);
    // The window's loop keeps turning while the focus is away; only the engine stands still.
    // Comparing the times for exact equality is sound because nothing at all may be added to them.
    Frames(10);
    EXPECT_TRUE(window.paused());
    EXPECT_EQ(world.engine.frameCount(), frames);
    EXPECT_EQ(world.engine.time(), time);
    window.PushFocus(true);
    Frames(2);
    EXPECT_FALSE(window.paused());
    EXPECT_GT(world.engine.frameCount(), frames);
    // One entry for each change: the ten frames spent without focus must not repeat the pause. The
    // check comes before the window is minimised, so that part adds nothing to it.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));  // sound held while away

    window.PushMinimised(true);
    Frames(1);
    // Read after the frame that handles the minimise event, so the comparison does not depend on
    // whether that frame still advanced the engine.
    const int64_t atMin = world.engine.frameCount();
    Frames(5);
    EXPECT_EQ(world.engine.frameCount(), atMin);
    window.PushMinimised(false);
    Frames(1);
    // Exactly one more: the frame that receives the restore event already advances the game, and
    // the frames missed meanwhile are not made up.
    EXPECT_EQ(world.engine.frameCount(), atMin + 1);

    window.PushClose();
    // Handling the close request makes RunFrame return false, which is how a main loop learns to
    // stop. By then the components have had their quit call, once.
    EXPECT_FALSE(window.RunFrame());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(world.engine.quitRequested());
}

TEST_F(WindowTest, AResizeRescalesTheScreenCanvasAndKeysReachInput) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    Frames(1);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    window.PushResize(720, 1280);
    Frames(2);
    EXPECT_EQ(window.width(), 720);
    EXPECT_EQ(EventSystem::current().screenSize().x, 720.0f);
    // The canvas is laid out for 1080 units of width, so 540 pixels gave 0.5 and 720 give about
    // 0.667. The new size keeps the 9:16 shape, so the height, 1280 / 1920, leads to the same
    // scale.
    EXPECT_NEAR(c->scaleFactor(), 720.0f / 1080.0f, 1e-4f);

    int seen = 0;
    struct KeyWatcher : Component {
        uint8_t FramePhases() const override { return kUpdatePhase; }
        int* seen = nullptr;
        void Update() override {
            // One bit for each key, gathered over the frames: A, L and S give 1 + 2 + 4 = 7. The
            // keys may therefore arrive in the same frame or in different ones, but each has to be
            // seen as a fresh press.
            if (Input::GetKeyDown(KeyCode::A)) *seen |= 1;
            if (Input::GetKeyDown(KeyCode::L)) *seen |= 2;
            if (Input::GetKeyDown(KeyCode::S)) *seen |= 4;
        }
    };
    GameObject::Create("keys")->AddComponent<KeyWatcher>()->seen = &seen;
    window.PushKey(int(KeyCode::A));
    window.PushKey(int(KeyCode::L));
    window.PushKey(int(KeyCode::S));
    Frames(8);
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(window.overlayShown());
    window.PushKey(int(KeyCode::F3));
    Frames(2);
    EXPECT_TRUE(window.overlayShown());
    // The overlay's line: white glyphs on its dark strip in the top-left corner, over the clear colour.
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "overlay.png").string());
    int glyph = 0;
    // At counts rows from the top, so rows 0 to 23 are the upper edge of the window without any
    // flip.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x) glyph += At(x, y).r > 200 && At(x, y).g > 200;
    EXPECT_GT(glyph, 50);
    EXPECT_NE(window.stats().objects, 0);
}

TEST_F(WindowTest, TheFirstSceneLoadsTheHomeSceneWhoseButtonsAnswerTheMouse) {
    // Set before the scene loads, so that saved data is read and written below the test output
    // from the start.
    Application::Get().SetPersistentDataPath((testkit::WindowTestOutput() / "first-scene-data").string());
    LoadFirstScene();
    // Through the loading screen and the login scene, acting there as a player does.
    for (int i = 0; i < 1800 && !HomeShown(); ++i) {
        StepLoginAsPlayer();
        Frames(1);
    }
    ASSERT_EQ(world.engine.activeSceneName(), "MainScene");
    auto* station = GameObject::FindComponent<StationPanel>();
    ASSERT_NE(station, nullptr);
    Frames(30);  // the pop-ins are over
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "home.png").string());
    // The start button's caption: light glyph pixels inside the button's rectangle.
    const Rect r = RectTransform::Of(station->startBtn->gameObject())->worldRect();
    int light = 0;
    for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
        for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
            auto p = AtScreen(float(x), float(y));
            light += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(light, 200) << "the caption of the start button";
    // The settings opener answers a mouse click.
    ASSERT_TRUE(station->setPanel);
    // Checked before the click, so that an open panel afterwards is the work of the click and not
    // the state the scene started in.
    EXPECT_FALSE(station->setPanel->activeInHierarchy());
    window.PushClick(RectTransform::Of(station->setBtn->gameObject())->worldRect().center());
    Frames(30);
    EXPECT_TRUE(station->setPanel->activeInHierarchy());
    window.SaveScreenshot((testkit::WindowTestOutput() / "home-settings.png").string());
}

TEST_F(WindowTest, APlayedClipReachesTheAudioOutput) {
    const auto raw = testkit::WindowTestOutput() / "disk-audio.raw";
    // The checks read this file from its beginning, so a recording left by an earlier run would
    // make a silent one pass.
    std::filesystem::remove(raw);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // Both variables have to be set before the backend opens, because SDL picks its audio driver
    // when the audio device is initialised. The final 1 replaces a value already in the
    // environment.
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    auto backend = std::make_unique<sdl::SdlAudioBackend>();
    std::string why;
    ASSERT_TRUE(backend->Open(&why)) << why;
    // Ownership moves to the audio system on the next line; this plain pointer remains for reading
    // the counters and is valid only while that system keeps the backend.
    sdl::SdlAudioBackend* out = backend.get();
    AudioSystem::Get().SetBackend(std::move(backend));
    RegisterShippedAssets(AssetCatalogue::Get());
    auto clip = AssetCatalogue::Get().LoadNow<AudioClip>("getReward");
    ASSERT_NE(clip, nullptr);
    auto* au = GameObject::Create("sound")->AddComponent<AudioSource>(clip);
    EXPECT_TRUE(au->isPlaying());
    EXPECT_EQ(out->decodedClips(), 1u);

    // The disk driver writes the mix as the device would play it: in real time.
    int peak = 0;
    for (int i = 0; i < 200 && peak < 2000; ++i) {  // at most 5 s on a busy machine
        window.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream f(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The file is still being written while it is read, so it may end halfway through a
        // sample; k + 1 < size drops the odd byte. The next pass reads the file again from the
        // start.
        for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
            // Joins two bytes with the low one first: 0x34, 0x12 becomes 0x1234 = 4660. The cast
            // to int16_t restores the sign, so 0xFF, 0xFF is -1. Keeping the result as int lets
            // abs take -32768 without overflow.
            const int s = int16_t(uint16_t(uint8_t(bytes[k])) | uint16_t(uint8_t(bytes[k + 1])) << 8);
            peak = std::max(peak, std::abs(s));
        }
    }
    EXPECT_GT(peak, 2000) << "the recording is silent";

    // The music loops are Vorbis: the mixer decodes them too.
    for (const char* key : {"LoginBgMusic", "MainBgMusic", "StationBgMusic"}) {
        auto loop = AssetCatalogue::Get().LoadNow<AudioClip>(key);
        ASSERT_NE(loop, nullptr) << key;
        GameObject::Create(key)->AddComponent<AudioSource>(loop, true, true);
    }
    // The reward clip from before plus the three loops.
    EXPECT_EQ(out->decodedClips(), 4u);
    EXPECT_EQ(out->silentClips(), 0u);
}


TEST_F(WindowTest, WorldLabelsRadialFillsAndWrappedLinesLandWhereTheyShould) {
    Camera* cam = MakeCamera(Color::black());
    GameObject* monster = GameObject::Create("Enemy");
    monster->transform()->SetPosition({0, -2, 2});
    GameObject* tag = GameObject::Create<RectTransform>("hpCanvas");
    tag->transform()->SetParent(monster->transform(), false);
    tag->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(tag)->SetSizeDelta({300, 100});
    tag->transform()->SetLocalPosition({0, 1.5f, 0});
    // Turns canvas units into world units: 300 x 100 at 0.01 is a label 3 wide and 1 high. Its
    // centre is at y = -2 + 1.5 = -0.5, following the monster it is a child of.
    tag->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* hp = GameObject::Create<RectTransform>("hp");
    hp->transform()->SetParent(tag->transform(), false);
    RectTransform::Of(hp)->Stretch();
    auto* hpText = hp->AddComponent<Text>();
    hpText->SetText("8888");
    hpText->SetFontSize(80);
    hpText->SetColor(Color::white());
    hpText->SetAlignment(TextAnchor::MiddleCenter);

    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* dial = Widget("cooldown", canvas->transform(), {0.5f, 0.5f}, {300, 300}, {0, 600});
    auto* img = dial->AddComponent<Image>();
    img->SetColor(Color::green());
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillAmount(0.25f);  // clockwise from the top: the upper-right quarter
    GameObject* note = Widget("note", canvas->transform(), {0.5f, 0.5f}, {300, 600}, {0, -500});
    auto* wrapped = note->AddComponent<Text>();
    // At half scale the 60-unit font is 30 pixels and the rectangle 150 wide, so about five
    // characters fit on a line and the twenty need about four lines.
    wrapped->SetText("一二三四五六七八九十一二三四五六七八九十");
    wrapped->SetFontSize(60);
    wrapped->SetColor(Color::white());
    Frames(2);
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "world-labels.png").string());

    // The label: white glyphs around the projection of its centre, above the monster's feet.
    const Vector3 at = cam->WorldToScreenPoint(tag->transform()->position(), float(width), float(height));
    int white = 0;
    // A box of 160 x 50 pixels around the projected centre. The background is black, so a light
    // pixel in it can only come from a glyph.
    for (int y = int(at.y) - 25; y < int(at.y) + 25; ++y)
        for (int x = int(at.x) - 80; x < int(at.x) + 80; ++x) white += AtScreen(float(x), float(y)).r > 200;
    EXPECT_GT(white, 100) << "world label at " << at.x << "," << at.y;

    const Rect d = RectTransform::Of(dial)->worldRect();
    const Vector2 c = d.center();
    // A quarter of the 150-pixel dial, 37.5 pixels, puts each probe diagonally off the centre, in
    // the middle of its quadrant and away from the edges of the fill. The four together settle the
    // starting point, the direction and the amount.
    const float q = d.width * 0.25f;
    EXPECT_TRUE(Near(AtScreen(c.x + q, c.y + q), 0, 255, 0)) << "upper right";
    EXPECT_FALSE(Near(AtScreen(c.x - q, c.y + q), 0, 255, 0)) << "upper left";
    EXPECT_FALSE(Near(AtScreen(c.x + q, c.y - q), 0, 255, 0)) << "lower right";
    EXPECT_FALSE(Near(AtScreen(c.x - q, c.y - q), 0, 255, 0)) << "lower left";

    // Twenty characters do not fit 150 pixels at 30: the lines break inside the rectangle.
    const Rect n = RectTransform::Of(note)->worldRect();
    int inkRows = 0, outside = 0;
    // The scan reaches 60 pixels past each side and 40 below the rectangle, so that text running
    // over is seen and not just missed.
    for (int y = int(n.yMin()) - 40; y < int(n.yMax()); ++y) {
        bool ink = false;
        for (int x = int(n.xMin()) - 60; x < int(n.xMax()) + 60; ++x) {
            const bool w = AtScreen(float(x), float(y)).r > 200;
            ink |= w;
            if (w && (x < int(n.xMin()) - 2 || x > int(n.xMax()) + 2)) ++outside;
        }
        inkRows += ink;
    }
    // Counts pixel rows with any ink. One unbroken line of 30-pixel glyphs could not fill more
    // than 75 of them, so the text must have wrapped.
    EXPECT_GT(inkRows, 3 * 25) << "several lines of glyphs";
    EXPECT_EQ(outside, 0) << "nothing past the rectangle's sides";
}


// Needs no window or GL context: whether a mesh is closed is worked out from the mesh alone, so
// this runs as a plain test without the fixture.
TEST(SceneRendererTest, ClosedShapesAreToldApartFromOpenOnes) {
    MeshBuilder b;
    b.Add(*Mesh::Capsule(0.3f, 1.2f), Matrix4x4::TRS({0, 0.6f, 0}, Quaternion::identity(), Vector3::one()));
    // The figure joins two separate solids in one mesh. It must still count as closed, since each
    // part has no open edge of its own.
    b.Add(*Mesh::Sphere(0.3f), Matrix4x4::TRS({0, 1.5f, 0}, Quaternion::identity(), Vector3::one()));
    struct Case {
        std::shared_ptr<Mesh> mesh;
        bool closed;
    } cases[] = {
        {Mesh::Box(), true},        {Mesh::Sphere(), true},  {Mesh::Capsule(), true}, {Mesh::Cylinder(), true},
        {b.Build("figure"), true},  {Mesh::Quad(), false},   {Mesh::Ring(1, 2), false},
    };
    for (const auto& c : cases) EXPECT_EQ(gl::SceneRenderer::IsClosed(*c.mesh), c.closed) << c.mesh->name();
}

}  // namespace
}  // namespace corvane
