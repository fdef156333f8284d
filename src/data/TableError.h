// The error of a table document that cannot be read: names the table key, the row and the member.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane {

class TableError : public std::runtime_error {
public:
    static constexpr int kNoRow = -1;

    // table "K" row R member "M": problem   (row and member are left out when they do not apply)
    TableError(std::string_view table, int row, std::string_view member, std::string_view problem)
        : std::runtime_error(Format(table, row, member, problem)),
          table_(table),
          row_(row),
          member_(member),
          problem_(problem) {}

    const std::string& table() const { return table_; }
    int row() const { return row_; }                  // kNoRow for a document-level problem
    const std::string& member() const { return member_; }  // "" for a document- or row-level problem
    const std::string& problem() const { return problem_; }

private:
    static std::string Format(std::string_view table, int row, std::string_view member, std::string_view problem) {
        std::string s = "table \"";
        s.append(table).append("\"");
        if (row != kNoRow) s.append(" row ").append(std::to_string(row));
        if (!member.empty()) s.append(" member \"").append(member).append("\"");
        s.append(": ").append(problem);
        return s;
    }

    std::string table_;
    int row_;
    std::string member_;
    std::string problem_;
};

}  // namespace corvane
