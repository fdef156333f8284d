/*
 * Makes an equipment item from the data tables and computes its stats. Create copies the matching
 * rows into the item and draws bonus entry ids by quality; a missing attribute, quality or level
 * row is left empty and reported only when MainStat needs it. Attack and score both go through
 * MainStat, with enhance choosing the intensify row. Equipping and unequipping set the item's own
 * flag, then hand the item to PlayerData, while GetPopup picks merge candidates from the player's
 * items.
 */
#include "profile/EquipMent.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "data/ReadJson.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "profile/PlayerData.h"

namespace corvane {

namespace {

// Tables are looked up by id, first match.
template <class R, class Key>
const R* First(const std::vector<R>& rows, Key R::*member, const Key& value) {
    // The result points into rows, so it holds only while that vector is unchanged; an item that
    // keeps a row takes it through CopyOf.
    for (const R& row : rows)
        if (row.*member == value) return &row;
    return nullptr;
}

template <class R>
std::optional<R> CopyOf(const R* row) {
    return row ? std::optional<R>(*row) : std::nullopt;
}

// Only an empty `per` marks a flat attribute; absent counts as a percentage one.
bool IsFlat(const Attribute& a) { return a.per.has_value() && a.per->empty(); }

}  // namespace

EquipMent::EquipMent(OptString equipId, const weaponTable& kind) { Create(std::move(equipId), kind, std::nullopt, std::nullopt); }

EquipMent::EquipMent(OptString equipId, const weaponTable& kind, int quality, int lv) {
    Create(std::move(equipId), kind, quality, lv);
}

EquipMent::EquipMent(OptString equipId, const weaponTable& kind, int quality) {
    Create(std::move(equipId), kind, quality, std::nullopt);
}

void EquipMent::Create(OptString equipId, const weaponTable& kind, std::optional<int> quality, std::optional<int> lv) {
    const ReadJson& tables = *ReadJson::Instance();
    platform::Random& random = platform::Engine::Get().random();

    attr.clear();
    EquipId = std::move(equipId);
    _weaponTable = kind;
    _attribute = CopyOf(First(tables.Attributes, &Attribute::id, kind.attrId1));
    _icon = CopyOf(First(tables.Icons, &icon::id, kind.show));
    if (quality) {
        qualityInt = *quality;
    } else {
        // The upper bound is exclusive, so this rolls 1 to 5.
        qualityInt = random.Range(1, 6);
        platform::Debug::Log(platform::ToString(qualityInt));
    }
    _weaponQuality = CopyOf(First(tables.WeaponQualities, &weaponQuality::id, qualityInt));
    isEquip = false;
    const int level = lv ? *lv : PlayerData::Instance()->LV();
    _weaponLv = CopyOf(First(tables.WeaponLvs, &weaponLv::lv, level));
    enhance = 0;

    // Qualities 3 and 4 get one entry, 5 gets two and the others none. The two draws are
    // independent, so the same id can come up twice.
    if (qualityInt >= 3 && qualityInt <= 5) {
        std::vector<const weaponEntry*> pool;
        for (const weaponEntry& e : tables.WeaponEntries)
            if (e.quality == qualityInt) pool.push_back(&e);
        if (pool.empty())
            throw std::runtime_error("table \"weaponEntry\" has no row of quality " + std::to_string(qualityInt) +
                                     ": a quality " + std::to_string(qualityInt) + " item cannot be made");
        const int n = static_cast<int>(pool.size());
        // [0, n - 1): the last gathered row is never drawn; Range gives 0 when n is 1.
        const int draws = qualityInt == 5 ? 2 : 1;
        for (int k = 0; k < draws; ++k) attr.push_back(pool[static_cast<size_t>(random.Range(0, n - 1))]->id);
    }
}

std::string EquipMent::Describe() const { return "item " + (EquipId ? "\"" + *EquipId + "\"" : std::string("(no id)")); }

double EquipMent::MainStat(int intensifyIndex, bool withScore) const {
    if (!_weaponTable) throw std::runtime_error(Describe() + " has no weaponTable row");
    if (!_attribute)
        throw std::runtime_error(Describe() + ": no Attribute row with id " + std::to_string(_weaponTable->attrId1) +
                                 " (its main attribute)");
    if (!_weaponQuality)
        throw std::runtime_error(Describe() + ": no weaponQuality row for quality " + std::to_string(qualityInt));
    if (!_weaponLv) throw std::runtime_error(Describe() + " has no weaponLv row (its level)");
    const auto& rows = ReadJson::Instance()->WeaponIntensifies;
    if (intensifyIndex < 0 || static_cast<size_t>(intensifyIndex) >= rows.size())
        throw std::runtime_error("table \"weaponIntensify\" has no row at index " + std::to_string(intensifyIndex) +
                                 " (" + Describe() + " at enhancement " + std::to_string(enhance) + ")");
    const weaponIntensify& r = rows[static_cast<size_t>(intensifyIndex)];

    // A flat attribute grows by the level's coe, a percentage one by its coeIsPer.
    const float L = IsFlat(*_attribute) ? static_cast<float>(_weaponLv->coe) : _weaponLv->coeIsPer;
    const float bSingle = L + _weaponTable->attrValue1;  // single precision, then widened
    const double b = bSingle;
    // With L 10, attrValue1 5, quality coe 2, numericalIncrease 0.5 and attribute coe 1, this is 2
    // * 15 * 1.5 * 1 = 45; a scoreValue of 2 would make the score 90.
    double v = _weaponQuality->coe * b * (r.numericalIncrease + 1) * _attribute->coe;
    if (withScore) v *= _attribute->scoreValue;
    return v;
}

double EquipMent::GetAtk() const { return MainStat(enhance, false); }

// Previews the attack one enhancement higher without changing the item; at the last
// weaponIntensify row there is no next one and MainStat throws.
double EquipMent::GetAddAtk() const { return MainStat(enhance + 1, false); }

double EquipMent::GetScore() {
    double score = MainStat(enhance, true);
    const ReadJson& tables = *ReadJson::Instance();
    for (int e : attr) {
        const weaponEntry* entry = First(tables.WeaponEntries, &weaponEntry::id, e);
        if (!entry) continue;  // an entry the tables no longer have (an old save) scores nothing
        const Attribute* a = First(tables.Attributes, &Attribute::id, entry->attrId1);
        if (!a) continue;
        // Entries add their value times the attribute's coe, untouched by level, quality or
        // enhancement.
        score += entry->attrValue1 * a->coe;
    }
    // Socer holds the score as of the last call here; changing enhance does not refresh it.
    Socer = score;
    return score;
}

void EquipMent::AddEnhance() { ++enhance; }

void EquipMent::DesEnhance() {
    // Stops at 0, since MainStat uses enhance as a row index and throws on a negative one.
    if (enhance - 1 >= 0) --enhance;
}

void EquipMent::AppareEquip() {
    // PlayerData is given a shared pointer, so the item must already be owned by one. Otherwise
    // the lock gives null and this throws before the flag changes.
    EquipMentPtr self = weak_from_this().lock();
    if (!self) throw std::logic_error("EquipMent::AppareEquip: " + Describe() + " is not held by an EquipMentPtr");
    isEquip = true;
    PlayerData::Instance()->AppareEquip(self);
}

void EquipMent::UnfixEquip() {
    EquipMentPtr self = weak_from_this().lock();
    if (!self) throw std::logic_error("EquipMent::UnfixEquip: " + Describe() + " is not held by an EquipMentPtr");
    isEquip = false;
    PlayerData::Instance()->UnfixEquip(self);
}

std::vector<EquipMentPtr> EquipMent::GetPopup() const {
    std::vector<EquipMentPtr> plain;
    // Only items with no enhancement can be candidates; this item's own enhancement is not looked
    // at.
    for (const EquipMentPtr& item : PlayerData::Instance()->Equipment_Has())
        if (item->enhance == 0) plain.push_back(item);
    if (plain.empty()) {
        platform::Debug::Log("没有可以合成的装备");
        return {};
    }
    // An item without its level or kind row can be merged with nothing.
    const auto sameLevel = [this](const EquipMent& o) { return _weaponLv && o._weaponLv && o._weaponLv->lv == _weaponLv->lv; };
    const auto sameType = [this](const EquipMent& o) {
        return _weaponTable && o._weaponTable && o._weaponTable->type == _weaponTable->type;
    };
    std::vector<EquipMentPtr> out;
    // This item is not left out: if the player holds it unenhanced and its rows are present, it
    // matches itself. The move empties only the pointers in plain, not the player's list.
    for (EquipMentPtr& item : plain)
        if (sameLevel(*item) && item->qualityInt == qualityInt && sameType(*item)) out.push_back(std::move(item));
    return out;
}

}  // namespace corvane
