// Checks a folder of the 25 tables (and the icon pictures they name): schema, cross-references, row rules.
//
//   std::vector<TableProblem> problems = TableValidator::Validate("assets/tables");   // art: assets/art
//   for (auto& p : problems) std::puts(p.Line().c_str());
//
// Every problem names the table key, the row index (from 0) and the member. A problem with the table as
// a whole (a required row or key that is missing, too few rows of a kind) names the row where one would
// be added, that is the table's row count. Only a document that cannot be read at all has no row ("-").
// The schema check is the game's own table reader (ParseTable) plus the exact member set: a member
// missing from a row, or one that the record does not have, is reported (the game would silently
// default or skip it). The "level" rows may carry one extra string member, the scene template.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

struct TableProblem {
    static constexpr int kNoRow = -1;

    std::string table;   // the table key, e.g. "buffTable"
    int row = kNoRow;    // row index from 0
    std::string member;  // "" when no member applies
    std::string what;

    // "table <key> row <i> member <m>: <what>" ("-" for a missing row or member).
    std::string Line() const;
};

class TableValidator {
public:
    // tablesDir holds <key>.json for the 25 keys. artDir holds icons/<icon.text>.png and
    // quality/<n>.png; empty means <tablesDir>/../art.
    static std::vector<TableProblem> Validate(const std::filesystem::path& tablesDir,
                                              const std::filesystem::path& artDir = {});

    // The same, as problem lines.
    static std::vector<std::string> ValidateLines(const std::filesystem::path& tablesDir,
                                                  const std::filesystem::path& artDir = {});

    // The 54 attribute keys the attribute getters read.
    static const std::vector<std::string>& AttributeKeys();
    // The 30 keys the console rows may show (GetValue).
    static const std::vector<std::string>& GetValueKeys();
};

}  // namespace corvane
