// The shipped tables as the benchmarks read them, straight from the assets folder (outside any timing).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableParser.h"
#include "platform/AssetCatalogue.h"
#include "platform/WholeFile.h"

namespace corvane::bench {

inline std::string ShippedTableText(std::string_view key) {
    const auto path = std::filesystem::path(platform::AssetCatalogue::DefaultAssetsRoot()) / "tables" / (std::string(key) + ".json");
    return platform::WholeFile::Read(path).TakeText();
}

template <class R>
std::vector<R> ShippedRows() {
    const std::string key(TableKeyOf<R>());
    return ParseTable<R>(key, ShippedTableText(key));
}

}  // namespace corvane::bench
