// Lays a label's coloured runs out in pixels from the glyph atlas: lines break at '\n' and where the
// next character would pass the wrap width: beside any Chinese character, and between words of Latin
// letters at a space (a word wider than the whole line breaks between its letters); a space where a
// line breaks is dropped. Each line sits left, centred or right within the widest one. Coordinates start at the label's
// top-left corner, y down; one line is the font's line skip high.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class GlyphAtlas;

class TextLayout {
public:
    struct Quad {
        float x = 0, y = 0, width = 0, height = 0;  // label pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;       // atlas, 0..1, v down (row 0 at v 0)
        Color color;
    };
    std::vector<Quad> quads;
    int width = 0, height = 0;
    int lines = 0;
    int generation = -1;  // the atlas page the places refer to

    // False when the atlas ran out of room on the way: what fits is laid out; clear the atlas and
    // lay out again.
    bool Build(GlyphAtlas& atlas, const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, TextAnchor align);

    // The next character of UTF-8 text at `i` (advanced past it); malformed bytes read as U+FFFD.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);
};

}  // namespace corvane::platform
