// Fuzz target: any bytes as a table document, read as the record type its first byte picks. The reader
// must answer with rows or a TableError, never crash, leak or hit undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/TableParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t pick = data[0] % corvane::kTableCount;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t i = 0;
    corvane::ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        if (i++ != pick) return;
        try {
            const auto rows = corvane::ParseTable<R>(key, text);
            (void)rows;
        } catch (const corvane::TableError& e) {
            if (e.table() != key || e.problem().empty()) std::abort();  // every error names its table
        }
    });
    return 0;
}
