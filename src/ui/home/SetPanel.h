// The settings panel: music and sound-effect volume, the comfort switches (damage numbers, hit
// flashes, larger text) and the language switch (on: English).
//
// The switches are stored the moment they change, under their own keys beside the save
// (ComfortSettings, LanguageSetting), and take effect at once (a language change redraws every screen); each time the panel shows they show what is stored.
// Each time it becomes active the sliders show the stored volumes (clamped to 0..1, so an edited save
// cannot put a slider out of its range). While it is open, the home music follows the music slider
// every frame (a live preview, nothing stored). The back button stores both volumes as one save,
// applies the stored music volume, clears the panel's dimmed background, shrinks it away in 0.3 s
// and deactivates it.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/LayoutBinding.h"
#include "platform/ui/Toggle.h"

namespace corvane {

class SetPanel : public platform::Component {
public:
    static constexpr const char* kName = "UIPanel/SetPanel";
    static constexpr float kCloseSeconds = 0.3f;

    platform::Ref<platform::Button> backPanel;
    platform::Ref<platform::Slider> _YySlider;  // music
    platform::Ref<platform::Slider> _YxSlider;  // sound effects
    platform::Ref<platform::GameObject> _StationPanel;  // the stage select that opened it (not read)
    platform::Ref<platform::Toggle> damageNumbersToggle, hitFlashToggle, largeTextToggle, languageToggle;

    // A stored volume as a slider can show it: 0..1, and 1 for a value that is not a number.
    static float SliderValue(float stored);

    void Close();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    bool closing_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<SetPanel> {
    static constexpr const char* kClass = "SetPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(SetPanel, _YySlider),
        CORVANE_BIND(SetPanel, _YxSlider),
        CORVANE_BIND_AS(SetPanel, damageNumbersToggle, "Window/damageNumbersToggle/Box"),
        CORVANE_BIND_AS(SetPanel, hitFlashToggle, "Window/hitFlashToggle/Box"),
        CORVANE_BIND_AS(SetPanel, largeTextToggle, "Window/largeTextToggle/Box"),
        CORVANE_BIND_AS(SetPanel, languageToggle, "Window/languageToggle/Box"),
        CORVANE_BIND(SetPanel, backPanel)};
};

}  // namespace corvane
