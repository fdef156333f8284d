/*
 * Derives the score limit by counting rows of two JSON tables; a missing or malformed table, no
 * stages or no boss rows throws, so a limit of zero never comes out.
 */
#include "server/ScoreCeiling.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace corvane::server {

namespace {

nlohmann::json ReadArray(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    // Bad JSON gives a discarded value here instead of throwing, and is_array refuses it.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_array()) throw std::runtime_error(file + " is not a JSON array");
    return j;
}

}  // namespace

std::string ScoreCeiling::DefaultTablesDir() { return CORVANE_SERVER_TABLES; }

int ScoreCeiling::FromTables(const std::string& dir) {
    const auto stages = ReadArray(dir + "/level.json");
    const auto hp = ReadArray(dir + "/levelHpConfig.json");
    int bosses = 0;
    for (const auto& row : hp)
        if (row.is_object() && row.value("isBoss", 0) == 1) ++bosses;
    if (stages.empty() || bosses == 0) throw std::runtime_error(dir + ": no stages or no boss rows");
    // 10 stages and 3 boss rows give 10 × 3 + 3 = 33.
    return int(stages.size()) * bosses + bosses;
}

}  // namespace corvane::server
