/*
 * Brings the profile to the level and gear expected at a stage: first the level, then one new
 * piece for each of the four types, each replacing what was worn.
 */
#include "app/bot/ExpectedGear.h"

#include <algorithm>
#include <vector>

#include "data/ReadJson.h"
#include "profile/PlayerData.h"

namespace corvane::bot {

namespace {

// Returns the first table row of the type, except for type 4, where a matching ring is preferred
// and the first ring is the fallback. Null when the type has no row.
const weaponTable* KindFor(const ReadJson& data, int type) {
    const weaponTable* first = nullptr;
    for (const auto& kind : data.WeaponTables) {
        if (kind.type != type) continue;
        if (!first) first = &kind;
        if (type != 4) return &kind;
        // Of the rings, the sword's: the family every stage starts with.
        for (const auto& a : data.Attributes)
            if (a.id == kind.attrId1 && a.attrName.value_or("") == "swordAtk") return &kind;
    }
    return first;
}

}  // namespace

// Stage 1 gives 1, stage 4 gives 7; the lower bound catches stage 0 and below.
int ExpectedGear::ExpectedLevel(int stage) { return std::max(1, 2 * stage - 1); }

void ExpectedGear::Equip(int stage) {
    ReadJson* data = ReadJson::Instance();
    PlayerData* profile = PlayerData::Instance();
    if (!data || !profile) return;
    const int top = std::max(1, int(data->LvItemDatas.size()));
    // Capped at the number of rows in the level table.
    const int level = std::min(ExpectedLevel(stage), top);
    if (profile->LV() < level) profile->SetLV(level);
    for (int type = 1; type <= 4; ++type) {
        const weaponTable* kind = KindFor(*data, type);
        if (!kind) continue;
        // Loops over a copy of the worn list, so taking a piece off cannot disturb the iteration.
        for (const auto& worn : std::vector<EquipMentPtr>(profile->equipment_Equiped()))
            if (worn && worn->_weaponTable && worn->_weaponTable->type == type) worn->UnfixEquip();
        EquipMentPtr item = profile->CreatEquip(*kind, kQuality);
        if (!item) continue;
        for (int i = 0; i < kEnhance; ++i) item->AddEnhance();
        item->AppareEquip();
    }
}

}  // namespace corvane::bot
