/*
 * Subscribes to the engine's log stream and writes the selected messages to a file named after the
 * start time. Awake starts it with the display switches off, which leaves errors and exceptions.
 * LogStart registers the callback only once the file is open, and OnDestroy undoes both; in the
 * editor neither is set up.
 */
#include "core/LogManager.h"

#include <stdexcept>
#include <system_error>

#include "platform/Application.h"
#include "platform/Engine.h"

namespace corvane {

namespace {

// Replaces characters that would split or spoil a file name: "a/b 10:20" becomes "a_b_10_20".
std::string FileSafe(std::string s) {
    for (char& c : s)
        if (c == ' ' || c == '/' || c == ':') c = '_';
    return s;
}

}  // namespace

void LogManager::Awake() {
    instance = this;
    LogStart(false, false, false, true);
}

void LogManager::LogStart(bool WarningDisplay, bool LogDisplay, bool AllDisplay, bool LogData) {
    // A repeated call returns before touching the switches, and so cannot register a second
    // handler that would write each line twice.
    if (FileWriter.is_open()) return;
    _WarningDisplay = WarningDisplay;
    _LogDisplay = LogDisplay;
    _AllDisplay = AllDisplay;
    _LogData = LogData;
    auto& app = platform::Application::Get();
    IsIDE = app.isEditor();
    if (IsIDE) return;

    const std::filesystem::path folder = std::filesystem::path(app.persistentDataPath()) / "StreamingAssets" / "Log";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists sets no error, so only a real failure gets here.
    if (ec) throw std::runtime_error("LogManager: cannot create the log folder " + folder.string() + ": " + ec.message());
    engine_ = &platform::Engine::Get();
    NowTime = FileSafe(engine_->Now().ToInvariantString());
    fileInfo = folder / (NowTime + "_Log.txt");
    // Appending: a second run that lands on the same second's name adds to that file instead of
    // overwriting the start of its lines.
    FileWriter.open(fileInfo, std::ios::out | std::ios::app | std::ios::binary);
    if (!FileWriter.is_open()) throw std::runtime_error("LogManager: cannot open the log file " + fileInfo.string());
    // The lambda holds a bare `this`, so the handler must be removed before this object is freed;
    // OnDestroy does that with the stored ID.
    handlerId_ = engine_->log().AddHandler(
        [this](const std::string& condition, const std::string& stackTrace, platform::LogType type) {
            LogCallback(condition, stackTrace, type);
        });
}

void LogManager::LogCallback(const std::string& condition, const std::string& stackTrace, platform::LogType type) {
    if (!FileWriter.is_open()) return;
    // _AllDisplay lets through every type, and is the only switch that admits asserts.
    bool write = _AllDisplay;
    if (!write) {
        switch (type) {
            case platform::LogType::Error:
            case platform::LogType::Exception: write = true; break;
            case platform::LogType::Warning: write = _WarningDisplay; break;
            case platform::LogType::Log: write = _LogDisplay; break;
            case platform::LogType::Assert: write = false; break;
        }
    }
    if (!write) return;
    const std::string now = engine_ ? engine_->Now().ToInvariantString() : std::string();
    FileWriter << now << " [" << platform::LogTypeName(type) << "][" << stackTrace << "] : " << condition << '\n';
    // Flushing per message hands each line to the system at once, so it is not lost in the
    // stream's buffer if the process dies.
    FileWriter.flush();
}

void LogManager::OnDestroy() {
    // Without an open file there is no handler to remove, and a second call also ends here.
    if (IsIDE || !FileWriter.is_open()) return;
    FileWriter.close();
    if (engine_) engine_->log().RemoveHandler(handlerId_);
    engine_ = nullptr;
}

}  // namespace corvane
