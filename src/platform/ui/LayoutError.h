// A layout document that cannot be used: says which file, which widget (its path from the root) and
// which member, so a designer can go straight to the line.
#pragma once
#include <stdexcept>
#include <string>

namespace corvane::platform {

class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string file, std::string widget, std::string member, const std::string& what)
        : std::runtime_error(Compose(file, widget, member, what)),
          file_(std::move(file)),
          widget_(std::move(widget)),
          member_(std::move(member)) {}

    const std::string& file() const { return file_; }
    const std::string& widget() const { return widget_; }  // "HomePanel/TopBar/coin"; empty for the whole file
    const std::string& member() const { return member_; }  // "text.fontSize"; empty when not one member

private:
    static std::string Compose(const std::string& file, const std::string& widget, const std::string& member,
                               const std::string& what) {
        std::string s = file;
        if (!widget.empty()) s += ": widget " + widget;
        if (!member.empty()) s += ": member " + member;
        return s + ": " + what;
    }
    std::string file_, widget_, member_;
};

}  // namespace corvane::platform
