#include "app/LoginScene.h"

#include <chrono>
#include <cmath>

#include "app/AudioModels.h"
#include "app/LoginWait.h"
#include "app/UiKit.h"
#include "battle/SceneLoader.h"
#include "core/UIManager.h"
#include "online/TapLogin.h"
#include "online/WXLogin.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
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

GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize, Color color = {1, 1, 1, 1}) {
    GameObject* go = Box(name, parent, anchor, size, pos);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(color);
    return t;
}

Button* CaptionButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& caption) {
    GameObject* go = Box(name, parent, anchor, {300, 100}, pos);
    auto* image = go->AddComponent<Image>();
    image->SetColor({0.2f, 0.45f, 0.75f, 1});
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    Text* label = Label("Text", go->transform(), {0.5f, 0.5f}, {0, 0}, {300, 100}, caption, 36);
    label->SetRaycastTarget(false);
    return button;
}

// A text that takes clicks (the dialog's links and its agree and decline controls).
Text* TextButton(const std::string& name, Transform* parent, Vector2 pos, const std::string& caption,
                 std::function<void()> onClick, Color color) {
    Text* t = Label(name, parent, {0.5f, 0.5f}, pos, {260, 80}, caption, 34, color);
    auto* b = t->gameObject()->AddComponent<Button>();
    b->onClick.AddListener(std::move(onClick));
    return t;
}

// The title music: its own looping object under the canvas, at the stored music volume, gone with the
// scene like the home and stage ones.
void PlayLoginMusic(Transform* canvas) {
    if (!AssetCatalogue::Get().Contains(kLoginMusicKey, AssetKind::Model)) return;
    AssetHandle music = Assets::Instantiate(kLoginMusicKey, canvas);
    music->Completed += [](const AssetHandle& h) {
        if (!h->Succeeded() || !h->Instance()) return;
        auto* au = h->Instance()->GetComponentInChildren<AudioSource>(true);
        const float v = PlayerData::Instance()->MusicValue();
        if (au) au->SetVolume(std::isfinite(v) ? v : 1.0f);
    };
}

}  // namespace

void RegisterLoginScene(AssetCatalogue& catalogue) {
    catalogue.RegisterScene(kLoginSceneKey, [] { BuildLoginScene(); });
}

