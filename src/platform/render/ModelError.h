// A model document that cannot be used: says which file, which part (its path from the root) and which
// member, so a designer can go straight to the line.
#pragma once
#include <stdexcept>
#include <string>

namespace corvane::platform {

class ModelError : public std::runtime_error {
public:
    ModelError(std::string file, std::string part, std::string member, const std::string& what)
        : std::runtime_error(Compose(file, part, member, what)),
          file_(std::move(file)),
          part_(std::move(part)),
          member_(std::move(member)),
          reason_(what) {}

    const std::string& file() const { return file_; }
    const std::string& part() const { return part_; }      // "Monster_Wolf/Body"; empty for the whole file
    const std::string& member() const { return member_; }  // "components[1].height"; empty when not one member
    const std::string& reason() const { return reason_; }  // what is wrong, without the place

private:
    static std::string Compose(const std::string& file, const std::string& part, const std::string& member,
                               const std::string& what) {
        std::string s = file;
        if (!part.empty()) s += ": part " + part;
        if (!member.empty()) s += ": member " + member;
        return s + ": " + what;
    }
    std::string file_, part_, member_, reason_;
};

}  // namespace corvane::platform
