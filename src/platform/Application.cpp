/*
 * Holds the program's settings, works out where its data lives, and hands web addresses to the
 * system browser. Settings come from text or files and can then be overridden from the
 * environment, so the overrides belong after the files. OpenURL checks an address, records it and
 * may start a child process; BeginFrame collects children that have ended, and WaitForLaunches
 * blocks until all are done.
 */
#include "platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/WholeFile.h"

extern char** environ;

namespace corvane::platform {

namespace {

// A string of blanks gives an empty one: b runs up to e and the length is 0. The casts matter
// because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

Application::Application() : engine_(Engine::Current()) {}

Application::~Application() {
    // Don't block on a browser launch that is still running; it is reparented when we exit.
    for (pid_t pid : children_) waitpid(pid, nullptr, WNOHANG);
}

Application& Application::Get() { return Engine::Get().System<Application>(); }

std::string Application::DefaultDataPath() {
    // A relative XDG_DATA_HOME is ignored and HOME is tried next. With HOME=/home/u the result is
    // /home/u/.local/share/corvane; with neither, it is a folder under the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/corvane";
    if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.local/share/corvane";
    return ".corvane-data";
}

std::string Application::persistentDataPath() const {
    if (!dataPath_.empty()) return dataPath_;
    // An empty setting counts as unset here and falls through to the default.
    if (auto s = FindSetting(kDataPathSetting); s && !s->empty()) return *s;
    return DefaultDataPath();
}

const char* Application::platformName() {
#ifdef __ANDROID__
    return "Android";
#else
    return "Linux";
#endif
}

void Application::Quit() {
    if (engine_) engine_->Quit();
}

bool Application::IsWebAddress(const std::string& url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Spaces and control characters are refused anywhere in the address. Without the cast,
        // bytes from 0x80 up could be negative and would be refused too.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// The result says whether the address was accepted, not whether a browser opened. It is recorded
// even when no browser is to be started.
bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("OpenURL refused an address that is not an http(s) web address");
        return false;
    }
    lastOpenedURL_ = url;
    openedURLs_.push_back(url);
    if (!useSystemBrowser_) return true;
#if CORVANE_WEB
    // WebAssembly starts no programs: the page that hosts the game opens addresses itself.
    Debug::LogError("OpenURL: this build has no system browser to start");
    return true;
#else
    // The address goes to the browser as one argument: no shell ever sees it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null, so it cannot take input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv wants writable char pointers, hence local strings instead of literals.
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc is logged and not errno.
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Debug::LogError("OpenURL could not start xdg-open (error " + std::to_string(rc) + ")");
        return true;  // accepted, but the browser did not start
    }
    // Kept so that BeginFrame can collect the exit status; an uncollected child stays behind as a
    // zombie.
    children_.push_back(pid);
    return true;
#endif
}

void Application::BeginFrame() {
    if (children_.empty()) return;
    // With WNOHANG, waitpid gives 0 while the child runs, its pid once it has ended and -1 on
    // error. Both of the latter drop the entry, so a pid that cannot be waited for does not stay
    // in the list.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}

void Application::WaitForLaunches() {
    for (pid_t pid : children_)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    children_.clear();
}

// --- settings ----------------------------------------------------------------------------------------------

std::optional<std::string> Application::FindSetting(const std::string& key) const {
    auto it = settings_.find(key);
    if (it == settings_.end()) return std::nullopt;
    return it->second;
}

// The fallback is for absent keys only; a key set to nothing returns the empty string.
std::string Application::Setting(const std::string& key, const std::string& fallback) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? fallback : it->second;
}

// Returns the number of malformed lines, which are logged and skipped while the rest still load. A
// repeated key takes the last value.
int Application::LoadSettingsText(const std::string& text, const std::string& origin) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, bad = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // The first '=' splits the line, so "a = b = c" gives key "a" and value "b = c". A '#'
        // opens a comment only at the start of a line; later it is part of the value.
        const size_t eq = t.find('=');
        const std::string key = eq == std::string::npos ? std::string() : Trim(t.substr(0, eq));
        if (key.empty()) {
            Debug::LogError("settings " + origin + ":" + std::to_string(lineNo) + ": expected 'key = value'");
            ++bad;
            continue;
        }
        settings_[key] = Trim(t.substr(eq + 1));
    }
    return bad;
}

bool Application::LoadSettingsFile(const std::string& path) {
    const WholeFile f = WholeFile::Read(path);
    if (!f) {
        Debug::LogError("settings file " + path + " cannot be read");
        return false;
    }
    LoadSettingsText(f.text(), path);
    // True means the file was read, even if some of its lines were malformed.
    return true;
}

// "tapad.media_id" becomes "TAPAD_MEDIA_ID". This cannot be undone, since "a.b" and "a_b" give the
// same name, so overrides are matched by converting the known keys.
std::string Application::EnvName(const std::string& key) {
    std::string out = key;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        c = std::isalnum(u) ? char(std::toupper(u)) : '_';
    }
    return out;
}

void Application::ApplyEnvironmentOverrides(const char* const* envp) {
    if (!envp) envp = environ;
    const std::string prefix = kSettingEnvPrefix;
    for (; *envp; ++envp) {
        const std::string entry = *envp;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == prefix.size()) continue;
        const std::string name = entry.substr(prefix.size(), eq - prefix.size());
        std::string key;
        for (const auto& [k, v] : settings_)
            if (EnvName(k) == name) {
                key = k;
                break;
            }
        // A name with no known key is lowered as it stands: TAPAD_MEDIA_ID becomes
        // "tapad_media_id", without the dot. Dotted keys therefore need to be loaded before the
        // overrides run.
        if (key.empty()) {
            key = name;
            for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        // Everything after the first '=' is kept untrimmed, and an empty value replaces the old
        // one.
        settings_[key] = entry.substr(eq + 1);
    }
}

}  // namespace corvane::platform
