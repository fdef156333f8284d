// A model document that cannot be used: names the file, the part (its path from the root) and the
// member.
#pragma once
#include "platform/DocumentError.h"

namespace corvane::platform {

class ModelError : public DocumentError {
public:
    ModelError(std::string file, std::string part, std::string member, const std::string& what)
        : DocumentError(std::move(file), "part", std::move(part), std::move(member), what) {}

    const std::string& part() const { return place(); }  // "Monster_Wolf/Body"; empty for the whole file
};

}  // namespace corvane::platform
