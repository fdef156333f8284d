#include "battle/Effect.h"

#include "battle/EGameState.h"
#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "core/UIManager.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace corvane {

using platform::Color;
using platform::Vector3;

void Effect::Start() {
    transform()->SetLocalScale(Vector3::zero());
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_SHOW_EFFECT, DataEventHandlerFunction(this, &Effect::ShowEffect));
    bus.AddEventListener(EventDefine::EVENT_SHOW_HUNGRY_GLOVE, EventHandlerFunction(this, &Effect::ShowGlove));
    listening_ = true;
}

void Effect::OnDestroy() {
    if (!listening_) return;
    auto& bus = EventDispatcher::Instance();
    bus.RemoveEventListener(EventDefine::EVENT_SHOW_EFFECT, DataEventHandlerFunction(this, &Effect::ShowEffect));
    bus.RemoveEventListener(EventDefine::EVENT_SHOW_HUNGRY_GLOVE, EventHandlerFunction(this, &Effect::ShowGlove));
}

void Effect::ShowEffect(Corvane::EventArgs& args) {
    const std::string str = args.Data().ToString();
    if (text) text->SetText(str);
    if (ReadJson* data = ReadJson::Existing())
        for (const BuffTable& row : data->BuffTables)
            if (TextOf(row.text) == str) {
                Style(row.quality);
                break;
            }
    Animate();
}

void Effect::ShowEffectFun(const std::string& str, int quality) {
    if (text) text->SetText(str);
    Style(quality);
    Animate();
}

void Effect::Style(int quality) {
    int picture;
    float height;
    Color color;
    if (quality == 1 || quality == 2) {
        picture = 0, height = 120, color = {206 / 255.0f, 206 / 255.0f, 206 / 255.0f, 1};
    } else if (quality == 3 || quality == 4) {
        picture = 1, height = 120, color = {252 / 255.0f, 209 / 255.0f, 158 / 255.0f, 1};
    } else if (quality == 5) {
        picture = 2, height = 140, color = {1, 231 / 255.0f, 100 / 255.0f, 1};
    } else {
        return;
    }
    if (bg) {
        if (size_t(picture) < bgs.size()) bg->SetSprite(bgs[size_t(picture)]);
        if (auto* rt = bg->rectTransform()) rt->SetSizeDelta({540, height});
    }
    if (text) text->SetColor(color);
}

void Effect::Animate() {
    sq.Kill();
    platform::Transform* t = transform();
    sq = platform::Sequence::Create(this)
             .Append(platform::Tween::Scale(t, 1.0f, kPopSeconds))
             .AppendInterval(kHoldSeconds)
             .Append(platform::Tween::Scale(t, 0.0f, kPopSeconds));
}

void Effect::ShowGlove() {
    ShowEffectFun("解锁其他能力!", 5);
    Invoke([this] { Unlock(); }, kUnlockDelaySeconds);
}

void Effect::Unlock() {
    UIManager::Instance()->ShowUIPanel("UIPanel/TriadDropPanel");
    StationManager::Instance()->GameState = EGameState::None;
}

}  // namespace corvane
