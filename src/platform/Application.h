// The application as the game sees it: data folder, editor flag, quit, opening web pages, frame-rate
// target, platform name, and the settings map (service addresses, SDK identifiers, tokens).
//
// Settings are plain string pairs. They come from a settings file ("key = value" lines, '#' comments)
// and from the environment: CORVANE_SETTING_<KEY> overrides the setting whose key, upper-cased with
// every character other than a letter or digit turned into '_', equals <KEY> (a new key is added in
// lower case when none matches). Setting values are never written to the log: some are secrets.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/Engine.h"

namespace corvane::platform {

class Application : public EngineSystem {
public:
    // Settings the engine layer itself reads.
    static constexpr const char* kDataPathSetting = "data_path";  // overrides the default data folder
    static constexpr const char* kSettingEnvPrefix = "CORVANE_SETTING_";

    Application();
    ~Application() override;

    // The running engine's application (created on first use).
    static Application& Get();

    // --- data folder ---
    // The folder for prefs, logs and other files the game writes: the explicit value if one was set,
    // else the "data_path" setting, else $XDG_DATA_HOME/corvane, else ~/.local/share/corvane.
    std::string persistentDataPath() const;
    void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }
    static std::string DefaultDataPath();

    bool isEditor() const { return isEditor_; }
    void SetIsEditor(bool v) { isEditor_ = v; }

    // "Linux" or "Android".
    static const char* platformName();

    // -1 = the platform's default pace.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Analytics and performance-report switches of the engine; we collect nothing, they only record
    // what the game asked for.
    struct Analytics {
        bool enabled = false;
        bool deviceStatsEnabled = false;
        bool initializeOnStartup = false;
        bool limitUserTracking = false;
        bool performanceReportingEnabled = false;
    } analytics;

    // Runs the engine's quit: OnApplicationQuit everywhere, then the quit flag the main loop watches.
    void Quit();

    // Opens an http:// or https:// address in the system browser (or, when the browser is off, as in
    // headless runs, only records it). Anything else, or an address with spaces or control
    // characters, is refused with a logged error. Returns whether the address was accepted.
    bool OpenURL(const std::string& url);
    void SetUseSystemBrowser(bool on) { useSystemBrowser_ = on; }
    bool useSystemBrowser() const { return useSystemBrowser_; }
    const std::string& lastOpenedURL() const { return lastOpenedURL_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    static bool IsWebAddress(const std::string& url);
    // Browser launches not yet finished; WaitForLaunches blocks until they are (tools and tests).
    size_t pendingLaunches() const { return children_.size(); }
    void WaitForLaunches();

    // --- settings ---
    std::string Setting(const std::string& key, const std::string& fallback = "") const;
    std::optional<std::string> FindSetting(const std::string& key) const;
    bool HasSetting(const std::string& key) const { return settings_.count(key) != 0; }
    void SetSetting(const std::string& key, std::string value) { settings_[key] = std::move(value); }
    const std::map<std::string, std::string>& settings() const { return settings_; }
    // Reads a settings file; a bad line is logged with its file and line number and skipped.
    // Returns false (with a logged error) when the file cannot be read.
    bool LoadSettingsFile(const std::string& path);
    // Parses settings text; `origin` names it in error messages. Returns the number of bad lines.
    int LoadSettingsText(const std::string& text, const std::string& origin);
    // Applies CORVANE_SETTING_* variables from `envp` (a null-terminated array like environ; the
    // process environment when null).
    void ApplyEnvironmentOverrides(const char* const* envp = nullptr);
    static std::string EnvName(const std::string& key);  // "http.timeout" -> "HTTP_TIMEOUT"

    void BeginFrame() override;  // reaps finished browser launches

private:
    Engine* engine_;
    std::string dataPath_;
    bool isEditor_ = false;
    int targetFrameRate_ = -1;
    bool useSystemBrowser_ = false;
    std::string lastOpenedURL_;
    std::vector<std::string> openedURLs_;
    std::vector<pid_t> children_;
    std::map<std::string, std::string> settings_;
};

}  // namespace corvane::platform
