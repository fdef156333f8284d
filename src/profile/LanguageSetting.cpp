/*
 * Chooses the interface language and fills the string table to match. The choice is read once, on
 * first use, from the run's setting or the stored preference; SetLanguage stores a new one and
 * applies it at once. Apply empties the table for Chinese, the source language, and loads the
 * English file otherwise.
 */
#include "profile/LanguageSetting.h"

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/WholeFile.h"
#include "platform/ui/StringTable.h"

namespace corvane {

LanguageSetting& LanguageSetting::Get() { return platform::Engine::Get().System<LanguageSetting>(); }

std::unordered_map<std::string, std::string> LanguageSetting::ReadEntries(const std::string& text, const std::string& file,
                                                                         std::string* error) {
    std::unordered_map<std::string, std::string> entries;
    // With exceptions off, broken JSON comes back as a discarded value, which the next check turns
    // into an error.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = file + ": not a JSON object of Chinese text to English text";
        return {};
    }
    for (const auto& [source, shown] : doc.items()) {
        if (!shown.is_string()) {
            if (error) *error = file + ": member \"" + source + "\": not a string";
            // One bad member rejects the whole file, so a half-filled table is never returned.
            return {};
        }
        entries.emplace(source, shown.get<std::string>());
    }
    return entries;
}

void LanguageSetting::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    const std::string run = platform::Application::Get().Setting(kSetting);
    const std::string stored = platform::Prefs::Get().GetString(kPrefsKey);
    // The run's setting wins over the stored one, and an unknown code in either falls through,
    // finally to Chinese. Nothing is written back here.
    language_ = IsKnown(run) ? run : IsKnown(stored) ? stored : kChinese;
}

const std::string& LanguageSetting::language() {
    EnsureLoaded();
    return language_;
}

bool LanguageSetting::SetLanguage(const std::string& code) {
    // An unknown code changes neither the preference nor the current language.
    if (!IsKnown(code)) return false;
    EnsureLoaded();
    platform::Prefs::Get().SetString(kPrefsKey, code);
    language_ = code;
    Apply();
    return true;
}

void LanguageSetting::Apply() {
    EnsureLoaded();
    platform::StringTable& table = platform::StringTable::Get();
    // The source texts are already Chinese, so no entries are needed, and the handler goes too, or
    // it would warn about missing English.
    if (language_ != kEnglish) {
        table.SetMissingHandler({});
        table.SetEntries({});
        return;
    }
    const std::string path = platform::AssetCatalogue::Get().ResolvePath(kEnglishStringsPath);
    std::string error;
    std::unordered_map<std::string, std::string> entries;
    if (const auto file = platform::WholeFile::Read(path)) {
        entries = ReadEntries(file.text(), path, &error);
    } else {
        error = path + ": cannot be read";
    }
    // Without the file every screen stays readable: it shows the Chinese texts.
    if (!error.empty()) platform::Debug::LogWarning("English texts not loaded: " + error);
    table.SetMissingHandler([](const std::string& source) {
        platform::Debug::LogWarning("no English text for \"" + source + "\" (" + kEnglishStringsPath + ")");
    });
    // After a failed load the entries are empty, which also clears those of an earlier load.
    table.SetEntries(std::move(entries));
}

}  // namespace corvane