GameObject* BuildLoginScene() {
    const bool wechat = Application::Get().Setting(kLoginVariantSetting) == "wechat";

    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();

    GameObject* bgGo = GameObject::Create<RectTransform>("LoadingBg");
    bgGo->transform()->SetParent(canvas, false);
    RectTransform::Of(bgGo)->Stretch();
    auto* bgImage = bgGo->AddComponent<Image>();
    bgImage->SetColor({0.08f, 0.09f, 0.14f, 1});
    uikit::TitleBackdrop(bgGo->transform());  // the tap area stays the background itself
    PlayLoginMusic(canvas);
    auto* loadingBg = bgGo->AddComponent<Button>();
    loadingBg->SetTargetGraphic(bgImage);
    loadingBg->SetInteractable(false);  // armed once nobody is signed in

    Text* loadingText = Label("LoadingText", canvas, {0.5f, 0.2f}, {0, 0}, {900, 80}, "", 40);
    loadingText->SetRaycastTarget(false);
    GameObject* loadingBar = Box("LoadingBar", canvas, {0.5f, 0.15f}, {800, 24}, {0, 0});
    loadingBar->AddComponent<Image>()->SetColor({0.3f, 0.7f, 1, 1});
    Button* retry = CaptionButton("RetryBtn", canvas, {0.5f, 0.35f}, {-180, 0}, "重试");
    Button* offline = CaptionButton("OfflineBtn", canvas, {0.5f, 0.35f}, {180, 0}, "离线游戏");

    GameObject* loginGo = GameObject::Create(wechat ? "WXLogin" : "TapLogin");
    loginGo->SetActive(false);  // fields first, then it comes alive
    if (wechat) {
        auto* login = loginGo->AddComponent<WXLogin>();
        login->loadingText = loadingText;
        login->retryBtn = retry;
        login->offlineBtn = offline;
        Ref<WXLogin> self(login);
        retry->onClick.AddListener([self] { if (self) self->OnClickRetry(); });
        offline->onClick.AddListener([self] { if (self) self->OnClickOffline(); });
        loginGo->SetActive(true);
        return loginGo;
    }

    auto* login = loginGo->AddComponent<TapLogin>();
    Ref<TapLogin> self(login);

    GameObject* info = Box("Info", canvas, {0.5f, 0.5f}, {860, 760}, {0, 0});
    info->AddComponent<Image>()->SetColor({0.95f, 0.95f, 0.95f, 1});
    Transform* dialog = info->transform();
    Label("Title", dialog, {0.5f, 0.5f}, {0, 300}, {800, 80}, "用户协议与隐私政策", 44, {0, 0, 0, 1});
    Label("Body", dialog, {0.5f, 0.5f}, {0, 150}, {780, 200},
          "请阅读并同意《用户协议》和《隐私政策》后开始游戏", 32, {0.2f, 0.2f, 0.2f, 1});
    const Color link{83 / 255.0f, 160 / 255.0f, 217 / 255.0f, 1};
    TextButton("TextServer", dialog, {-150, 20}, "《用户协议》", [self] { if (self) self->OnClickTextServer(); }, link);
    TextButton("TextPrivate", dialog, {150, 20}, "《隐私政策》", [self] { if (self) self->OnClickTextPrivate(); }, link);

    GameObject* tick = Box("ToggleRead", dialog, {0.5f, 0.5f}, {60, 60}, {-230, -110});
    auto* tickBox = tick->AddComponent<Image>();
    tickBox->SetColor({0.8f, 0.8f, 0.8f, 1});
    auto* toggle = tick->AddComponent<Toggle>();
    toggle->SetTargetGraphic(tickBox);
    GameObject* mark = Box("Checkmark", tick->transform(), {0.5f, 0.5f}, {40, 40}, {0, 0});
    auto* markImage = mark->AddComponent<Image>();
    markImage->SetColor(link);
    markImage->SetRaycastTarget(false);
    toggle->SetGraphic(markImage);
    toggle->SetIsOnWithoutNotify(false);
    Label("ToggleLabel", dialog, {0.5f, 0.5f}, {40, -110}, {460, 60}, "我已阅读并同意", 32, {0, 0, 0, 1});

    Text* sure = TextButton("TextSure", dialog, {150, -260}, "同意", [self] { if (self) self->OnClickTextSure(); },
                            {0, 0, 0, 1});
    TextButton("TextCancel", dialog, {-150, -260}, "拒绝", [self] { if (self) self->OnClickTextCancel(); },
               {0.4f, 0.4f, 0.4f, 1});

    login->loadingText = loadingText;
    login->loadingBar = loadingBar;
    login->loadingBg = loadingBg;
    login->info = info;
    login->toggle_read = toggle;
    login->text_sure = sure;
    login->retryBtn = retry;
    login->offlineBtn = offline;
    retry->onClick.AddListener([self] { if (self) self->OnClickRetry(); });
    offline->onClick.AddListener([self] { if (self) self->OnClickOffline(); });
    loginGo->SetActive(true);
    return loginGo;
}

bool StepLoginAsPlayer() {
    if (WXLogin* wx = WXLogin::Existing()) {
        if (wx->offlineBtn && wx->offlineBtn->gameObject()->activeInHierarchy()) wx->offlineBtn->Click();
        return true;
    }
    TapLogin* login = TapLogin::Existing();
    if (!login) return false;
    if (login->info && login->info->activeInHierarchy()) {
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
        if (engine.quitRequested()) return false;
        if (!wait.BeforeFrame(Engine::kDefaultFrameTime)) return false;
        StepLoginAsPlayer();
        engine.Step(1);
    }
    return true;
}

}  // namespace corvane
