// A small page of the browser backend alone, for the browser test: the canvas and its context, the
// pointer, keys, page-hidden, sound after the first gesture, fetch against the server that served the
// page, and the data folder kept in IndexedDB. Its state is read from the page's script through the
// page_* functions.
//
// On the canvas: a blue field, a square at the centre that turns from red to green at the first tap,
// and a label counting taps. Every tap is stored (the store syncs to IndexedDB), so a reload shows it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/HttpClient.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ui/Ui.h"
#include "platform/web/FetchTransport.h"
#include "platform/web/PageLocation.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebDataFolder.h"
#include "platform/web/WebWindow.h"

using namespace corvane::platform;

namespace {

struct Page {
    Engine engine{20260102};
    web::WebWindow window{engine};
    web::WebDataFolder data;
    web::WebAudioBackend* sound = nullptr;  // owned by the audio system
    std::shared_ptr<AudioClip> tapClip;
    Image* square = nullptr;
    Text* label = nullptr;
    bool built = false;
    int downs = 0;
    Vector2 lastDown{-1, -1};
    long fetchStatus = -2;  // -2: none asked, -1: in flight
    std::string fetchBody;

    void Build() {
        GameObject* root = GameObject::Create<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        GameObject* field = GameObject::Create<RectTransform>("Field");
        field->transform()->SetParent(root->transform(), false);
        RectTransform::Of(field)->Stretch();
        field->AddComponent<Image>()->SetColor({0.2f, 0.4f, 0.8f, 1});
        GameObject* sq = RectTransform::CreateAt("Square", root->transform(), {0.5f, 0.5f}, {300, 300}, {0, 0});
        square = sq->AddComponent<Image>();
        square->SetColor({0.9f, 0.1f, 0.1f, 1});
        GameObject* text = RectTransform::CreateAt("Taps", root->transform(), {0.5f, 0.8f}, {900, 160}, {0, 0});
        label = text->AddComponent<Text>();
        label->SetFontSize(80);
        label->SetColor(Color::white());
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetText("点击 " + Prefs::Get().GetString("taps", "0"));
        built = true;
    }

