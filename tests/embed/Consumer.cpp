// The consumer of the embedded game: reads the shipped tables through the game's own reader, from the
// assets folder the game knows (its own tree, not the consumer's), and makes an engine.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/TableParser.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"

int main() {
    corvane::platform::Engine engine(1);
    const std::filesystem::path tables =
        std::filesystem::path(corvane::platform::AssetCatalogue::DefaultAssetsRoot()) / "tables";
    int rows = 0;
    corvane::ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        std::ifstream in(tables / (std::string(key) + ".json"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rows += int(corvane::ParseTable<R>(key, text.str()).size());
    });
    std::printf("embedded: %d rows in 25 tables from %s\n", rows, tables.string().c_str());
    return rows > 0 ? 0 : 1;
}
