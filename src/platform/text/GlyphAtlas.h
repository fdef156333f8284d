// Every glyph the labels show, rasterised once per pixel size into one square page of 8-bit
// coverage, so all text draws from a single texture. Glyphs are packed in shelves (rows of the
// tallest glyph so far) with a pixel of space around each, which keeps linear filtering from
// bleeding a neighbour in. A small solid block at the top-left corner lets plain-colour quads
// share the page too. When the page is full it is cleared and refilled by the glyphs asked for
// next; `generation` says when that happened, so anything holding glyph places lays out again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace corvane::platform {

class Font;

class GlyphAtlas {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the page; zero size for a space
        int left = 0, top = 0;                    // from the pen to the bitmap's top-left, y down
        int advance = 0;
    };
    struct Region {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    static constexpr int kSolid = 4;  // the solid block's side

    explicit GlyphAtlas(const Font& font, int size = 2048);

    // The glyph at this size, rasterised on first use; null when the page has no room left for it
    // (Clear and ask again).
    const Glyph* Find(uint32_t codepoint, int pixelSize);
    void Clear();

    const Font& font() const { return font_; }
    int size() const { return size_; }
    const uint8_t* coverage() const { return pixels_.data(); }
    int generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }
    size_t rasterised() const { return rasterised_; }  // since the atlas was made
    // What changed since the last call (the whole page after a Clear).
    Region TakeDirty();
    // The centre of the solid block, in page pixels.
    float solidCentre() const { return kSolid / 2.0f; }

private:
    bool Place(int w, int h, int& x, int& y);
    void MarkDirty(int x0, int y0, int x1, int y1);

    const Font& font_;
    int size_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
    size_t rasterised_ = 0;
    Region dirty_;
};

}  // namespace corvane::platform
