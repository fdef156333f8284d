// The record handed to data listeners of the bus: event ID, event name and payload.
#pragma once
#include <string>
#include <utility>

#include "core/Boxed.h"

// The game's own namespace for this record keeps its name apart from any event-argument type of the
// engine or a UI library; game code writes Corvane::EventArgs.
namespace corvane::Corvane {

class EventArgs {
public:
    EventArgs() = default;
    EventArgs(int id, std::string name, Boxed data) : m_Id(id), m_Name(std::move(name)), m_Data(std::move(data)) {}
    explicit EventArgs(Boxed data) : m_Data(std::move(data)) {}

    int ID() const { return m_Id; }
    const std::string& Name() const { return m_Name; }  // empty for dispatches by ID
    const Boxed& Data() const { return m_Data; }
    void SetData(Boxed data) { m_Data = std::move(data); }

    void FillData(int id, std::string name, Boxed data) {
        m_Id = id;
        m_Name = std::move(name);
        m_Data = std::move(data);
    }

private:
    int m_Id = 0;
    std::string m_Name;
    Boxed m_Data;
    Boxed m_CurrentTarget;  // part of the record's shape; nothing sets or reads it
};

}  // namespace corvane::Corvane
