#include "app/WindowMain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AssetSetup.h"
#include "app/FirstScene.h"
#include "app/TableEdits.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/EditWatcher.h"
#if defined(__EMSCRIPTEN__)
#include "app/PageProbe.h"
#include "online/AppInterface.h"
#include "platform/Prefs.h"
#include "platform/gl/TextRenderer.h"
#include "platform/HttpClient.h"
#include "platform/web/FetchTransport.h"
#include "platform/web/PageLocation.h"
#include "platform/web/PageQueries.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebDataFolder.h"
#include "platform/web/WebWindow.h"
#else
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudioBackend.h"
#endif

namespace corvane {

using namespace platform;

#if defined(__EMSCRIPTEN__)

namespace {

// Everything the page's game is: it lives as long as the page (the program's main returns at once
// and the page's frames go on).
struct PageRun {
    explicit PageRun(uint32_t seed) : engine(seed), window(engine) {}
    Engine engine;
    web::WebWindow window;
    web::WebDataFolder data;
    web::WebAudioBackend* sound = nullptr;  // owned by the audio system
    bool started = false;

    // The game starts once the stored data folder is read in (a reload finds the last profile).
    void BeforeFrame() {
        if (started || data.state() == web::WebDataFolder::State::Loading) return;
        started = true;
        if (data.state() == web::WebDataFolder::State::Failed)
            Debug::LogError("the browser keeps no data for this page (" + data.problem() +
                            "); this visit plays on, but its profile is not kept");
        Prefs::Get().SetOnStored([this] { data.RequestSync(); });
        LoadFirstScene();
    }
};

// The game server is the one that served the page, on the page's own origin (it answers the game's
// paths there), unless the settings name another.
void UseTheServingServer() {
    Application& app = Application::Get();
    if (app.HasSetting(AppInterface::kServerSetting)) return;
    const web::PageLocation here = web::PageLocation::Current();
    if (!here.served()) return;
    app.SetSetting(AppInterface::kServerSetting, here.scheme() + "://" + here.host());
    app.SetSetting(AppInterface::kAccountPortSetting, std::to_string(here.port()));
    app.SetSetting(AppInterface::kRankPortSetting, std::to_string(here.port()));
}

}  // namespace

int RunWindow(const WindowRunOptions& options) {
    auto* run = new PageRun(options.seed);  // never freed: the page ends with it
    run->engine.log().SetConsoleShowsInfo(false);
    Application& app = Application::Get();
    app.ApplyEnvironmentOverrides();
    if (!app.HasSetting("sdk_dialogs")) app.SetSetting("sdk_dialogs", "on");
    app.SetSetting(Application::kDataPathSetting, web::WebDataFolder::kPath);
    app.SetSetting(AssetCatalogue::kAssetsRootSetting, "/assets");  // packed beside the page
    HttpClient::Instance().SetTransport(std::make_unique<web::FetchTransport>());
    RegisterShippedAssets(AssetCatalogue::Get());
    // The page ships the font's subset beside its assets; there is no system font to find.
    if (!app.HasSetting(gl::TextRenderer::kFontSetting))
        app.SetSetting(gl::TextRenderer::kFontSetting, AssetCatalogue::Get().ResolvePath("fonts/corvane-ui.ttf"));
    UseTheServingServer();
    run->data.Open(web::WebDataFolder::kPath);

    std::string why;
    if (!run->window.Open(web::CanvasOptions{}, &why)) {
        std::fprintf(stderr, "corvane: cannot draw on this page: %s\n", why.c_str());
        return 1;
    }
    auto sound = std::make_unique<web::WebAudioBackend>();
    std::string soundWhy;
    if (sound->Open(&soundWhy)) {
        run->sound = sound.get();
        AudioSystem::Get().SetBackend(std::move(sound));
        run->window.SetOnGesture([run] { run->sound->Resume(); });
    } else {
        Debug::LogWarning("no sound output (" + soundWhy + "); playing silent");
    }
    for (const char* query : {"scene", "taps", "stage", "profile", "dev_buffs"})
        web::PageQueries::Get().Set(query, [run, q = std::string(query)](const std::string&) {
            return AnswerPageProbe(q, run->window.width(), run->window.height());
        });
    // The picture's colours at "x y;x y;..." (from the top-left), for tests that look where a player looks:
    // [[r, g, b], ...], [] for a point outside.
    web::PageQueries::Get().Set("pixels", [run](const std::string& points) {
        const std::vector<uint8_t> rgba = run->window.ReadPixels();
        const int w = run->window.width(), h = run->window.height();
        std::string out = "[";
        for (size_t at = 0; at < points.size();) {
            const size_t end = std::min(points.find(';', at), points.size());
            int x = -1, y = -1;
            std::sscanf(points.substr(at, end - at).c_str(), "%d %d", &x, &y);
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            if (out.size() > 1) out += ",";
            if (x < 0 || y < 0 || x >= w || y >= h) out += "[]";
            else out += "[" + std::to_string(rgba[i]) + "," + std::to_string(rgba[i + 1]) + "," + std::to_string(rgba[i + 2]) + "]";
            at = end + 1;
        }
        return out + "]";
    });
    web::PageQueries::Get().Set("frame", [run](const std::string&) {
        const gl::FrameStats& s = run->window.stats();
        return "{\"fps\":" + std::to_string(s.fps) + ",\"drawCalls\":" + std::to_string(s.drawCalls) +
               ",\"objects\":" + std::to_string(s.objects) + "}";
    });
    run->window.RunForever([run] { run->BeforeFrame(); });
    return 0;
}

#else

int RunWindow(const WindowRunOptions& options) {
    Engine engine(options.seed);
    engine.log().SetConsoleShowsInfo(false);
    Application::Get().ApplyEnvironmentOverrides();
    // A person at the window answers the sign-in and real-name stand-ins through their dialogs.
    if (!Application::Get().HasSetting("sdk_dialogs")) Application::Get().SetSetting("sdk_dialogs", "on");
    RegisterShippedAssets(AssetCatalogue::Get());

    sdl::GameWindow window(engine);
    std::string why;
    if (!window.Open(sdl::WindowOptions{}, &why)) {
        std::fprintf(stderr, "corvane: cannot open a window: %s. Run `corvane --headless` to start without one.\n",
                     why.c_str());
        return 1;
    }
    auto sound = std::make_unique<sdl::SdlAudioBackend>();
    std::string soundWhy;
    if (sound->Open(&soundWhy)) AudioSystem::Get().SetBackend(std::move(sound));
    else Debug::LogWarning("no sound output (" + soundWhy + "); playing silent");

    LoadFirstScene();
    if (EditWatcher::Requested()) WatchAssetEdits();
    if (!options.screenshot.empty()) {
        window.Run(options.after);
        const bool ok = window.SaveScreenshot(options.screenshot);
        if (ok) std::printf("screenshot: %s (%dx%d, %d draw calls)\n", options.screenshot.c_str(), window.width(),
                            window.height(), window.stats().drawCalls);
        Application::Get().Quit();
        return ok ? 0 : 1;
    }
    while (window.RunFrame()) {
    }
    return 0;
}

#endif

}  // namespace corvane
