// A layout document that cannot be used: names the file, the widget (its path from the root) and the
// member.
#pragma once
#include "platform/DocumentError.h"

namespace corvane::platform {

class LayoutError : public DocumentError {
public:
    LayoutError(std::string file, std::string widget, std::string member, const std::string& what)
        : DocumentError(std::move(file), "widget", std::move(widget), std::move(member), what) {}

    const std::string& widget() const { return place(); }  // "HomePanel/TopBar/coin"; empty for the whole file
};

}  // namespace corvane::platform
