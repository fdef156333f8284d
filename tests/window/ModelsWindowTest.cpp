// The stage's figures as a player sees them: each monster family has a silhouette of its own, a boss
// wears a gold crown its plain kin lacks and stands wider, and a flying sword draws a short glowing
// trail that goes once it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/StageModels.h"
#include "app/WeaponModels.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "window/WindowTestKit.h"

namespace corvane {
namespace {

using namespace platform;
using testkit::WindowTest;

// Measure leaves out pixels within 20 of this colour per channel, so a change here needs the same
// change there. The sword test puts a dark colour in its place and therefore counts pixels without
// Measure.
const Color kClear{1, 0, 1, 1};  // magenta: no figure wears it

// The bounds start inverted, so the first counted pixel sets all four. They are inclusive, hence
// the + 1: columns 10 to 19 give a width of 10. The ratios mean something only once pixels is
// above 0.
struct Silhouette {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, pixels = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    float aspect() const { return float(width()) / float(height()); }
    float fill() const { return float(pixels) / float(width() * height()); }
};

class ModelsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // scene would still be built. On a skip, camera stays null.
        if (IsSkipped()) return;
        RegisterStageModels(AssetCatalogue::Get());
        RegisterWeaponModels(AssetCatalogue::Get());
        GameObject* light = GameObject::Create("Light");
        light->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
        light->AddComponent<Light>();
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->clearColor = kClear;
    }
    // The position goes first, because the direction to the target depends on where the camera
    // stands.
    void Look(Vector3 from, Vector3 at) {
        camera->transform()->SetPosition(from);
        camera->transform()->LookAt(at);
    }
    // A key that gives no model records a failure and returns null, so callers must check before
    // using the figure.
    GameObject* Make(const std::string& key, Vector3 at, float scale = 1) {
        auto model = AssetCatalogue::Get().LoadNow<ModelAsset>(key);
        GameObject* go = model ? model->Instantiate() : nullptr;
        EXPECT_TRUE(go) << key;
        if (!go) return nullptr;
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // facing the camera, as the spawner turns them
        go->transform()->SetLocalScale({scale, scale, scale});
        return go;
    }
    // Reads the last snapped picture, so Frames and Snap must come first. Without a filter every
    // pixel that is not background counts; with one, only those it accepts. Rows run downwards, so
    // top is the smallest y.
    Silhouette Measure(bool (*counts)(sdl::GameWindow::Pixel) = nullptr) const {
        Silhouette s;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto p = At(x, y);
                if (Near(p, 255, 0, 255, 20) || (counts && !counts(p))) continue;
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
                ++s.pixels;
            }
        return s;
    }
    Camera* camera = nullptr;
};

// Red must beat green: (200, 150, 60) counts, (200, 210, 60) does not. The magenta background
// fails on green and blue.
bool Gold(sdl::GameWindow::Pixel p) { return p.r > 170 && p.g > 110 && p.b < 90 && p.r > p.g; }

TEST_F(ModelsWindowTest, EachMonsterFamilyHasASilhouetteOfItsOwn) {
    // One camera position serves all five figures, which makes their pixel heights comparable.
    Look({0, 0.6f, -2.6f}, {0, 0.55f, 0});
    const char* families[] = {"Monster_Slime", "Monster_Wolf", "Monster_Bat", "Monster_Gargoyle", "Monster_Necromancer"};
    Silhouette seen[5];
    for (int i = 0; i < 5; ++i) {
        GameObject* go = Make(families[i], {0, 0, 0});
        ASSERT_TRUE(go);
        Frames(2);
        Snap();
        seen[i] = Measure();
        window.SaveScreenshot((testkit::WindowTestOutput() / (std::string("model-") + families[i] + ".png")).string());
        // Gone before the next figure is made, so each picture holds a single silhouette.
        GameObject::DestroyImmediate(go);
        // Stops here on a nearly empty picture, before the ratios below divide by its bounds.
        ASSERT_GT(seen[i].pixels, 2000) << families[i];
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            const float da = std::fabs(seen[i].aspect() - seen[j].aspect()), df = std::fabs(seen[i].fill() - seen[j].fill());
            // The height gap relative to the taller figure: 200 against 160 pixels gives 0.2,
            // enough on its own, since one of the three differences suffices.
            const float dh = std::fabs(float(seen[i].height() - seen[j].height())) / float(std::max(seen[i].height(), seen[j].height()));
            EXPECT_TRUE(da > 0.1f || df > 0.06f || dh > 0.15f)
                << families[i] << " (aspect " << seen[i].aspect() << ", fill " << seen[i].fill() << ", height " << seen[i].height()
                << ") and " << families[j] << " (aspect " << seen[j].aspect() << ", fill " << seen[j].fill() << ", height "
                << seen[j].height() << ") read alike";
        }
}

