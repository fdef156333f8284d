// The save record's JSON text: writing it exactly, reading it back, and reporting a text that cannot be read.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "profile/SaveData.h"

namespace corvane {

// A save text that cannot be read. member() is the path of the failing value ("Equipment_Has[0].qualityInt"),
// "" when the text as a whole is at fault.
class SaveJsonError : public std::runtime_error {
public:
    SaveJsonError(std::string member, std::string problem);
    const std::string& member() const { return member_; }
    const std::string& problem() const { return problem_; }

private:
    std::string member_;
    std::string problem_;
};

class SaveJson {
public:
    // One compact line; writing what Read returned gives the text that was read, byte for byte.
    static std::string Write(const SaveData& data);
    // Replaces `out` with the text, reusing its storage.
    static void Write(const SaveData& data, std::string& out);

    // A new record from the text. Unknown members are skipped, missing ones keep their defaults, and a null
    // item in the bag or the worn list (which older builds could write) is skipped with a warning.
    // Throws SaveJsonError for text that is not one JSON object (a NUL byte or anything after the object
    // included), a number no double can hold (1e400), or a member of the wrong type: the caller keeps the
    // text it has (a stored save that cannot be read must never be replaced by a default).
    static SaveData Read(std::string_view text);
    // As Read, but returns nullopt on failure and puts the reason in *error when given.
    static std::optional<SaveData> TryRead(std::string_view text, std::string* error = nullptr);
};

}  // namespace corvane
