// One piece of equipment owned by the player: its kind, quality, level, enhancement, entries and score.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "data/TableRecords.h"

namespace corvane {

struct SaveJsonEquipAccess;

// Items are shared: the bag, the worn list and the screens refer to the same item, and an item changes in
// place (isEquip, enhance, Socer), so lists hold EquipMentPtr and never copies.
class EquipMent {
public:
    // An empty item (no entries, no rows); used when reading a save.
    EquipMent() = default;

    // Fields in declaration order; the save text writes them in this order after the properties below.
    OptString EquipId;
    // Row copies: an item keeps the values it was created or saved with. nullopt = no matching row.
    std::optional<weaponTable> _weaponTable;
    std::optional<Attribute> _attribute;
    std::optional<icon> _icon;
    std::optional<weaponQuality> _weaponQuality;
    bool isEquip = false;
    std::optional<weaponLv> _weaponLv;

private:
    int enhance = 0;        // enhancement level, 0 for a new item
    std::vector<int> attr;  // weaponEntry ids, 0 to 2 of them

public:
    double Socer = 0;  // the score as last computed
    int qualityInt = 0;

    // Read-only properties, in declaration order.
    const std::optional<weaponLv>& GetWeaponLv() const { return _weaponLv; }
    const std::optional<Attribute>& GetAttribute() const { return _attribute; }
    const std::optional<weaponQuality>& GetWeaponQuality() const { return _weaponQuality; }
    int GetEnhance() const { return enhance; }
    const std::vector<int>& Attr() const { return attr; }
    const OptString& GetEquipId() const { return EquipId; }

private:
    friend struct SaveJsonEquipAccess;  // the save reader restores enhance and attr
};

using EquipMentPtr = std::shared_ptr<EquipMent>;

}  // namespace corvane
