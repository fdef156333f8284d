// Reads one configuration table document into its records; the list of the 25 table keys and their types.
//
// Usage:
//   std::vector<weaponTable> rows = ParseTable<weaponTable>("weaponTable", text);   // throws TableError
//
//   ForEachTable([&](std::string_view key, auto type) {       // the 25 tables, in load order
//       using R = typename decltype(type)::type;               // e.g. BoxItemData for "box"
//       std::vector<R> rows = ParseTable<R>(key, LoadText(key));
//   });
//
//   TableKeys[i] (i < kTableCount), TableIndexOf("lv") -> 8, TableKeyOf<LvItemData>() -> "lv".
//
// Reading rules: members are matched by exact name; a missing member keeps the field's default (0, absent
// string, empty list); a member the record lacks is skipped. int fields take JSON integers only (3.0 and
// 2.5 are errors) within 32 bits; float/double fields take any JSON number that fits; string fields take a
// string or null (absent); int lists take an array of integers or null (empty). Anything else, a document
// that is not valid JSON (a NUL byte or anything after the array included, and a number no double can
// hold such as 1e400), not an array, or an element that is not an object fails the whole table with a
// TableError naming the table, the row (from 0) and the member.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/TableError.h"
#include "data/TableRecords.h"

namespace corvane {

inline constexpr std::size_t kTableCount = 25;

// The tables in the order their loads are started.
inline constexpr std::array<std::string_view, kTableCount> TableKeys = {
    "box",           "weaponTable", "attribute",  "icon",        "weaponQuality",
    "bless",         "sevenSignIn", "Exp_color",  "lv",          "weaponLv",
    "weaponEntry",   "weaponIntensify", "enemy",  "level",       "buffTable",
    "levelHpConfig", "eitherDrop",  "inGameLv",   "monsterDrop", "bossDrop",
    "triadsDrop",    "gameConfig",  "boxDrop",    "item",        "GM"};

// The record type of each entry of TableKeys, same order.
using TableRecordTypes =
    std::tuple<BoxItemData, weaponTable, Attribute, icon, weaponQuality, BlessItemData, SevenSignInItemData,
               Exp_color, LvItemData, weaponLv, weaponEntry, weaponIntensify, EnemyData, LevelData, BuffTable,
               LevelHpConfig, EitherDrop, InGameLevel, MonsterDrop, BossDrop, TriadsDrop, gameConfig, BoxDrop,
               Item, GM>;
static_assert(std::tuple_size_v<TableRecordTypes> == kTableCount);

// Tag handed to ForEachTable's visitor: `typename decltype(tag)::type` is the record type.
template <class R>
struct TableType {
    using type = R;
};

namespace detail {
template <class F, std::size_t... I>
constexpr void ForEachTableImpl(F& f, std::index_sequence<I...>) {
    (f(TableKeys[I], TableType<std::tuple_element_t<I, TableRecordTypes>>{}), ...);
}
template <class R, std::size_t... I>
constexpr std::size_t TableIndexOfType(std::index_sequence<I...>) {
    std::size_t found = kTableCount;
    ((std::is_same_v<R, std::tuple_element_t<I, TableRecordTypes>> ? (found = I, 0) : 0), ...);
    return found;
}
}  // namespace detail

// Calls f(key, TableType<R>{}) for the 25 tables in load order.
template <class F>
constexpr void ForEachTable(F&& f) {
    detail::ForEachTableImpl(f, std::make_index_sequence<kTableCount>{});
}

// Position of a key in TableKeys, or nullopt for a key that is not a table.
constexpr std::optional<std::size_t> TableIndexOf(std::string_view key) {
    for (std::size_t i = 0; i < kTableCount; ++i)
        if (TableKeys[i] == key) return i;
    return std::nullopt;
}

// The key of the table whose records are R.
template <class R>
constexpr std::string_view TableKeyOf() {
    constexpr std::size_t i = detail::TableIndexOfType<R>(std::make_index_sequence<kTableCount>{});
    static_assert(i < kTableCount, "not a table record type");
    return TableKeys[i];
}

// Parses a whole table document. tableKey only names the table in errors. Throws TableError.
template <class R>
std::vector<R> ParseTable(std::string_view tableKey, const std::string& jsonText);

// The same for a document already parsed (it must be an array of objects). Throws TableError.
template <class R>
std::vector<R> ParseTable(std::string_view tableKey, const nlohmann::json& document);

}  // namespace corvane
