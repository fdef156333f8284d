// The answer of an SDK call that completes later (never inside the call): a routine waits for it with
// `co_await task;` and then reads result() or error(). Completed by SdkCallQueue in a later frame.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace corvane::platform {

template <class T>
class SdkTask {
public:
    bool IsDone() const { return done_; }
    bool failed() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    const T& result() const { return value_; }

    void Resolve(T v) {
        value_ = std::move(v);
        done_ = true;
    }
    void Fail(std::string why) {
        error_ = why.empty() ? "failed" : std::move(why);
        done_ = true;
    }

private:
    bool done_ = false;
    std::string error_;
    T value_{};
};

template <class T>
using SdkTaskRef = std::shared_ptr<SdkTask<T>>;

}  // namespace corvane::platform
