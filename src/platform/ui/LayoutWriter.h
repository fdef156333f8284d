// Writes a widget tree as a layout document (the format LayoutDocument reads): what a screen built in
// code or changed at run time looks like as data. Members equal to a widget's defaults are left out;
// colours equal to a colour of the style sheet are written by its name when a sheet is given.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace corvane::platform {

class GameObject;
class LayoutComponents;
class LayoutStyles;

class LayoutWriter {
public:
    LayoutWriter(const LayoutComponents* components, const LayoutStyles* styles) : components_(components), styles_(styles) {}

    nlohmann::ordered_json Write(const GameObject& root) const;

private:
    nlohmann::ordered_json Node(const GameObject& go, const GameObject& root) const;
    nlohmann::ordered_json ColorValue(const struct Color& c) const;
    const LayoutComponents* components_;
    const LayoutStyles* styles_;
};

}  // namespace corvane::platform