TEST_F(ModelsWindowTest, ABossWearsAGoldCrownItsPlainKinLacksAndStandsWider) {
    Look({0, 1.0f, -3.4f}, {0, 0.7f, 0});
    GameObject* plain = Make("Monster_Skeleton", {0, 0, 0});
    Frames(2);
    Snap();
    // Both measurements read the same picture, one of the whole figure and one of its gold pixels.
    const Silhouette kin = Measure(), kinGold = Measure(&Gold);
    GameObject::DestroyImmediate(plain);
    GameObject* boss = Make("Boss_SkeletonKing", {0, 0, 0});
    Frames(2);
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "model-boss-crown.png").string());
    const Silhouette king = Measure(), crown = Measure(&Gold);
    ASSERT_NE(boss, nullptr);
    EXPECT_LT(kinGold.pixels, 20) << "the plain skeleton wears no gold";
    EXPECT_GT(crown.pixels, 400) << "the king's crown";
    // For a king 300 pixels high, the gold must begin less than 50 pixels below its top.
    EXPECT_LT(crown.top - king.top, king.height() / 6) << "the gold is at the top of the figure";
    EXPECT_GT(float(king.width()), float(kin.width()) * 1.2f) << "a boss stands wider than its kin";
}

TEST_F(ModelsWindowTest, AFlyingSwordLeavesAShortGlowingTrailThatGoesOnceItStops) {
    Look({0, 5, 0.5f}, {0, 0, 0.5f});  // from above, the sword flying up the screen
    camera->clearColor = {0.02f, 0.02f, 0.06f, 1};  // a night sky: the glow adds to it
    GameObject* sword = Make("FlyingSword", {0, 0, -1.5f});
    ASSERT_TRUE(sword);
    sword->transform()->SetRotation(Quaternion::identity());  // flying along +z
    // The clear colour comes to about (5, 5, 15), far below the blue limit, so bare background
    // never counts.
    auto cyan = [](sdl::GameWindow::Pixel p) { return p.b > 45 && p.b > p.r + 25; };
    // Counts sample points on the plane y = 0, in a strip 0.12 wide between z0 and z1, not
    // distinct pixels: neighbouring points may land on the same one.
    auto behind = [&](float z0, float z1) {
        int n = 0;
        for (float z = z0; z < z1; z += 0.02f)
            for (float x = -0.06f; x <= 0.06f; x += 0.02f) {
                const Vector3 s = camera->WorldToScreenPoint({x, 0, z}, float(width), float(height));
                n += cyan(AtScreen(s.x, s.y)) ? 1 : 0;
            }
        return n;
    };
    // A frame is drawn after each 0.1 step, so the sword really moves between frames; the last
    // step leaves it at z = 0.8.
    for (int i = 0; i < 24; ++i) {
        sword->transform()->SetPosition({0, 0, -1.5f + 0.1f * float(i)});
        Frames(1);
    }
    Snap();
    window.SaveScreenshot((testkit::WindowTestOutput() / "model-sword-trail.png").string());
    // 0.8 - 0.9375 puts the back end at about -0.14. The strip probed below runs from about -1.04
    // to -0.24, and its 0.1 gap keeps the blade itself out.
    const float tail = -1.5f + 0.1f * 23 - 0.75f * 1.25f;  // the blade's back end (scaled 1.25)
    const int moving = behind(tail - 0.9f, tail - 0.1f);
    EXPECT_GT(moving, 20) << "glow behind a flying sword";
    // The sword is no longer moved, so the same strip still lies behind it, and the new Snap is
    // needed to see the change.
    Frames(20);
    Snap();
    EXPECT_EQ(behind(tail - 0.9f, tail - 0.1f), 0) << "no trail once it stands still";
}

}  // namespace
}  // namespace corvane
