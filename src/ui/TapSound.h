// The tap sound of every button and toggle of the reward and equipment screens, and one-line wiring of it.
#pragma once
#include <functional>

namespace corvane {

namespace platform {
class Button;
class Toggle;
}  // namespace platform

// Plays "tapButton": sent on the bus as EVENT_PLAY_MUSIC, which the sound player answers.
void PlayTapSound();

// The button plays the tap sound, then runs `action`.
void OnTap(platform::Button* button, std::function<void()> action);
// The toggle plays the tap sound on every change, then runs `action` with the new state.
void OnTap(platform::Toggle* toggle, std::function<void(bool)> action);

}  // namespace corvane
