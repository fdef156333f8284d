/*
 * Shows toast texts by scaling one banner between 0 and 1. A request comes in directly through
 * ShowEffectFun or over the event bus, where Start registers two handlers and OnDestroy takes them
 * off again. Both routes set the text, choose a style from a quality and end in Play. Start sets
 * the scale to zero, so nothing is seen until the first Play.
 */
#include "battle/Effect.h"

#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace corvane {

using platform::Color;

void Effect::Start() {
    transform()->SetLocalScale(platform::Vector3::zero());
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_SHOW_EFFECT, DataEventHandlerFunction(this, &Effect::ShowEffect));
    bus.AddEventListener(EventDefine::EVENT_SHOW_HUNGRY_GLOVE, EventHandlerFunction(this, &Effect::ShowGlove));
    listening_ = true;
}

void Effect::OnDestroy() {
    // Without a Start there are no handlers to take off.
    if (!listening_) return;
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_SHOW_EFFECT, DataEventHandlerFunction(this, &Effect::ShowEffect));
    bus.RemoveEventListener(EventDefine::EVENT_SHOW_HUNGRY_GLOVE, EventHandlerFunction(this, &Effect::ShowGlove));
}

void Effect::ShowEffect(Corvane::EventArgs& e) {
    const std::string str = e.Data().ToString();
    if (text) text->SetText(str);
    // The event carries only a text, so the quality is found by comparing it with each buff's
    // text. The first match wins; with no match the banner keeps its last style.
    if (ReadJson* data = ReadJson::Existing())
        for (const auto& b : data->BuffTables)
            if (TextOf(b.text) == str) {
                Style(b.quality);
                break;
            }
    Play();
}

void Effect::ShowEffectFun(const std::string& str, int quality) {
    if (text) text->SetText(str);
    Style(quality);
    Play();
}

void Effect::Style(int quality) {
    int picture;
    platform::Vector2 size;
    Color color;
    if (quality == 1 || quality == 2) {
        picture = 0, size = {540, 120}, color = {206 / 255.0f, 206 / 255.0f, 206 / 255.0f, 1};
    } else if (quality == 3 || quality == 4) {
        picture = 1, size = {540, 120}, color = {252 / 255.0f, 209 / 255.0f, 158 / 255.0f, 1};
    } else if (quality == 5) {
        picture = 2, size = {540, 140}, color = {1, 231 / 255.0f, 100 / 255.0f, 1};
    } else {
        return;  // any other quality keeps the style it had
    }
    if (bg && picture < int(bgs.size())) bg->SetSprite(bgs[size_t(picture)]);
    if (auto* rt = platform::RectTransform::Of(gameObject())) rt->SetSizeDelta(size);
    if (text) text->SetColor(color);
}

void Effect::Play() {
    // A toast still running is dropped first, or two sequences would pull at the same scale.
    sq.Kill();
    platform::Transform* t = transform();
    sq = platform::Sequence::Create(this)
             .Append(platform::Tween::Scale(t, 1.0f, kPopSeconds))
             .AppendInterval(kHoldSeconds)
             .Append(platform::Tween::Scale(t, 0.0f, kPopSeconds));
}

void Effect::ShowGlove() {
    ShowEffectFun(kGloveText, 5);
    platform::Component* host = StationManager::Existing();
    if (!host) host = this;
    platform::Ref<Effect> self(this);
    // The delay equals the banner's whole run, 0.3 + 1.0 + 0.3 = 1.6 s, so the screen opens as the
    // banner finishes shrinking. If the banner is gone by then, the callback opens the screen
    // without it.
    host->CallAfter(
        [self] {
            if (self) self->Unlock();
            else if (StationManager* sm = StationManager::Existing()) sm->OpenTriadDrop();
        },
        kUnlockDelay);
}

void Effect::Unlock() {
    if (StationManager* sm = StationManager::Existing()) sm->OpenTriadDrop();
}

}  // namespace corvane
