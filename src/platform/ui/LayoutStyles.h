// The shared style sheet of the screens: named colours, font sizes, generated pictures and looks (a
// look is a set of widget members that a widget takes before its own, such as every button's colour
// and tap sound). Read from one JSON document:
//
//   { "colors":    { "panel": "#3B2E29F5" },
//     "fontSizes": { "caption": 44 },
//     "sprites":   { "tab_on": { "fill": "#9E6B33", "border": "#FADB80", "width": 64, "height": 64, "borderPx": 4 } },
//     "looks":     { "button": { "image": { "color": "button" }, "button": {}, "components": ["PlayTapMusic"] } } }
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace corvane::platform {

class Sprite;

class LayoutStyles {
public:
    // Throws LayoutError naming `file` and the member when the sheet is malformed.
    static LayoutStyles Parse(const std::string& text, const std::string& file);

    const std::string& file() const { return file_; }
    std::optional<Color> ColorNamed(const std::string& name) const;
    std::optional<int> FontSizeNamed(const std::string& name) const;
    // The generated picture of that name (made once per sheet and shared), or null.
    std::shared_ptr<Sprite> SpriteNamed(const std::string& name) const;
    const nlohmann::ordered_json* LookNamed(const std::string& name) const;

    // The name of a colour of the sheet equal to `c` in 8-bit channels, or empty.
    std::string NameOfColor(const Color& c) const;
    const std::map<std::string, Color>& colors() const { return colors_; }

    // "#RRGGBB" or "#RRGGBBAA"; nullopt when malformed.
    static std::optional<Color> ParseHex(const std::string& s);
    static std::string ToHex(const Color& c);  // "#RRGGBBAA"

private:
    std::string file_;
    std::map<std::string, Color> colors_;
    std::map<std::string, int> fontSizes_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, nlohmann::ordered_json> looks_;
};

}  // namespace corvane::platform
