/*
 * Keeps the player's comfort choices in memory and in Prefs as one line of key=value items.
 * Getters and setters load the stored text on first use; a setter then changes one choice and
 * stores the whole set. Loading and storing both end in Apply, which passes the text scale to the
 * event system.
 */
#include "profile/ComfortSettings.h"

#include <sstream>

#include "platform/Prefs.h"
#include "platform/ui/EventSystem.h"

namespace corvane {

ComfortSettings& ComfortSettings::Get() { return platform::Engine::Get().System<ComfortSettings>(); }

std::string ComfortSettings::Encode(const Choices& c) {
    std::ostringstream out;
    // Bools print as 0 or 1, the only values Decode accepts; the defaults give
    // "numbers=1;flashes=1;large=0;steer_hint=0".
    out << "numbers=" << c.damageNumbers << ";flashes=" << c.hitFlashes << ";large=" << c.largeText
        << ";steer_hint=" << c.steerHintShown;
    return out.str();
}

ComfortSettings::Choices ComfortSettings::Decode(const std::string& text) {
    Choices c;
    std::istringstream in(text);
    std::string item;
    // Each item stands alone: "numbers=0;large=yes" turns damage numbers off and leaves largeText
    // at its default. Empty text gives all defaults.
    while (std::getline(in, item, ';')) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (value != "0" && value != "1") continue;
        const bool on = value == "1";
        if (key == "numbers") c.damageNumbers = on;
        else if (key == "flashes") c.hitFlashes = on;
        else if (key == "large") c.largeText = on;
        else if (key == "steer_hint") c.steerHintShown = on;
    }
    return c;
}

void ComfortSettings::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    c_ = Decode(platform::Prefs::Get().GetString(kPrefsKey));
    Apply();
}

void ComfortSettings::Store() {
    platform::Prefs::Get().SetString(kPrefsKey, Encode(c_));
    Apply();
}

void ComfortSettings::Apply() { platform::EventSystem::current().SetTextScale(c_.largeText ? kLargeTextScale : 1.0f); }

bool ComfortSettings::damageNumbers() { return EnsureLoaded(), c_.damageNumbers; }
bool ComfortSettings::hitFlashes() { return EnsureLoaded(), c_.hitFlashes; }
bool ComfortSettings::largeText() { return EnsureLoaded(), c_.largeText; }
bool ComfortSettings::steerHintShown() { return EnsureLoaded(), c_.steerHintShown; }

void ComfortSettings::SetDamageNumbers(bool on) {
    // Loading comes first; otherwise Store would write defaults over the other saved choices. The
    // same holds for the setters below.
    EnsureLoaded();
    c_.damageNumbers = on;
    Store();
}
void ComfortSettings::SetHitFlashes(bool on) {
    EnsureLoaded();
    c_.hitFlashes = on;
    Store();
}
void ComfortSettings::SetLargeText(bool on) {
    EnsureLoaded();
    c_.largeText = on;
    Store();
}
void ComfortSettings::SetSteerHintShown(bool shown) {
    EnsureLoaded();
    c_.steerHintShown = shown;
    Store();
}

}  // namespace corvane
