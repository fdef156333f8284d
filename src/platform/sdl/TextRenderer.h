// Labels drawn through SDL2_ttf: each distinct label (text runs, colours, pixel size, wrap width) is
// laid out and rendered once into an RGBA texture and reused while it keeps being drawn. The font is
// the setting "font_path", else the first CJK font found among the usual system places; lines wrap
// at the label's width (between any two characters, as Chinese text does) and at '\n'.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace corvane::platform::sdl {

class TextRenderer {
public:
    static constexpr const char* kFontSetting = "font_path";

    struct Label {
        GLuint texture = 0;
        int width = 0, height = 0;  // pixels
        int64_t lastUsed = 0;
        // What it shows, compared on every hit (the map is keyed by a hash of it).
        std::vector<TextRun> runs;
        int pixelSize = 0, wrapWidth = 0;
        TextAnchor align{};
    };

    TextRenderer();
    ~TextRenderer();

    // Opens the font; false (logged once) when none can be read: labels then draw as placeholders.
    bool Open(const std::string& fontPath);
    bool ok() const { return !path_.empty(); }
    const std::string& fontPath() const { return path_; }
    static std::string FindFont(const std::string& setting);

    // The texture of the runs at `pixelSize`, wrapped at `wrapWidth` pixels (0 = no wrapping), lines
    // placed by `align` (left / centre / right of the widest line). Null texture for empty text.
    const Label& Get(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, TextAnchor align, int64_t frame);
    // Frees labels not drawn for `frames` frames.
    void Sweep(int64_t frame, int64_t frames = 120);
    size_t cached() const { return labels_.size(); }

private:
    TTF_Font* Font(int pixelSize);
    int Advance(TTF_Font* f, int pixelSize, const std::string& glyph);

    std::string path_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, int> advances_;  // "size:glyph" -> width
    // Keyed by a hash of the label's content, so a frame that draws the same labels again builds no
    // key and allocates nothing.
    std::unordered_map<uint64_t, Label> labels_;
    Label empty_;
};

}  // namespace corvane::platform::sdl
