// Put on a button or a toggle: a click (or switching the toggle on) plays the tap sound "tapButton"
// through EVENT_PLAY_MUSIC. Switching a toggle off plays nothing.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include <cstdint>

namespace corvane {

namespace platform {
class Button;
class Toggle;
}  // namespace platform

class PlayTapMusic : public platform::Component {
public:
    static constexpr const char* kSoundName = "tapButton";

    void Start() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::Button> button_;
    platform::Ref<platform::Toggle> toggle_;
    uint64_t clickId_ = 0, toggleId_ = 0;
};

}  // namespace corvane
