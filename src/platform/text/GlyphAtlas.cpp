/*
 * Packs rasterised glyphs into one coverage page and tracks the rectangle changed since TakeDirty
 * last emptied it. On a miss, Find has Place pick a spot, copies the bitmap in row by row and
 * widens the dirty box. Clear sets up the starting page for the constructor as well, and it
 * invalidates the Glyph pointers handed out before.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Font.h"

namespace corvane::platform {

namespace {
constexpr int kPad = 1;
}

GlyphAtlas::GlyphAtlas(const Font& font, int size) : font_(font), size_(std::max(size, 64)) { Clear(); }

void GlyphAtlas::Clear() {
    pixels_.assign(size_t(size_) * size_t(size_), 0);
    for (int y = 0; y < kSolid; ++y) std::memset(&pixels_[size_t(y) * size_t(size_)], 255, kSolid);
    glyphs_.clear();
    shelfX_ = kSolid + kPad;
    shelfY_ = 0;
    shelfHeight_ = kSolid;
    ++generation_;
    dirty_ = {0, 0, size_, size_};
}

void GlyphAtlas::MarkDirty(int x0, int y0, int x1, int y1) {
    // An empty box is replaced, not widened: its zeros would pull the union to the page's corner.
    if (dirty_.empty()) {
        dirty_ = {x0, y0, x1, y1};
        return;
    }
    dirty_ = {std::min(dirty_.x0, x0), std::min(dirty_.y0, y0), std::max(dirty_.x1, x1), std::max(dirty_.y1, y1)};
}

GlyphAtlas::Region GlyphAtlas::TakeDirty() {
    const Region r = dirty_;
    dirty_ = {};
    return r;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPad > size_ || h + kPad > size_) return false;
    // With size_ 64, shelfX_ 50 and w 20, 50 + 20 + 1 passes 64, so a new shelf opens below this
    // one's tallest glyph.
    if (shelfX_ + w + kPad > size_) {
        shelfY_ += shelfHeight_ + kPad;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(uint32_t codepoint, int pixelSize) {
    // Size in the low 16 bits, code point above: 0x41 at size 30 gives 0x41001E.
    const uint64_t key = (uint64_t(codepoint) << 16) | uint64_t(uint16_t(pixelSize));
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    Glyph g;
    g.advance = font_.Advance(codepoint, pixelSize);
    Font::Bitmap b = font_.Rasterise(codepoint, pixelSize);
    if (b.width > 0 && b.height > 0) {
        // Returning before the emplace leaves no entry, so the glyph is tried afresh after a
        // Clear.
        if (!Place(b.width, b.height, g.x, g.y)) return nullptr;
        for (int row = 0; row < b.height; ++row)
            std::memcpy(&pixels_[size_t(g.y + row) * size_t(size_) + size_t(g.x)], &b.coverage[size_t(row) * size_t(b.width)],
                        size_t(b.width));
        g.width = b.width;
        g.height = b.height;
        g.left = b.left;
        g.top = b.top;
        MarkDirty(g.x, g.y, g.x + g.width, g.y + g.height);
        ++rasterised_;
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace corvane::platform
