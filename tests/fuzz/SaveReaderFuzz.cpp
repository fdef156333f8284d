// Fuzz target: any bytes as a stored save text. Reading answers with a record or a SaveJsonError; a record
// that was read is written, and that text must read back to a record that writes the same text again
// (write(read(x)) is a fixed point). The two reading paths must agree: an integer beyond 64 bits in an
// unread member sends the same text down the other path, which must give the same record or error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "profile/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<corvane::SaveData> first = corvane::SaveJson::TryRead(text, &error);
    if (text.size() > 2 && text[0] == '{' && text[1] == '"') {
        const std::string other = "{\"Z\":100000000000000000000," + text.substr(1);
        std::string otherError;
        const std::optional<corvane::SaveData> second = corvane::SaveJson::TryRead(other, &otherError);
        const bool memberError = !first && error.rfind("save member ", 0) == 0;
        if (first.has_value() != second.has_value() ||
            (first && corvane::SaveJson::Write(*first) != corvane::SaveJson::Write(*second)) ||
            (memberError && error != otherError)) {
            std::fprintf(stderr, "the reading paths disagree:\n%s\n%s\n", error.c_str(), otherError.c_str());
            std::abort();
        }
    }
    if (!first) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = corvane::SaveJson::Write(*first);
    const std::optional<corvane::SaveData> second = corvane::SaveJson::TryRead(written, &error);
    if (!second) {
        std::fprintf(stderr, "our own text does not read back: %s\n%s\n", error.c_str(), written.c_str());
        std::abort();
    }
    const std::string again = corvane::SaveJson::Write(*second);
    if (again != written) {
        std::fprintf(stderr, "not a fixed point:\n%s\n%s\n", written.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
