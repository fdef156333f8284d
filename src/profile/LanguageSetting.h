// The language the screens show: Chinese, the texts as the game writes them, or English, from
// assets/strings/en.json (keyed by the Chinese text; a composed text by its pattern, "第{0}关").
// The player's choice is kept beside the save under its own key, never in the save record; the
// "language" setting (`corvane --lang en|zh`) picks one for a run without storing it. A change is
// shown at once: the engine's string table moves on and every label looks its text up again.
//
//   LanguageSetting& lang = LanguageSetting::Get();
//   lang.Apply();                       // the stored (or the run's) language, from the first screen on
//   lang.SetLanguage(LanguageSetting::kEnglish);   // stored, and every screen redraws in English
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Engine.h"

namespace corvane {

class LanguageSetting : public platform::EngineSystem {
public:
    static constexpr const char* kPrefsKey = "language";
    static constexpr const char* kSetting = "language";
    static constexpr const char* kChinese = "zh";
    static constexpr const char* kEnglish = "en";
    // Under the assets folder.
    static constexpr const char* kEnglishStringsPath = "strings/en.json";

    static LanguageSetting& Get();
    static bool IsKnown(std::string_view code) { return code == kChinese || code == kEnglish; }

    // "zh" or "en": the run's setting when it names one, else the stored choice, else Chinese.
    const std::string& language();
    bool english() { return language() == kEnglish; }
    // Stores the choice and shows it at once; an unknown code is refused (false) and changes nothing.
    bool SetLanguage(const std::string& code);
    // Puts the current language into the string table (first use reads the store).
    void Apply();

    // The entries of an English strings document. A broken document gives none and a message naming
    // the file (and the member) in `error`.
    static std::unordered_map<std::string, std::string> ReadEntries(const std::string& text, const std::string& file,
                                                                    std::string* error);

private:
    void EnsureLoaded();
    bool loaded_ = false;
    std::string language_ = kChinese;
};

}  // namespace corvane
