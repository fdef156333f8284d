// PlayerData's attribute and buff operations: the worn equipment's totals and the stage's buff values.
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "profile/PlayerData.h"

namespace corvane {

namespace {

// The one attribute id whose increase AddBuff also announces through the event dispatcher and the
// log; other ids only change BuffDic.
constexpr int kInGameExpAttribute = 9;

// Linear search where the first of duplicate ids wins. The result points into the table itself, so
// it is usable only while that vector is not changed.
template <class R>
const R* FirstById(const std::vector<R>& rows, int id) {
    for (const R& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

// Flat attributes keep two decimals, all others (an absent `per` included) a whole number; always down.
double Cut(double x, const OptString& per) {
    // With an empty `per`, 0.129 becomes 12.9, then 12, then 0.12.
    if (per.has_value() && per->empty()) return std::floor(x * 100) / 100;
    // Floor goes towards negative infinity, so 2.9 gives 2 but -0.5 gives -1.
    return std::floor(x);
}

const BuffTable& BuffRow(int buffId) {
    const BuffTable* row = FirstById(ReadJson::Instance()->BuffTables, buffId);
    if (!row) throw std::out_of_range("table \"buffTable\" has no row with id " + std::to_string(buffId));
    return *row;
}

// The three slots of a buff row, each with the attribute it names (skipped when none) and value x coe.
template <class F>
void ForEachSlot(const BuffTable& row, F&& apply) {
    const auto& attributes = ReadJson::Instance()->Attributes;
    const std::pair<int, double> slots[] = {
        {row.attrId1, row.attrValue1}, {row.attrId2, row.attrValue2}, {row.attrId3, row.attrValue3}};
    for (const auto& [attrId, value] : slots)
        if (const Attribute* a = FirstById(attributes, attrId)) apply(a->id, value * a->coe);
}

}  // namespace

// Recomputed from the worn items on every call. Each contribution is cut before it is summed, so
// two whole-number contributions of 1.6 give 2, not 3.
double PlayerData::GetAttr(int id) const {
    const ReadJson& tables = *ReadJson::Instance();
    double total = 0.0;
    for (const EquipMentPtr& item : equipment_Equiped()) {
        if (item->_attribute && item->_attribute->id == id) total += Cut(item->GetAtk(), item->_attribute->per);
        for (int e : item->Attr()) {
            const weaponEntry* entry = FirstById(tables.WeaponEntries, e);
            if (!entry || entry->attrId1 != id) continue;
            const Attribute* a = FirstById(tables.Attributes, entry->attrId1);
            if (!a) continue;
            total += Cut(entry->attrValue1 * a->coe, a->per);
        }
    }
    return total;
}

double PlayerData::GetBuffValue(int id) const {
    auto it = BuffDic.find(id);
    return it == BuffDic.end() ? 0.0 : it->second;
}

// An unknown buff id throws before BuffDic is touched.
void PlayerData::AddBuffDic(int buffId) {
    ForEachSlot(BuffRow(buffId), [this](int id, double number) { AddBuff(id, number); });
}

void PlayerData::AddBuff(int id, double number) {
    auto it = BuffDic.find(id);
    if (it != BuffDic.end())
        it->second += number;
    else
        BuffDic.emplace(id, number);
    // BuffDic is updated first, so a listener that reads the buff value sees the new total, while
    // the event itself carries just the increase.
    if (id == kInGameExpAttribute) {
        EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GET_EXP_IN_GAME, Boxed(number));
        platform::Debug::Log("ExpInGame增加:" + platform::ToString(number) + "现有+" + platform::ToString(ExpInGame()));
    }
}

// Recomputes the amounts from the table row, so it cancels an earlier AddBuffDic only while the
// row and its attributes' coe are unchanged.
void PlayerData::DesBuffDic(int buffId) {
    ForEachSlot(BuffRow(buffId), [this](int id, double number) { DesBuff(id, number); });
}

void PlayerData::DesBuff(int id, double number) {
    auto it = BuffDic.find(id);
    // An id that was never added is ignored, and an entry that drops to zero stays in BuffDic.
    if (it != BuffDic.end()) it->second -= number;
}

void PlayerData::ClearBuff() { BuffDic.clear(); }

}  // namespace corvane
