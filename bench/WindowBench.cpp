// Frames per second in a real window (the process's own Xvfb with Mesa's software GL) at the
// heaviest stage load: 2,500 projectiles, 50 monsters, 50 floating damage numbers and the HUD, with
// the draw calls of a frame; and, in the same run, a plain SDL2 program drawing as many textured
// quads with one call each, the yardstick the first figure is read against.
#include <benchmark/benchmark.h>

#include <memory>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/Texture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/PlainQuadWindow.h"
#include "platform/sdl/VirtualDisplay.h"
#include "platform/ui/Ui.h"

using namespace corvane::platform;

namespace {

// kQuads adds up to 2500 + 50 + 50 = 2600 and leaves out the HUD. Both quad benchmarks draw this
// many, so changing a stage count also changes the load they are compared at.
constexpr int kProjectiles = 2500, kMonsters = 50, kNumbers = 50;
constexpr int kQuads = kProjectiles + kMonsters + kNumbers;

// Makes a UI object under `parent`. Both anchors get the same point, so the size comes from `size`
// alone and `pos` is an offset from that point. The parent is set before the rectangle because
// anchors refer to it.
GameObject* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// The window on the process's own display, neither synced nor paced; false (the benchmark skipped with
// the reason) when there is none.
bool OpenUncapped(benchmark::State& state, sdl::GameWindow& window) {
    if (!sdl::VirtualDisplay::Get().available()) {
        state.SkipWithError(sdl::VirtualDisplay::Get().why().c_str());
        return false;
    }
    sdl::WindowOptions o;
    // With vsync or pacing on, a frame would include waiting, and the rate would show the limit
    // instead of the cost of the work.
    o.vsync = false;
    o.pace = false;
    std::string why;
    if (!window.Open(o, &why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

// The parts of the scene that change between frames. These are plain pointers that own nothing,
// and Animate indexes them by kProjectiles and kNumbers, so BuildStage must push exactly that many
// of each.
struct Stage {
    std::vector<Transform*> projectiles;
    std::vector<Text*> numbers;
};

// Fills the scene once, before any frame is timed. GameObject::Create takes no engine argument, so
// the caller has its Engine constructed before calling this.
Stage BuildStage() {
    Stage s;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 9, -7});
    cam->transform()->LookAt({0, 0, 6});
    cam->AddComponent<Camera>();
    GameObject::Create("Light")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    ground->SetMesh(Mesh::Box({6, 0.2f, 40}));
    ground->SetSharedMaterial(Material::Create(ShaderKind::Lit, {0.4f, 0.6f, 0.35f}));
    // The box is 0.2 high, so a centre at y = -0.1 puts its top at y = 0, where the monsters
    // stand. Along z it is 40 long around 15, from -5 to 35, which covers the projectiles' run
    // from 0 to 29.9.
    ground->transform()->SetPosition({0, -0.1f, 15});

    // Blade and hilt are merged into one mesh with a colour per part, so a sword needs one
    // renderer and one material instead of two of each.
    MeshBuilder sword;
    sword.Add(*Mesh::Box({0.06f, 0.02f, 0.5f}), Matrix4x4::TRS({0, 0, 0.1f}, Quaternion::identity(), Vector3::one()), {0.8f, 0.9f, 1});
    sword.Add(*Mesh::Box({0.2f, 0.03f, 0.04f}), Matrix4x4::TRS({0, 0, -0.15f}, Quaternion::identity(), Vector3::one()), {1, 0.8f, 0.3f});
    auto swordMesh = sword.Build("FlyingSword");
    // One mesh and one material are shared by the 2,500 swords, which leaves them alike for
    // batching. A material made inside the loop would change what this benchmark measures.
    auto glow = Material::Create(ShaderKind::Additive, {0.6f, 0.8f, 1.0f});
    for (int i = 0; i < kProjectiles; ++i) {
        auto* r = GameObject::Create("FlyingSword")->AddComponent<MeshRenderer>();
        r->SetMesh(swordMesh);
        r->SetSharedMaterial(glow);
        s.projectiles.push_back(r->transform());
    }
    MeshBuilder body;
    body.Add(*Mesh::Capsule(0.35f, 1.2f), Matrix4x4::TRS({0, 0.6f, 0}, Quaternion::identity(), Vector3::one()), {0.7f, 0.25f, 0.3f});
    body.Add(*Mesh::Sphere(0.3f), Matrix4x4::TRS({0, 1.4f, 0}, Quaternion::identity(), Vector3::one()), {0.9f, 0.7f, 0.6f});
    auto monster = body.Build("Enemy");
    auto skin = Material::Create(ShaderKind::Lit);
    for (int i = 0; i < kMonsters; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        // Five columns 1.2 apart and ten rows 2 apart: x runs from -2.4 to 2.4 and z from 8 to 26.
        // Monster 7, for example, has column 2 and row 1, so it stands at x = 0, z = 10.
        go->transform()->SetPosition({float(i % 5) * 1.2f - 2.4f, 0, 8 + float(i / 5) * 2});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(monster);
        r->SetSharedMaterial(skin);
        // Applies to 17 of the 50 monsters (0, 3, ... 48). The value is set through material() and
        // not on `skin`, so the stage also holds renderers whose material values differ from the
        // shared ones.
        if (i % 3 == 0) r->material()->SetFloat(Material::kAlbedoIntensity, 2.5f);  // flashing
    }
    for (int i = 0; i < kNumbers; ++i) {
        GameObject* c = GameObject::Create<RectTransform>("BulletDamage");
        c->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        RectTransform::Of(c)->SetSizeDelta({200, 60});
        // The same column and row formula as for the monsters, at y = 2.2, so number i floats
        // above monster i. Change both together.
        c->transform()->SetPosition({float(i % 5) * 1.2f - 2.4f, 2.2f, 8 + float(i / 5) * 2});
        // Scales canvas units down to world units: the 200 by 60 rectangle becomes 2 by 0.6.
        c->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        GameObject* t = GameObject::Create<RectTransform>("num");
        t->transform()->SetParent(c->transform(), false);
        RectTransform::Of(t)->Stretch();
        auto* text = t->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetColor({1, 0.9f, 0.3f});
        text->SetAlignment(TextAnchor::MiddleCenter);
        // No text is set here. Animate writes it on frames divisible by 10, and frame 0 is one of
        // them, so the numbers are filled before the first frame is drawn.
        s.numbers.push_back(text);
    }
    // The HUD: top bar, experience fill, coins, level and the five weapon labels.
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    Widget("top", canvas->transform(), {0.5f, 1}, {1080, 200}, {0, -100})->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
    auto* exp = Widget("exp", canvas->transform(), {0.5f, 1}, {900, 40}, {0, -170})->AddComponent<Image>();
    exp->SetColor({0.3f, 0.9f, 0.4f});
    exp->SetType(Image::Type::Filled);
    exp->SetFillAmount(0.6f);
    const char* labels[] = {"丧钟x3", "灵性x2", "风暴x1", "纵火x2", "梦魇x1", "等级 12", "金币 4580"};
    // The bound must match the number of labels. They fill three columns at x = -320, 0 and 320,
    // with rows 40 apart: label 6 has column 0 and row 2, so it lands at x = -320, y = -140.
    for (int i = 0; i < 7; ++i) {
        auto* t = Widget("label", canvas->transform(), {0.5f, 1}, {300, 60}, {float(i % 3 - 1) * 320, -60 - float(i / 3) * 40})
                      ->AddComponent<Text>();
        t->SetText(labels[i]);
        t->SetFontSize(36);
        t->SetColor(Color::white());
    }
    return s;
}

// Moves the stage to the state of `frame`. Positions and texts depend only on the index and the
// frame number, so each run draws the same sequence.
void Animate(Stage& s, int frame) {
    for (int i = 0; i < kProjectiles; ++i) {
        // Each sword advances 0.1 per frame and wraps to 0 before reaching 30; the factor 7
        // spreads them along the way. For i = 100 and frame 5, 705 % 300 = 105 gives z = 10.5.
        const float z = float((i * 7 + frame) % 300) * 0.1f;
        s.projectiles[size_t(i)]->SetPosition({float(i % 50) * 0.1f - 2.5f, 0.8f, z});
    }
    // The 50 texts change together on each tenth frame, so text rebuilding comes in bursts. The
    // value stays within 100 to 999, three digits: i = 2 at frame 10 gives 100 + 84 = 184.
    if (frame % 10 == 0)
        for (int i = 0; i < kNumbers; ++i) s.numbers[size_t(i)]->SetText(std::to_string(100 + (i * 37 + frame) % 900));
}

void BM_WindowHeaviestStage(benchmark::State& state) {
    Engine engine(1);
    engine.log().SetConsole(false);
    // The window keeps to the engine it is given, so it is declared after it and therefore
    // destroyed before it.
    sdl::GameWindow window(engine);
    if (!OpenUncapped(state, window)) return;
    Stage stage = BuildStage();
    int frame = 0;
    for (int i = 0; i < 20; ++i) {  // warm-up: uploads, glyph textures
        Animate(stage, frame++);
        window.RunFrame();
    }
    for (auto _ : state) {
        // Animate is inside the timed loop, so moving 2,500 transforms counts towards the frame.
        // `frame` carries on from the warm-up, so the motion does not jump.
        Animate(stage, frame++);
        window.RunFrame();
    }
    // kIsRate divides the iteration count by the elapsed time, and one iteration is one frame, so
    // the result is frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The window's statistics are read once after the loop, not summed over it, so these are
    // figures for a frame and need no division by the iterations.
    state.counters["draw_calls"] = window.stats().drawCalls;
    state.counters["instances"] = window.stats().instances;
    state.counters["culled"] = window.stats().culled;
    state.SetLabel(window.glDescription());
}
// Real time is used because CPU time of the benchmark thread would miss work done on other
// threads. At least three seconds are measured to even out single slow frames.
BENCHMARK(BM_WindowHeaviestStage)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PlainSdlOneCallPerQuad(benchmark::State& state) {
    if (!sdl::VirtualDisplay::Get().available()) {
        state.SkipWithError(sdl::VirtualDisplay::Get().why().c_str());
        return;
    }
    sdl::PlainQuadWindow plain;
    std::string why;
    if (!plain.Open(540, 960, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    // The same 20 untimed frames as in the window benchmarks, so first-use costs are kept out of
    // all three results.
    for (int i = 0; i < 20; ++i) plain.DrawFrame(kQuads);
    for (auto _ : state) plain.DrawFrame(kQuads);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Set from the constant because the plain program makes one call for each quad it is asked to
    // draw.
    state.counters["draw_calls"] = kQuads;
    state.SetLabel("SDL renderer: " + plain.rendererName());
}
BENCHMARK(BM_PlainSdlOneCallPerQuad)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// The same picture as the plain program (as many textured 8-pixel quads, moving) through our scene
// pass: the like-for-like ratio of batched drawing to one call per quad.
void BM_WindowSameQuadsBatched(benchmark::State& state) {
    Engine engine(2);
    engine.log().SetConsole(false);
    sdl::GameWindow window(engine);
    if (!OpenUncapped(state, window)) return;
    // An upright camera 10 units back: at this field of view 8 pixels are about 0.09 units.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->clearColor = {20 / 255.0f, 24 / 255.0f, 32 / 255.0f, 1};
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int i = 0; i < 256; ++i) {
        // Row plus column, modulo 2, gives the checker pattern: texel 17 is row 1, column 1, the
        // sum 2 is even, so it takes the second colour.
        const bool a = (i / 16 + i % 16) % 2;
        px[size_t(i) * 4 + 0] = a ? 255 : 64, px[size_t(i) * 4 + 1] = a ? 192 : 128, px[size_t(i) * 4 + 2] = a ? 64 : 255;
        px[size_t(i) * 4 + 3] = 255;
    }
    auto mat = Material::Create(ShaderKind::Unlit);
    mat->SetMainTexture(std::make_shared<Texture>("checker", 16, 16, px));
    auto quad = Mesh::Quad({0.09f, 0.09f});
    std::vector<Transform*> quads;
    for (int i = 0; i < kQuads; ++i) {
        auto* r = GameObject::Create("quad")->AddComponent<MeshRenderer>();
        r->SetMesh(quad);
        // Mesh and material are shared by all the quads, as the batched side of the comparison
        // needs.
        r->SetSharedMaterial(mat);
        quads.push_back(r->transform());
    }
    int frame = 0;
    // Captures `frame` by reference, so the warm-up and the timed loop advance one counter.
    auto place = [&] {
        ++frame;
        // Pixel positions are mapped to world units: 540 by 960 pixels become 6.2 by 11.5 units
        // around the origin. The moduli 532 and 952 are 8 below the window size, the side of a
        // quad. For i = 0 and frame 1, x = 1 / 540 * 6.2 - 3.1, about -3.09.
        for (int i = 0; i < kQuads; ++i)
            quads[size_t(i)]->SetPosition({float((i * 37 + frame) % 532) / 540.0f * 6.2f - 3.1f,
                                           float((i * 53 + frame * 2) % 952) / 960.0f * 11.5f - 5.75f, 0});
    };
    for (int i = 0; i < 20; ++i) {
        place();
        window.RunFrame();
    }
    for (auto _ : state) {
        place();
        window.RunFrame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // To be read against the kQuads calls of the plain program.
    state.counters["draw_calls"] = window.stats().drawCalls;
}
BENCHMARK(BM_WindowSameQuadsBatched)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
