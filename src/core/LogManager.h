// The file log: appends the engine's error and exception messages (or more, by its switches) to
// "<data folder>/StreamingAssets/Log/<creation time>_Log.txt", one flushed line per message.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace corvane {

namespace platform {
class Engine;
}

class LogManager : public platform::Component {
public:
    std::ofstream FileWriter;            // open while logging
    const char* encoding = "UTF-8";      // without a byte-order mark: text is written as it is held
    bool _AllDisplay = false;            // every message
    bool _LogDisplay = false;            // ordinary messages too
    bool _WarningDisplay = false;        // warnings too
    bool _LogData = false;               // stored, nothing reads it
    bool IsIDE = false;                  // running in the editor: no file at all
    std::filesystem::path fileInfo;      // the log file
    std::string NowTime;                 // creation time as used in the file name

    // The last LogManager created (empty once it is gone).
    static LogManager* Instance() { return instance.Get(); }

    // Sets the switches and opens the file; does nothing if a file is already open. Throws
    // std::runtime_error naming the path when the folder or the file cannot be made.
    void LogStart(bool WarningDisplay, bool LogDisplay, bool AllDisplay, bool LogData);
    // Receives every engine log message while the file is open.
    void LogCallback(const std::string& condition, const std::string& stackTrace, platform::LogType type);

    void Awake() override;
    void OnDestroy() override;

private:
    inline static platform::Ref<LogManager> instance;
    platform::Engine* engine_ = nullptr;  // whose log stream we are subscribed to
    int handlerId_ = 0;
};

}  // namespace corvane
