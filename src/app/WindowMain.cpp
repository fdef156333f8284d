#include "app/WindowMain.h"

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
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudioBackend.h"

namespace corvane {

using namespace platform;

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

}  // namespace corvane
