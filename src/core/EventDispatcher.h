// The global event bus: synchronous, keyed by the integer IDs of EventDefine.
//
// Dispatch order for one event: datas listeners, then data listeners, then no-data listeners, each in
// the order they were added. Each list is copied before its calls, so listeners added or removed while
// a dispatch runs take effect from the next dispatch on (a listener that removes itself still finishes
// the current one). A failure thrown by a listener leaves Dispatch at once, to the caller; the
// remaining listeners of that dispatch do not run. A listener whose engine object has already been
// freed (destroyed immediately, without removing itself) is skipped.
//
// The dispatcher lives for the whole process and is never replaced. Tests start clean by emptying the
// three public maps (see tests/core/TestWorld.h); ClearEvents(), the game's own call, keeps the
// datas map as it is.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IDispatcher.h"

namespace corvane {

class EventDispatcher : public IDispatcher {
public:
    static EventDispatcher& Instance();

    // An ID is present exactly while its list holds at least one listener.
    std::unordered_map<int, std::vector<EventHandlerFunction>> listener;
    std::unordered_map<int, std::vector<DataEventHandlerFunction>> dataListners;
    std::unordered_map<int, std::vector<DatasEventHandlerFunction>> datasListners;

    // Adding the same listener twice makes it run twice per dispatch.
    void AddEventListener(const std::string& eventName, EventHandlerFunction handler) override;
    void AddEventListener(int eventID, EventHandlerFunction handler) override;
    void AddEventListener(const std::string& eventName, DataEventHandlerFunction handler) override;
    void AddEventListener(int eventID, DataEventHandlerFunction handler) override;
    void AddEventListener(const std::string& eventName, DatasEventHandlerFunction handler) override;
    void AddEventListener(int eventID, DatasEventHandlerFunction handler) override;

    // Removes the first equal listener (same target and method); absent ones change nothing.
    void RemoveEventListener(const std::string& eventName, const EventHandlerFunction& handler) override;
    void RemoveEventListener(int eventID, const EventHandlerFunction& handler) override;
    void RemoveEventListener(const std::string& eventName, const DataEventHandlerFunction& handler) override;
    void RemoveEventListener(int eventID, const DataEventHandlerFunction& handler) override;
    void RemoveEventListener(const std::string& eventName, const DatasEventHandlerFunction& handler) override;
    void RemoveEventListener(int eventID, const DatasEventHandlerFunction& handler) override;

    void Dispatch(int eventID) override;
    void Dispatch(int eventID, const Boxed& data) override;
    // The array itself is the data.
    void Dispatch(int eventID, const std::vector<Boxed>& data) override;
    void Dispatch(const std::string& eventName) override;
    void Dispatch(const std::string& eventName, const Boxed& data) override;
    void Dispatch(const std::string& eventName, const std::vector<Boxed>& data) override;

    // Empties the no-data and data maps; the datas map keeps its entries.
    void ClearEvents() override;

    // The ID the by-name overloads use for a name (stable for the whole run).
    static int NameToID(const std::string& eventName);

private:
    EventDispatcher() = default;
    void Dispatch(int eventID, const Boxed& data, const std::string& eventName);
};

}  // namespace corvane
