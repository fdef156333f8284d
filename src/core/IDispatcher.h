// The bus interface: add and remove listeners of the three kinds, by event ID or by name, and dispatch.
#pragma once
#include <string>
#include <vector>

#include "core/Boxed.h"
#include "core/EventHandlers.h"

namespace corvane {

// Callers choose the event by an int or a string and the kind of listener by the handler's type,
// both settled by overload resolution. A concrete dispatcher has to implement each of these
// overloads, since they are pure virtual.
class IDispatcher {
public:
    virtual ~IDispatcher() = default;

    // Handlers are taken by value, so an implementation can move them into its storage.
    virtual void AddEventListener(const std::string& eventName, EventHandlerFunction handler) = 0;
    virtual void AddEventListener(int eventID, EventHandlerFunction handler) = 0;
    virtual void AddEventListener(const std::string& eventName, DataEventHandlerFunction handler) = 0;
    virtual void AddEventListener(int eventID, DataEventHandlerFunction handler) = 0;
    virtual void AddEventListener(const std::string& eventName, DatasEventHandlerFunction handler) = 0;
    virtual void AddEventListener(int eventID, DatasEventHandlerFunction handler) = 0;

    // The handler serves only as a description to match, so a newly built one with the same target
    // and method will do.
    virtual void RemoveEventListener(const std::string& eventName, const EventHandlerFunction& handler) = 0;
    virtual void RemoveEventListener(int eventID, const EventHandlerFunction& handler) = 0;
    virtual void RemoveEventListener(const std::string& eventName, const DataEventHandlerFunction& handler) = 0;
    virtual void RemoveEventListener(int eventID, const DataEventHandlerFunction& handler) = 0;
    virtual void RemoveEventListener(const std::string& eventName, const DatasEventHandlerFunction& handler) = 0;
    virtual void RemoveEventListener(int eventID, const DatasEventHandlerFunction& handler) = 0;

    // A plain value such as 5 converts to Boxed implicitly, while a std::vector<Boxed> matches the
    // array overload exactly and is preferred there over that conversion.
    virtual void Dispatch(int eventID) = 0;
    virtual void Dispatch(int eventID, const Boxed& data) = 0;
    virtual void Dispatch(int eventID, const std::vector<Boxed>& data) = 0;
    virtual void Dispatch(const std::string& eventName) = 0;
    virtual void Dispatch(const std::string& eventName, const Boxed& data) = 0;
    virtual void Dispatch(const std::string& eventName, const std::vector<Boxed>& data) = 0;

    virtual void ClearEvents() = 0;
};

}  // namespace corvane
