#include "ui/TapSound.h"

#include <string>
#include <utility>

#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace corvane {

void PlayTapSound() { EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed(std::string("tapButton"))); }

void OnTap(platform::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
        PlayTapSound();
        if (action) action();
    });
}

void OnTap(platform::Toggle* toggle, std::function<void(bool)> action) {
    if (!toggle) return;
    toggle->onValueChanged.AddListener([action = std::move(action)](bool on) {
        PlayTapSound();
        if (action) action(on);
    });
}

}  // namespace corvane
