// Checks the English strings of an assets folder (strings/en.json, keyed by the Chinese text): every
// text the layouts and the tables can put on a screen, and every caption and pattern of the code
// (ScreenTexts::CodeTexts), has an entry, and an entry keeps its pattern's numbered places.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

class StringsValidator {
public:
    // One line per problem, naming the entry and where its text is shown; empty when all is well.
    static std::vector<std::string> Validate(const std::filesystem::path& assetsDir, int* entryCount = nullptr);
    // The table members the screens show: (table, member).
    static const std::vector<std::pair<std::string, std::string>>& ShownTableMembers();
};

}  // namespace corvane
