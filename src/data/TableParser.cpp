/*
 * Turns a JSON array of row objects into a vector of records of one type. The text form parses
 * first and hands the document to the other form, which reads the elements in order through
 * RecordReader. Either way a RecordReadError leaves as a TableError that adds the table key and,
 * for a bad element, its row.
 */
#include "data/TableParser.h"

#include <nlohmann/json.hpp>

#include "data/RecordReader.h"

namespace corvane {

template <class R>
std::vector<R> ParseTable(std::string_view tableKey, const nlohmann::json& document) {
    if (!document.is_array())
        throw TableError(tableKey, TableError::kNoRow, "", RecordReader::Expected("array", document));
    RecordReader reader;
    std::vector<R> rows;
    rows.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        // A fresh record per element, so a member missing from this row keeps its default instead
        // of the previous row's value.
        R row{};
        try {
            reader.ReadObject(document[i], row, MemberPath{});
        } catch (const RecordReadError& e) {
            // One bad row fails the whole table; the row number is the zero-based array index.
            throw TableError(tableKey, static_cast<int>(i), e.member(), e.problem());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

template <class R>
std::vector<R> ParseTable(std::string_view tableKey, const std::string& jsonText) {
    nlohmann::json document;
    try {
        document = RecordReader::ParseDocument(jsonText);
    } catch (const RecordReadError& e) {
        throw TableError(tableKey, TableError::kNoRow, "", e.problem());
    }
    return ParseTable<R>(tableKey, document);
}

// Both forms for every table record type (the list of TableRecordTypes).
#define CORVANE_TABLE_PARSER(R)                                                        \
    template std::vector<R> ParseTable<R>(std::string_view, const std::string&);      \
    template std::vector<R> ParseTable<R>(std::string_view, const nlohmann::json&);
// The template bodies live in this file, so a new record type needs a line here.
CORVANE_TABLE_PARSER(BoxItemData)
CORVANE_TABLE_PARSER(weaponTable)
CORVANE_TABLE_PARSER(Attribute)
CORVANE_TABLE_PARSER(icon)
CORVANE_TABLE_PARSER(weaponQuality)
CORVANE_TABLE_PARSER(BlessItemData)
CORVANE_TABLE_PARSER(SevenSignInItemData)
CORVANE_TABLE_PARSER(Exp_color)
CORVANE_TABLE_PARSER(LvItemData)
CORVANE_TABLE_PARSER(weaponLv)
CORVANE_TABLE_PARSER(weaponEntry)
CORVANE_TABLE_PARSER(weaponIntensify)
CORVANE_TABLE_PARSER(EnemyData)
CORVANE_TABLE_PARSER(LevelData)
CORVANE_TABLE_PARSER(BuffTable)
CORVANE_TABLE_PARSER(LevelHpConfig)
CORVANE_TABLE_PARSER(EitherDrop)
CORVANE_TABLE_PARSER(InGameLevel)
CORVANE_TABLE_PARSER(MonsterDrop)
CORVANE_TABLE_PARSER(BossDrop)
CORVANE_TABLE_PARSER(TriadsDrop)
CORVANE_TABLE_PARSER(gameConfig)
CORVANE_TABLE_PARSER(BoxDrop)
CORVANE_TABLE_PARSER(Item)
CORVANE_TABLE_PARSER(GM)
#undef CORVANE_TABLE_PARSER

}  // namespace corvane
