// The highest progress score a player can reach: every stage of the level table won with every boss
// row of the level HP table killed (stage × bosses + bosses killed, the last stage counted in full).
#pragma once
#include <string>

namespace corvane::server {

class ScoreCeiling {
public:
    // The tables the server was built beside.
    static std::string DefaultTablesDir();
    // From "level.json" and "levelHpConfig.json" in `dir`; throws naming the file when it cannot.
    static int FromTables(const std::string& dir);
};

}  // namespace corvane::server
