// The engine's log stream: levels, a message hook for subscribers (the file log), a console sink.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace corvane::platform {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType t);  // "Error", "Assert", "Warning", "Log", "Exception"

class LogHub {
public:
    using Handler = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    // Returns an id for RemoveHandler.
    int AddHandler(Handler h);
    void RemoveHandler(int id);
    void Write(LogType type, const std::string& message, const std::string& stackTrace = "");

    // The console sink writes to stderr; on by default, tests may turn it off.
    void SetConsole(bool on) { console_ = on; }
    bool console() const { return console_; }
    // Lowest level the console shows (Log shows all).
    void SetConsoleShowsInfo(bool on) { consoleInfo_ = on; }

    // Last messages kept for tests and the debug overlay.
    const std::vector<std::pair<LogType, std::string>>& recent() const { return recent_; }
    bool Contains(const std::string& needle) const;
    void ClearRecent() { recent_.clear(); }

private:
    struct Entry {
        int id;
        Handler h;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    bool console_ = true;
    bool consoleInfo_ = true;
    bool writing_ = false;
    std::vector<std::pair<LogType, std::string>> recent_;
};

// Shorthand used throughout the game; goes to the running engine's log (or stderr with none).
namespace Debug {
void Log(const std::string& m);
void LogWarning(const std::string& m);
void LogError(const std::string& m);
void LogException(const std::string& m);
}  // namespace Debug

}  // namespace corvane::platform
