/*
 * Sends each message to a bounded history, then to stderr, then to the subscribed handlers. The
 * Debug functions go through Emit to the running engine's LogHub, or print straight to stderr when
 * no engine is running.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"

namespace corvane::platform {

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

int LogHub::AddHandler(Handler h) {
    handlers_.push_back({nextId_, std::move(h)});
    // Ids count up and are not reused, so a stale id removes nothing.
    return nextId_++;
}

void LogHub::RemoveHandler(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; }),
                    handlers_.end());
}

bool LogHub::Contains(const std::string& needle) const {
    return std::any_of(recent_.begin(), recent_.end(),
                       [&](const auto& e) { return e.second.find(needle) != std::string::npos; });
}

void LogHub::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    constexpr size_t kKeep = 256;
    // Dropping half at once avoids shifting the vector on every message: at 256 entries the oldest
    // 128 go, and the new one makes 129.
    if (recent_.size() >= kKeep) recent_.erase(recent_.begin(), recent_.begin() + kKeep / 2);
    recent_.emplace_back(type, message);
    if (console_ && (consoleInfo_ || type != LogType::Log))
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
    // A handler that logs must not recurse into the handlers.
    if (writing_) return;
    // A message logged by a handler has already reached the history and console by now; only the
    // handlers miss it.
    writing_ = true;
    // Handlers may add or remove handlers while running, which would invalidate iteration over
    // handlers_. One removed meanwhile still gets this message.
    auto copy = handlers_;
    for (auto& e : copy) {
        // An escaping exception would skip the remaining handlers and leave writing_ set,
        // silencing them all from then on.
        try {
            e.h(message, stackTrace, type);
        } catch (...) {
        }
    }
    writing_ = false;
}

namespace Debug {
static void Emit(LogType t, const std::string& m) {
    if (Engine* e = Engine::Current()) e->log().Write(t, m);
    else std::fprintf(stderr, "[%s] %s\n", LogTypeName(t), m.c_str());
}
void Log(const std::string& m) { Emit(LogType::Log, m); }
void LogWarning(const std::string& m) { Emit(LogType::Warning, m); }
void LogError(const std::string& m) { Emit(LogType::Error, m); }
void LogException(const std::string& m) { Emit(LogType::Exception, m); }
}  // namespace Debug

}  // namespace corvane::platform
