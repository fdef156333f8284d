// The shipped stage in a real window (the process's own Xvfb with Mesa's software GL) at its busiest:
// the game from its first scene through the login, home and the prepare screen to stage 1 (and to the
// last stage, where the most monsters are out at once), every weapon family unlocked and the first boss
// on the track, with its warning banner, health bars, hit sparks and floating numbers; frames per
// second while that fight goes on, every frame drawn and presented.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/VirtualDisplay.h"
#include "platform/ui/Button.h"
#include "profile/PlayerData.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/StationPanel.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

int SpawnedIn(const char* pool) {
    platform::Pool* p = platform::Pool::Find(pool);
    return p ? p->spawnedCount() : 0;
}

struct StageWindow {
    StageWindow() : engine(7) {
        char tmpl[] = "/tmp/corvane-bench-stagewin-XXXXXX";
        folder = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-stagewin";
        engine.log().SetConsole(false);
        engine.log().SetConsoleShowsInfo(false);
        platform::Application::Get().SetPersistentDataPath(folder.string());
    }
    ~StageWindow() {
        window.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) window->RunFrame();
    }
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            StepLoginAsPlayer();
            window->RunFrame();
        }
        return done();
    }
    static bool Shown(const platform::Ref<platform::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

    // Up to the first boss of the stage with all five families firing. A later stage than the first is
    // unlocked and chosen with the stage select's arrow; its monsters outlast the weapons longer, so more
    // of them, their numbers and the projectiles are out at once, and the avatar is given the health to
    // stay in the fight.
    bool Open(std::string* why, int stage = 1) {
        if (!platform::sdl::VirtualDisplay::Get().available()) {
            *why = platform::sdl::VirtualDisplay::Get().why();
            return false;
        }
        window = std::make_unique<platform::sdl::GameWindow>(engine);
        platform::sdl::WindowOptions o;
        o.vsync = false;
        o.pace = false;
        o.fixedFrameTime = 1.0f / 60.0f;  // game time as at 60 fps, whatever the machine manages
        if (!window->Open(o, why)) return false;
        LoadFirstScene();
        if (!Until(HomeShown, 3600)) return *why = "home never shown", false;
        Frames(20);
        auto* station = platform::GameObject::FindComponent<StationPanel>();
        if (!station) return *why = "no stage select", false;
        if (stage > 1) {
            PlayerData::Instance()->SetUnlockLevel(stage);
            for (int i = 1; i < stage; ++i) {
                station->rightBtn->Click();
                Frames(35);  // the cards' glide
            }
            if (station->StationIndex() != stage) return *why = "stage " + std::to_string(stage) + " not chosen", false;
        }
        station->startBtn->Click();
        if (!Until([] { return Player::Existing() != nullptr; }, 1200)) return *why = "no stage", false;
        Frames(40);
        auto* prepare = platform::GameObject::FindComponent<PreparePanel>();
        if (!prepare) return *why = "no prepare screen", false;
        prepare->QiYuBtn->Click();
        if (!Until([&] { return Shown(prepare->GetBtn); }, 1200)) return *why = "no offer", false;
        Frames(30);
        prepare->GetBtn->Click();
        if (!Until([&] { return Shown(prepare->startBtn); }, 1200)) return *why = "no start", false;
        Frames(30);
        prepare->startBtn->Click();
        Frames(30);
        // Every family's count up, as a late stage has them (the profile's in-stage buffs).
        PlayerData& profile = *PlayerData::Instance();
        for (const char* key : {"swordNum", "fruityNum", "lightNum", "fireNum", "orbNum"})
            profile.AddBuff(ReadJson::Instance()->AttributeDics.at(key).id, 3);
        if (stage > 1) profile.AddBuff(ReadJson::Instance()->AttributeDics.at("hp").id, 100000);
        auto bossOut = [] {
            for (const auto& sub : platform::Pool::Find("Enemy")->subPools())
                if (sub->name().rfind("Boss_", 0) == 0 && sub->spawnedCount() > 0) return true;
            return false;
        };
        if (!Until(bossOut, 60 * 120)) return *why = "no boss in two minutes", false;
        Frames(60);
        return true;
    }

    fs::path folder;
    platform::Engine engine;
    std::unique_ptr<platform::sdl::GameWindow> window;
};

// Stage 1's first boss (state.range(0) = 1) and the last stage's, its busiest moment.
void BM_WindowStageBossFight(benchmark::State& state) {
    StageWindow w;
    std::string why;
    if (!w.Open(&why, int(state.range(0)))) {
        state.SkipWithError(why.c_str());
        return;
    }
    double projectiles = 0, numbers = 0;
    for (auto _ : state) {
        w.window->RunFrame();
        projectiles += SpawnedIn("Bullet") + SpawnedIn("OrbManager");
        numbers += SpawnedIn("BulletDamage");
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["projectiles"] = projectiles / frames;
    state.counters["numbers"] = numbers / frames;
    state.counters["monsters"] = SpawnedIn("Enemy");
    state.counters["draw_calls"] = w.window->stats().drawCalls;
    state.SetLabel(w.window->glDescription());
}
BENCHMARK(BM_WindowStageBossFight)->Arg(1)->Arg(20)->ArgName("stage")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace corvane
