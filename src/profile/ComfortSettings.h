// The player's comfort choices, kept beside the save under their own key (never in the save record):
// damage numbers on or off, hit flashes on or off, larger text; and whether the first stage's steering
// hint has been shown. Read from the store on first use, written at once on every change.
//
//   ComfortSettings& c = ComfortSettings::Get();
//   if (c.damageNumbers()) ...;  c.SetLargeText(true);   // stored, and the text grows at once
#pragma once
#include <string>

#include "platform/Engine.h"

namespace corvane {

class ComfortSettings : public platform::EngineSystem {
public:
    static constexpr const char* kPrefsKey = "comfort_settings";
    // How much larger text is drawn with the larger-text option on.
    static constexpr float kLargeTextScale = 1.2f;

    static ComfortSettings& Get();

    bool damageNumbers();
    bool hitFlashes();
    bool largeText();
    bool steerHintShown();
    void SetDamageNumbers(bool on);
    void SetHitFlashes(bool on);
    void SetLargeText(bool on);
    void SetSteerHintShown(bool shown);

    // The stored text for a set of choices and the reverse; unknown or broken text reads as the defaults.
    struct Choices {
        bool damageNumbers = true, hitFlashes = true, largeText = false, steerHintShown = false;
        bool operator==(const Choices&) const = default;
    };
    static std::string Encode(const Choices& c);
    static Choices Decode(const std::string& text);

private:
    void EnsureLoaded();
    void Store();
    void Apply();  // the text size of the whole interface follows largeText
    bool loaded_ = false;
    Choices c_;
};

}  // namespace corvane
