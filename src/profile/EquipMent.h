// One piece of equipment owned by the player: its kind, quality, level, enhancement, entries and score.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TableRecords.h"

namespace corvane {

struct SaveJsonEquipAccess;
class EquipMent;

using EquipMentPtr = std::shared_ptr<EquipMent>;

// Items are shared: the bag, the worn list and the screens refer to the same item, and an item changes in
// place (isEquip, enhance, Socer), so lists hold EquipMentPtr and never copies.
//
// Creation (the caller makes the id, see PlayerData::CreatEquip) takes its rows from ReadJson's tables and
// its random draws from the running engine's generator, so a seed reproduces an item:
//   1. empty entry list; 2. EquipId, _weaponTable; 3. _attribute (first Attribute with id = attrId1);
//   4. _icon (first icon with id = show); 5. qualityInt (the two-argument form draws 1..5 and logs it);
//   6. _weaponQuality; 7. isEquip = false; 8. _weaponLv (given level, else PlayerData's LV now);
//   9. enhance = 0; 10. quality 3-5: one entry drawn from the weaponEntry rows of that quality, quality 5 a
//   second one, each an index in [0, n - 1) so the last gathered row is never drawn (n = 1 gives row 0).
// A row that no table has stays nullopt; the operations that need it then throw std::runtime_error naming
// the row. A quality 3-5 item with no weaponEntry row of its quality throws before it exists.
class EquipMent : public std::enable_shared_from_this<EquipMent> {
public:
    // An empty item (no entries, no rows); used when reading a save.
    EquipMent() = default;
    // Random quality 1..5; level = the profile's level.
    EquipMent(OptString equipId, const weaponTable& kind);
    // Given quality and level.
    EquipMent(OptString equipId, const weaponTable& kind, int quality, int lv);
    // Given quality; level = the profile's level.
    EquipMent(OptString equipId, const weaponTable& kind, int quality);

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

    // Wear / take off: isEquip, then the profile moves the item between its lists (two saves each).
    // The item must be held by an EquipMentPtr (throws std::logic_error otherwise, changing nothing).
    void AppareEquip();
    void UnfixEquip();

    // Enhancement level +1 (the enhance screen checks the top); -1 unless that would go below 0.
    void AddEnhance();
    void DesEnhance();

    // The main stat at the current enhancement level, and one level higher (shown before enhancing):
    // quality coe x (level bonus + base value, in single precision) x (1 + increase of the weaponIntensify
    // row at that index) x attribute coe. Flat attributes (per == "") take weaponLv.coe, all others
    // coeIsPer. Throws std::runtime_error when a row is missing or the index is past the table.
    double GetAtk() const;
    double GetAddAtk() const;

    // Main stat x scoreValue plus each entry's value x its attribute's coe; stored in Socer.
    // An entry id that no weaponEntry row (or its attribute no Attribute row) has counts 0.
    double GetScore();

    // The unenhanced bag items of this item's level, quality and type, in bag order (this item included
    // when it is in the bag and unenhanced); logs "没有可以合成的装备" when the bag has no unenhanced item.
    std::vector<EquipMentPtr> GetPopup() const;

private:
    friend struct SaveJsonEquipAccess;  // the save reader restores enhance and attr

    // The creation steps; a quality or level not given is drawn / taken from the profile at its step.
    void Create(OptString equipId, const weaponTable& kind, std::optional<int> quality, std::optional<int> lv);
    // The main stat with the weaponIntensify row at `intensifyIndex`; `withScore` also multiplies scoreValue.
    double MainStat(int intensifyIndex, bool withScore) const;
    std::string Describe() const;  // "item <id>", for error messages
};

}  // namespace corvane
