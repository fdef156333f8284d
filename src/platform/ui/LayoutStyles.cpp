/*
 * Turns the style sheet's JSON text into lookup tables for colours, font sizes, sprites and looks,
 * and stops with a LayoutError at the first member it cannot accept. Parse() fills the sections in
 * a fixed order, colours first, because sprites may name them. Sprites are painted pixel by pixel
 * during parsing and then shared by pointer, while looks are kept as raw JSON. The way back, from
 * a colour to its hex text or name, works on 8-bit channels, so colours that differ by less than a
 * step count as equal.
 */
#include "platform/ui/LayoutStyles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/Texture.h"
#include "platform/ui/LayoutError.h"
#include "platform/ui/Sprite.h"

namespace corvane::platform {

namespace {

// Clamps, then rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128, and
// a channel read from hex comes back as the same byte.
uint8_t Byte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Paints a filled rectangle with a frame borderPx wide. With 64 x 64 and 4, columns and rows 4 to
// 59 get the fill. A width of 0 leaves no frame, and one of half the side or more leaves no fill.
std::shared_ptr<Sprite> FlatSprite(const std::string& name, Color fill, Color border, int width, int height,
                                   int borderPx) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < borderPx || y < borderPx || x >= width - borderPx || y >= height - borderPx;
            const Color& c = edge ? border : fill;
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
        }
    auto sprite = Sprite::Create(std::make_shared<Texture>(name, width, height, std::move(rgba)));
    // The sprite carries its key in the sheet as its name, which is how LayoutWriter recognises it
    // and writes that key instead of a texture name.
    sprite->SetName(name);
    return sprite;
}

// A burst of soft white rays fading to nothing at the rim (the image's colour tints it).
std::shared_ptr<Sprite> RaySprite(const std::string& name, int rays, int size) {
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps pixel centres to the range -1 to 1 around the middle. With size 128, column 0
            // gives 0.5 / 64 - 1 = -0.992, and columns 63 and 64 lie evenly on both sides of zero.
            const float dx = (float(x) + 0.5f) / half - 1, dy = (float(y) + 0.5f) / half - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Swings between 0 and 1 once per ray around the circle. With a whole number of rays
            // the values meet at the angle where atan2 jumps from pi to -pi, so no seam shows.
            const float ray = 0.5f + 0.5f * std::cos(float(rays) * std::atan2(dy, dx));
            // Alpha falls in a line from the centre to the rim, and the gaps between rays keep a
            // fifth of it: at r = 0.5 a ray's middle has 0.5 and a gap 0.1. The corners lie beyond
            // r = 1, where max() holds the value at 0.
            const float a = std::max(0.0f, 1 - r) * (0.2f + 0.8f * ray);
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::min(1.0f, a) * 255.0f + 0.5f);
        }
    auto sprite = Sprite::Create(std::make_shared<Texture>(name, size, size, std::move(rgba)));
    sprite->SetName(name);
    return sprite;
}

}  // namespace

