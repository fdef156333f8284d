/*
 * Puts the tap-sound component on a control, then attaches the action as a listener. A null
 * control is ignored, and an empty action still leaves the sound in place.
 */
#include "ui/TapSound.h"

#include <string>
#include <utility>

#include "core/PlayTapMusic.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace corvane {

namespace {
template <class Control>
void AddTapMusic(Control* control) {
    // Wiring the same control again reuses the component instead of adding a second.
    if (!control->template GetComponent<PlayTapMusic>()) control->gameObject()->template AddComponent<PlayTapMusic>();
}
}  // namespace

void OnTap(platform::Button* button, std::function<void()> action) {
    if (!button) return;
    AddTapMusic(button);
    if (action) button->onClick.AddListener(std::move(action));
}

void OnTap(platform::Toggle* toggle, std::function<void(bool)> action) {
    if (!toggle) return;
    AddTapMusic(toggle);
    if (action) toggle->onValueChanged.AddListener(std::move(action));
}

}  // namespace corvane
