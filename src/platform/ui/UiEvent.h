// A list of listeners a widget calls when something happens to it (a click, a new value).
//
//   button->onClick.AddListener([this] { Win(); });
//   auto id = slider->onValueChanged.AddListener([](float v) { ... });
//   slider->onValueChanged.RemoveListener(id);
//
// Listeners run in the order they were added. One added while the event runs first runs the next
// time; one removed while it runs is not called any more, even later in the same run. An exception
// from a listener leaves Raise (the remaining listeners do not run); the widget that fires on a
// player's press catches it at that boundary and logs it. A listener may Destroy its widget (that
// waits for the end of the frame) but must not DestroyImmediate it: the event is part of the widget.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvane::platform {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Listener fn) {
        if (!fn) return 0;
        ListenerId id = nextId_++;
        entries_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn.reset();
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn.reset();
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        struct Depth {
            UiEvent* ev;
            ~Depth() {
                if (--ev->depth_ == 0) ev->Compact();
            }
        } guard{this};
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Listener> fn = entries_[i].fn;  // keeps it alive if it removes itself
            if (fn) (*fn)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // empty once removed
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace corvane::platform
