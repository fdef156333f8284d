/*
 * Keeps handlers in three maps keyed by integer ID, one map for each handler type, and calls them
 * on the dispatching thread before Dispatch returns. Names are hashed to an ID first, so a
 * listener added by name also runs for a dispatch by that hashed ID. The public Dispatch overloads
 * box their data and meet in the private one, which works through the maps in turn.
 */
#include "core/EventDispatcher.h"

#include <algorithm>

namespace corvane {

namespace {

template <class H>
void AddTo(std::unordered_map<int, std::vector<H>>& map, int id, H handler) {
    auto it = map.find(id);
    if (it != map.end()) it->second.push_back(std::move(handler));
    else map.emplace(id, std::vector<H>{std::move(handler)});
}

// Erases one match only, so a handler added twice still runs once after a single removal. Equality
// is BoundHandler's: target and method, or the key alone for a callable built with a key.
template <class H>
void RemoveFrom(std::unordered_map<int, std::vector<H>>& map, int id, const H& handler) {
    auto it = map.find(id);
    if (it == map.end()) return;
    auto& list = it->second;
    auto h = std::find(list.begin(), list.end(), handler);
    if (h == list.end()) return;
    list.erase(h);
    // Keeps the rule that an ID in the map has at least one handler. The erase also destroys the
    // vector behind `list`, so nothing may use it afterwards.
    if (list.empty()) map.erase(it);
}

}  // namespace

EventDispatcher& EventDispatcher::Instance() {
    static EventDispatcher* instance = new EventDispatcher();  // lives for the process, never freed
    return *instance;
}

int EventDispatcher::NameToID(const std::string& eventName) {
    // FNV-1a: the same name gives the same ID on every run and platform.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned char stops values above 127 from being sign-extended, which would
    // give such names a different hash where char is signed.
    for (unsigned char c : eventName) {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes in the upper half of the range become negative IDs: an empty name leaves the starting
    // value 2166136261, returned as -2128831035.
    return static_cast<int>(h);
}

void EventDispatcher::AddEventListener(const std::string& n, EventHandlerFunction h) {
    AddTo(listener, NameToID(n), std::move(h));
}
void EventDispatcher::AddEventListener(int id, EventHandlerFunction h) { AddTo(listener, id, std::move(h)); }
void EventDispatcher::AddEventListener(const std::string& n, DataEventHandlerFunction h) {
    AddTo(dataListners, NameToID(n), std::move(h));
}
void EventDispatcher::AddEventListener(int id, DataEventHandlerFunction h) { AddTo(dataListners, id, std::move(h)); }
void EventDispatcher::AddEventListener(const std::string& n, DatasEventHandlerFunction h) {
    AddTo(datasListners, NameToID(n), std::move(h));
}
void EventDispatcher::AddEventListener(int id, DatasEventHandlerFunction h) { AddTo(datasListners, id, std::move(h)); }

void EventDispatcher::RemoveEventListener(const std::string& n, const EventHandlerFunction& h) {
    RemoveFrom(listener, NameToID(n), h);
}
void EventDispatcher::RemoveEventListener(int id, const EventHandlerFunction& h) { RemoveFrom(listener, id, h); }
void EventDispatcher::RemoveEventListener(const std::string& n, const DataEventHandlerFunction& h) {
    RemoveFrom(dataListners, NameToID(n), h);
}
void EventDispatcher::RemoveEventListener(int id, const DataEventHandlerFunction& h) {
    RemoveFrom(dataListners, id, h);
}
void EventDispatcher::RemoveEventListener(const std::string& n, const DatasEventHandlerFunction& h) {
    RemoveFrom(datasListners, NameToID(n), h);
}
void EventDispatcher::RemoveEventListener(int id, const DatasEventHandlerFunction& h) {
    RemoveFrom(datasListners, id, h);
}

void EventDispatcher::Dispatch(int id) { Dispatch(id, Boxed(), std::string()); }
void EventDispatcher::Dispatch(int id, const Boxed& data) { Dispatch(id, data, std::string()); }
// The whole array becomes one boxed value, so a data handler reads it with
// As<std::vector<Boxed>>() and a datas handler finds it as the single element of its own array.
void EventDispatcher::Dispatch(int id, const std::vector<Boxed>& data) { Dispatch(id, Boxed(data), std::string()); }
void EventDispatcher::Dispatch(const std::string& n) { Dispatch(NameToID(n), Boxed(), n); }
void EventDispatcher::Dispatch(const std::string& n, const Boxed& data) { Dispatch(NameToID(n), data, n); }
void EventDispatcher::Dispatch(const std::string& n, const std::vector<Boxed>& data) {
    Dispatch(NameToID(n), Boxed(data), n);
}

void EventDispatcher::Dispatch(int eventID, const Boxed& data, const std::string& eventName) {
    Corvane::EventArgs args(eventID, eventName, data);

    if (auto it = datasListners.find(eventID); it != datasListners.end()) {
        // Handlers may add or remove listeners, which can reallocate or erase the stored vector,
        // so the loop runs over a copy and `it` is not used again. Each map is looked up only when
        // its turn comes, so a data listener added by a datas handler already runs in this
        // dispatch.
        const std::vector<DatasEventHandlerFunction> copy = it->second;
        for (const auto& h : copy) {
            // Tested just before each call, because an earlier handler in the same loop may have
            // freed this target.
            if (!h.Alive()) continue;
            const std::vector<Boxed> one{data};
            h(one);
        }
    }
    if (auto it = dataListners.find(eventID); it != dataListners.end()) {
        const std::vector<DataEventHandlerFunction> copy = it->second;
        for (const auto& h : copy) {
            if (!h.Alive()) continue;
            args.FillData(eventID, eventName, data);  // the previous handler may have changed it
            h(args);
        }
    }
    if (auto it = listener.find(eventID); it != listener.end()) {
        const std::vector<EventHandlerFunction> copy = it->second;
        for (const auto& h : copy)
            if (h.Alive()) h();
    }
}

void EventDispatcher::ClearEvents() {
    listener.clear();
    dataListners.clear();
}

}  // namespace corvane
