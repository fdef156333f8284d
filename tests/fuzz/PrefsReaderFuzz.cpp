// Fuzz target: any bytes as the prefs file. Decoding answers with entries or a reason, never crashes; what
// decodes encodes to a file that decodes to the same entries. The checksum would keep almost every
// mutation at the end record, so each input is also tried with a correct end record put after it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/Prefs.h"

namespace {

using corvane::platform::Prefs;

void Check(const std::string& bytes) {
    std::map<std::string, std::string> entries;
    const std::string problem = Prefs::Decode(bytes, entries);
    if (!problem.empty()) {
        if (!entries.empty()) std::abort();  // a refused file yields nothing
        return;
    }
    std::map<std::string, std::string> again;
    if (!Prefs::Decode(Prefs::Encode(entries), again).empty() || again != entries) std::abort();
}

// "end <count> <crc>\n" for the entries before it, counting records the way the format writes them.
std::string WithEndRecord(const std::string& body) {
    size_t count = 0;
    for (size_t pos = body.find("\nk"); pos != std::string::npos; pos = body.find("\nk", pos + 1)) ++count;
    char end[64];
    const uint32_t crc = uint32_t(crc32_z(0L, reinterpret_cast<const Bytef*>(body.data()), body.size()));
    std::snprintf(end, sizeof end, "end %zu %08x\n", count, crc);
    return body + end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(WithEndRecord(bytes));
    Check(WithEndRecord("corvane-prefs 1\n" + bytes));
    return 0;
}
