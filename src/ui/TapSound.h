// One-line wiring of a button or toggle of the reward and equipment screens: the tap sound and its action.
#pragma once
#include <functional>

namespace corvane {

namespace platform {
class Button;
class Toggle;
}  // namespace platform

// The button carries PlayTapMusic (the tap sound) and runs `action` when clicked.
void OnTap(platform::Button* button, std::function<void()> action);
// The toggle carries PlayTapMusic and runs `action` with the new state on every change.
void OnTap(platform::Toggle* toggle, std::function<void(bool)> action);

}  // namespace corvane