    void Frame() {
        if (!built) {
            if (data.state() == web::WebDataFolder::State::Loading) return;
            if (data.state() == web::WebDataFolder::State::Failed) Debug::LogError("data folder: " + data.problem());
            Prefs::Get().SetOnStored([this] { data.RequestSync(); });
            Build();
        }
        if (Input::GetPointerDown()) {
            ++downs;
            lastDown = Input::pointerPosition();
        }
        if (Input::GetPointerUp()) {
            const int taps = std::stoi(Prefs::Get().GetString("taps", "0")) + 1;
            Prefs::Get().SetString("taps", std::to_string(taps));
            label->SetText("点击 " + std::to_string(taps));
            square->SetColor({0.1f, 0.8f, 0.2f, 1});
            if (sound && tapClip) sound->Play(taps, tapClip, 1.0f, false, 0);
        }
    }
};

Page* page = nullptr;

std::shared_ptr<AudioClip> ReadClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto clip = AudioClip::Decode("tap", std::move(bytes), path, &why);
    if (!clip) Debug::LogError("clip " + path + ": " + why);
    return clip;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int page_ready() { return page && page->built ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int page_width() { return page->window.width(); }
EMSCRIPTEN_KEEPALIVE int page_height() { return page->window.height(); }
// The picture's colour at (x, y) from the top-left, as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int page_pixel(int x, int y) {
    const std::vector<uint8_t> rgba = page->window.ReadPixels();
    const size_t i = (size_t(y) * size_t(page->window.width()) + size_t(x)) * 4;
    if (x < 0 || y < 0 || i + 3 >= rgba.size()) return -1;
    return rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
}
// 0, 1: where the pointer last went down (drawing-buffer pixels, origin lower-left); 2, 3: where it
// is; 4: held; 5: presses seen.
EMSCRIPTEN_KEEPALIVE double page_pointer(int what) {
    const Vector2 now = Input::pointerPosition();
    const double v[] = {page->lastDown.x, page->lastDown.y, now.x, now.y, Input::GetPointer() ? 1.0 : 0.0,
                        double(page->downs)};
    return what >= 0 && what < 6 ? v[what] : -1;
}
EMSCRIPTEN_KEEPALIVE int page_key(int code) { return Input::GetKey(KeyCode(code)) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double page_game_time() { return page->engine.time(); }
EMSCRIPTEN_KEEPALIVE int page_frames() { return int(page->engine.frameCount()); }
EMSCRIPTEN_KEEPALIVE int page_paused() { return page->window.paused() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int page_taps() { return std::stoi(Prefs::Get().GetString("taps", "0")); }
// 0: no output, 1: waiting for a gesture, 2: sounding; 3: clips decoded; 4: voices playing.
EMSCRIPTEN_KEEPALIVE int page_sound(int what) {
    if (!page->sound) return 0;
    if (what == 3) return int(page->sound->decodedClips());
    if (what == 4) return page->sound->voicesSounding();
    return page->sound->running() ? 2 : 1;
}
// A request through the game's web client: `body` ("a=1&b=2") is posted as a form when the method
// is POST. The status is the reply's (200, 404 ...), or -3 when none came.
EMSCRIPTEN_KEEPALIVE void page_fetch(const char* method, const char* url, const char* body) {
    page->fetchStatus = -1;
    WWWForm form;
    const std::string fields = body;
    for (size_t at = 0; at < fields.size();) {
        const size_t end = std::min(fields.find('&', at), fields.size());
        const std::string pair = fields.substr(at, end - at);
        const size_t eq = pair.find('=');
        form.AddField(UrlDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : UrlDecode(pair.substr(eq + 1)));
        at = end + 1;
    }
    const bool post = std::string(method) == "POST";
    HttpClient::Instance().Send(post ? HttpRequest::Kind::Post : HttpRequest::Kind::Get, url, post ? &form : nullptr,
                                [](HttpRequest& r) {
                                    const bool replied = r.result() == HttpResult::Success ||
                                                         r.result() == HttpResult::ProtocolError;
                                    page->fetchStatus = replied ? r.responseCode() : -3;
                                    page->fetchBody = replied ? r.text() : r.error();
                                });
}
EMSCRIPTEN_KEEPALIVE long page_fetch_status() { return page->fetchStatus; }
EMSCRIPTEN_KEEPALIVE const char* page_fetch_body() { return page->fetchBody.c_str(); }
// A store of `bytes` bytes, all of them the letter of `generation`, after "generation:".
EMSCRIPTEN_KEEPALIVE void page_store(int generation, int bytes) {
    Prefs::Get().SetString("blob", std::to_string(generation) + ":" + std::string(size_t(bytes), char('a' + generation % 26)));
}
// The stored generation when the blob is whole, -1 when there is none, -2 when it is torn.
EMSCRIPTEN_KEEPALIVE int page_blob() {
    const auto blob = Prefs::Get().Find("blob");
    if (!blob) return -1;
    const size_t colon = blob->find(':');
    if (colon == std::string::npos) return -2;
    const int generation = std::stoi(blob->substr(0, colon));
    if (blob->find_first_not_of(char('a' + generation % 26), colon + 1) != std::string::npos) return -2;
    return generation;
}
// 0: syncing now; 1: finished syncs; 2: failed ones.
EMSCRIPTEN_KEEPALIVE int page_syncs(int what) {
    return what == 0 ? page->data.syncing() : what == 1 ? page->data.syncsDone() : page->data.syncsFailed();
}
// Where the page came from, as the game reads it: "scheme://host:port".
EMSCRIPTEN_KEEPALIVE const char* page_location() {
    static std::string text;
    const web::PageLocation here = web::PageLocation::Current();
    text = here.scheme() + "://" + here.host() + ":" + std::to_string(here.port());
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int page_hidden(int hidden) {
    page->window.OnHidden(hidden != 0);
    return page->window.paused();
}

}  // extern "C"

int main() {
    page = new Page;  // lives as long as the page
    Application::Get().SetSetting(Application::kDataPathSetting, "/data");
    Application::Get().SetSetting("font_path", "/assets/fonts/corvane-ui.ttf");
    page->data.Open("/data");
    HttpClient::Instance().SetTransport(std::make_unique<web::FetchTransport>());
    std::string why;
    if (!page->window.Open({}, &why)) {
        Debug::LogError("no canvas: " + why);
        return 1;
    }
    auto sound = std::make_unique<web::WebAudioBackend>();
    if (sound->Open(&why)) {
        page->sound = sound.get();
        AudioSystem::Get().SetBackend(std::move(sound));
        page->window.SetOnGesture([] { page->sound->Resume(); });
    }
    page->tapClip = ReadClip("/assets/sounds/dazhao.wav");
    page->window.RunForever([] { page->Frame(); });
    return 0;
}
