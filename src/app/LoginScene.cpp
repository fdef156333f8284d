/*
 * Builds the login scene from its layout, adds the login object for the chosen variant, and can
 * drive the scene without a player. BuildLoginScene creates that object inactive, binds its fields
 * to the canvas, connects the buttons and only then switches it on. RunToHomeAsPlayer repeats a
 * check for the home panel, a time check, one player action and one engine step, with the actions
 * going through the scene's own buttons.
 */
#include "app/LoginScene.h"

#include <chrono>
#include <cmath>

#include "app/AudioModels.h"
#include "app/ScreenLayout.h"
#include "app/LoginWait.h"
#include "battle/SceneLoader.h"
#include "core/UIManager.h"
#include "online/TapLogin.h"
#include "online/WXLogin.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/AudioSource.h"
#include "platform/ui/Toggle.h"
#include "profile/PlayerData.h"
#include "ui/home/HomePanel.h"

namespace corvane {

using namespace platform;

namespace {

// The title music: its own looping object under the canvas, at the stored music volume, gone with the
// scene like the home and stage ones.
void PlayLoginMusic(Transform* canvas) {
    // Music is optional: without a registered model the scene is simply silent.
    if (!AssetCatalogue::Get().Contains(kLoginMusicKey, AssetKind::Model)) return;
    AssetHandle music = Assets::Instantiate(kLoginMusicKey, canvas);
    music->Completed += [](const AssetHandle& h) {
        if (!h->Succeeded() || !h->Instance()) return;
        auto* au = h->Instance()->GetComponentInChildren<AudioSource>(true);
        const float v = PlayerData::Instance()->MusicValue();
        // A stored volume that is NaN or infinite is replaced by full volume, so it never reaches
        // the audio source.
        if (au) au->SetVolume(std::isfinite(v) ? v : 1.0f);
    };
}

}  // namespace

void RegisterLoginScene(AssetCatalogue& catalogue) {
    LayoutLibrary::Get().Require(kLoginSceneKey);
    catalogue.RegisterScene(kLoginSceneKey, [] { BuildLoginScene(); });
}

GameObject* BuildLoginScene() {
    const bool wechat = Application::Get().Setting(kLoginVariantSetting) == "wechat";

    GameObject* canvasGo = BuildScreenLayout(kLoginSceneKey);
    Transform* canvas = canvasGo->transform();
    PlayLoginMusic(canvas);
    const std::string file = LayoutLibrary::Get().Document(kLoginSceneKey)->file();
    auto click = [canvasGo](const char* path, std::function<void()> f) {
        WidgetAt(canvasGo, path)->GetComponent<Button>()->onClick.AddListener(std::move(f));
    };

    GameObject* loginGo = GameObject::Create(wechat ? "WXLogin" : "TapLogin");
    loginGo->SetActive(false);  // fields first, then it comes alive
    if (wechat) {
        GameObject::DestroyImmediate(WidgetAt(canvasGo, "Info"));  // this sign-in asks for no agreement here
        auto* login = loginGo->AddComponent<WXLogin>();
        BindLayout(*login, canvasGo, file);
        // The handlers hold a Ref and test it before use, so a click that arrives after the login
        // object is gone does nothing.
        Ref<WXLogin> self(login);
        click("RetryBtn", [self] { if (self) self->OnClickRetry(); });
        click("OfflineBtn", [self] { if (self) self->OnClickOffline(); });
        loginGo->SetActive(true);
        return loginGo;
    }

    auto* login = loginGo->AddComponent<TapLogin>();
    BindLayout(*login, canvasGo, file);
    Ref<TapLogin> self(login);
    click("Info/TextServer", [self] { if (self) self->OnClickTextServer(); });
    click("Info/TextPrivate", [self] { if (self) self->OnClickTextPrivate(); });
    click("Info/TextSure", [self] { if (self) self->OnClickTextSure(); });
    click("Info/TextCancel", [self] { if (self) self->OnClickTextCancel(); });
    click("RetryBtn", [self] { if (self) self->OnClickRetry(); });
    click("OfflineBtn", [self] { if (self) self->OnClickOffline(); });
    loginGo->SetActive(true);
    return loginGo;
}

// The result tells whether a login scene is up, not whether anything was clicked. The order
// matters: an open agreement is dealt with first, then a visible offline button, and the sign-in
// tap comes last.
bool StepLoginAsPlayer() {
    if (WXLogin* wx = WXLogin::Existing()) {
        if (wx->offlineBtn && wx->offlineBtn->gameObject()->activeInHierarchy()) wx->offlineBtn->Click();
        return true;
    }
    TapLogin* login = TapLogin::Existing();
    if (!login) return false;
    if (login->info && login->info->activeInHierarchy()) {
        // The box is clicked only while it is off, since a click on a ticked box would clear it
        // again.
        if (login->toggle_read && !login->toggle_read->isOn()) login->toggle_read->Click();
        if (login->text_sure)
            if (auto* sure = login->text_sure->gameObject()->GetComponent<Button>()) sure->Click();
        return true;
    }
    if (login->offlineBtn && login->offlineBtn->gameObject()->activeInHierarchy()) {
        login->offlineBtn->Click();
        return true;
    }
    if (login->loadingBg && login->loadingBg->interactable()) login->loadingBg->Click();
    return true;
}

// The active scene alone is not enough: the panel must also be known to the UI manager and have
// set isInited. A missing manager or panel counts as not shown.
bool HomeShown() {
    if (Engine::Get().activeSceneName() != SceneLoader::kHomeScene) return false;
    UIManager* ui = UIManager::Existing();
    auto* home = ui ? dynamic_cast<HomePanel*>(ui->GetUIPanel("UIPanel/HomePanel")) : nullptr;
    return home && home->isInited;
}

bool RunToHomeAsPlayer(float maxSeconds) {
    Engine& engine = Engine::Get();
    LoginWait wait(maxSeconds);
    while (!HomeShown()) {
        // Home is tested before quitting and time, so a call made when home is already up returns
        // true even with no time left.
        if (engine.quitRequested()) return false;
        if (!wait.BeforeFrame(Engine::kDefaultFrameTime)) return false;
        // The result is ignored because no login scene is up yet during the loading screen, nor
        // while home is starting; those frames still have to be pumped.
        StepLoginAsPlayer();
        engine.Step(1);
    }
    return true;
}

}  // namespace corvane