std::optional<Color> LayoutStyles::ParseHex(const std::string& s) {
    // The two allowed lengths guarantee whole digit pairs after the '#', so s[i + 1] below stays
    // inside the string. With six digits the fourth channel keeps its initial 1, which is opaque.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "#3B2E29F5" the first pair is 3 * 16 + 11 = 59, so red is 59 / 255.
        ch[k] = float(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string LayoutStyles::ToHex(const Color& c) {
    // Room for '#', eight digits and the closing null.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    return buf;
}

LayoutStyles LayoutStyles::Parse(const std::string& text, const std::string& file) {
    LayoutStyles sheet;
    sheet.file_ = file;
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw LayoutError(file, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) throw LayoutError(file, "", "", "the style sheet must be a JSON object");
    // An absent section is allowed and gives null; one that is present must be an object.
    auto section = [&](const char* name) -> const nlohmann::ordered_json* {
        auto it = doc.find(name);
        if (it == doc.end()) return nullptr;
        if (!it->is_object()) throw LayoutError(file, "", name, "must be an object");
        return &*it;
    };
    // Unknown names are refused, so a misspelt section is reported instead of being silently
    // ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k != "colors" && k != "fontSizes" && k != "sprites" && k != "looks")
            throw LayoutError(file, "", k, "unknown section (colors, fontSizes, sprites, looks)");
    }
    // Hex is tried first, then the colours read so far, so a string that is valid hex is not
    // looked up as a name.
    auto color = [&](const nlohmann::ordered_json& v, const std::string& member) {
        std::optional<Color> c;
        if (v.is_string()) {
            c = ParseHex(v.get<std::string>());
            if (!c) {
                auto named = sheet.colors_.find(v.get<std::string>());
                if (named != sheet.colors_.end()) c = named->second;
            }
        }
        if (!c) throw LayoutError(file, "", member, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or a colour name");
        return *c;
    };
    // Colours are read in document order, so one may name a colour above it but not one below. The
    // right side is evaluated before the entry is made, so a colour naming itself is refused as
    // well.
    if (auto* s = section("colors"))
        for (auto it = s->begin(); it != s->end(); ++it) sheet.colors_[it.key()] = color(*it, "colors." + it.key());
    if (auto* s = section("fontSizes"))
        for (auto it = s->begin(); it != s->end(); ++it) {
            if (!it->is_number_integer() || it->get<int>() <= 0)
                throw LayoutError(file, "", "fontSizes." + it.key(), "expected a positive whole number");
            sheet.fontSizes_[it.key()] = it->get<int>();
        }
    if (auto* s = section("sprites"))
        for (auto it = s->begin(); it != s->end(); ++it) {
            const std::string m = "sprites." + it.key();
            if (!it->is_object()) throw LayoutError(file, "", m, "must be an object");
            // Accepts 0, which suits borderPx; the callers check separately for members that must
            // be positive.
            auto whole = [&](const char* key, int fallback) {
                auto f = it->find(key);
                if (f == it->end()) return fallback;
                if (!f->is_number_integer() || f->get<int>() < 0)
                    throw LayoutError(file, "", m + "." + key, "expected a whole number");
                return f->get<int>();
            };
            for (auto f = it->begin(); f != it->end(); ++f)
                if (f.key() != "fill" && f.key() != "border" && f.key() != "width" && f.key() != "height" &&
                    f.key() != "borderPx" && f.key() != "rays")
                    throw LayoutError(file, "", m + "." + f.key(), "unknown member (fill, border, width, height, borderPx, rays)");
            // A member "rays" selects the burst picture, a square whose side is "width". Its
            // pixels are white, so no fill is asked for.
            if (it->contains("rays")) {
                const int rays = whole("rays", 0), size = whole("width", 128);
                if (rays <= 0 || size <= 0) throw LayoutError(file, "", m, "rays and width must be positive");
                sheet.sprites_[it.key()] = RaySprite(it.key(), rays, size);
                continue;
            }
            if (!it->contains("fill")) throw LayoutError(file, "", m + ".fill", "missing");
            const Color fill = color((*it)["fill"], m + ".fill");
            // Without a border colour the frame takes the fill, giving one plain area.
            const Color border = it->contains("border") ? color((*it)["border"], m + ".border") : fill;
            const int w = whole("width", 64), h = whole("height", 64);
            if (w <= 0 || h <= 0) throw LayoutError(file, "", m, "width and height must be positive");
            sheet.sprites_[it.key()] = FlatSprite(it.key(), fill, border, w, h, whole("borderPx", 4));
        }
    if (auto* s = section("looks"))
        for (auto it = s->begin(); it != s->end(); ++it) {
            if (!it->is_object()) throw LayoutError(file, "", "looks." + it.key(), "must be an object");
            // A look inside a look is refused, so looks cannot chain or form a loop.
            if (it->contains("name") || it->contains("children") || it->contains("look"))
                throw LayoutError(file, "", "looks." + it.key(), "a look holds widget members only (no name, children or look)");
            // Stored as written; its members are not checked here.
            sheet.looks_[it.key()] = *it;
        }
    return sheet;
}

std::optional<Color> LayoutStyles::ColorNamed(const std::string& name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> LayoutStyles::FontSizeNamed(const std::string& name) const {
    auto it = fontSizes_.find(name);
    if (it == fontSizes_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<Sprite> LayoutStyles::SpriteNamed(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// The pointer leads into this sheet's own map, so it must not outlive the sheet.
const nlohmann::ordered_json* LayoutStyles::LookNamed(const std::string& name) const {
    auto it = looks_.find(name);
    return it == looks_.end() ? nullptr : &it->second;
}

std::string LayoutStyles::NameOfColor(const Color& c) const {
    const std::string hex = ToHex(c);
    // The map is sorted by name, so of several names with the same colour the alphabetically first
    // is returned.
    for (const auto& [name, color] : colors_)
        if (ToHex(color) == hex) return name;
    return {};
}

}  // namespace corvane::platform
