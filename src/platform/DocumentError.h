// A designer's document (a layout, a model) that cannot be used: says which file, which place in it
// (a widget's or a part's path from the root) and which member, so a designer can go straight to the
// line. Each kind of document throws its own type, which names the place.
#pragma once
#include <stdexcept>
#include <string>

namespace corvane::platform {

class DocumentError : public std::runtime_error {
public:
    const std::string& file() const { return file_; }
    const std::string& member() const { return member_; }  // "text.fontSize"; empty when not one member
    const std::string& reason() const { return reason_; }  // what is wrong, without the place

protected:
    // `placeKind` is how the message names the place ("widget", "part").
    DocumentError(std::string file, const char* placeKind, std::string place, std::string member, const std::string& what)
        : std::runtime_error(Compose(file, placeKind, place, member, what)),
          file_(std::move(file)),
          place_(std::move(place)),
          member_(std::move(member)),
          reason_(what) {}

    const std::string& place() const { return place_; }  // empty for the whole file

private:
    static std::string Compose(const std::string& file, const char* placeKind, const std::string& place,
                               const std::string& member, const std::string& what) {
        std::string s = file;
        if (!place.empty()) s += std::string(": ") + placeKind + " " + place;
        if (!member.empty()) s += ": member " + member;
        return s + ": " + what;
    }
    std::string file_, place_, member_, reason_;
};

}  // namespace corvane::platform
