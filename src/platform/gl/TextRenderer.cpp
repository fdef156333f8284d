/*
 * Turns styled text runs into cached quad layouts and keeps the GL copy of the glyph page in step
 * with them. Open must succeed first; until then Layout returns null and Texture returns 0. Layout
 * may add glyphs to the CPU-side atlas, and Texture later copies the changed region to GL, so it
 * has to run between laying out and drawing. The atlas generation ties the two together: a layout
 * built for another generation is rebuilt when next requested.
 */
#include "platform/gl/TextRenderer.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"

namespace corvane::platform::gl {

TextRenderer::TextRenderer(int atlasSize) : atlasSize_(atlasSize) {}

TextRenderer::~TextRenderer() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::string TextRenderer::FindFont(const std::string& setting) { return Font::Find(setting); }

bool TextRenderer::Open(const std::string& fontPath) {
    auto font = std::make_unique<Font>();
    std::string why;
    if (!font->Open(fontPath, &why)) {
        // On failure the renderer falls back to its unopened state. The atlas was built from
        // *font_, so it is released before the font.
        Debug::LogError("font '" + fontPath + "' " + why +
                        "; texts are drawn as magenta boxes. Install fonts-wqy-microhei or set font_path");
        path_.clear();
        atlas_.reset();
        font_.reset();
        return false;
    }
    // Cached quads point into the old page, and a new atlas could carry a generation number they
    // also hold, so they must go.
    labels_.clear();
    atlas_.reset();
    font_ = std::move(font);
    atlas_ = std::make_unique<GlyphAtlas>(*font_, atlasSize_);
    path_ = fontPath;
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_->size(), atlas_->size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return true;
}

float TextRenderer::solidUv() const { return atlas_ ? atlas_->solidCentre() / float(atlas_->size()) : 0.0f; }

GLuint TextRenderer::Texture() {
    if (!atlas_) return 0;
    const GlyphAtlas::Region r = atlas_->TakeDirty();
    if (r.empty()) return texture_;
    // White with the coverage as alpha: the vertex colour gives each run its colour.
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    // Four bytes per texel: a 30 by 20 region takes 2400. The buffer is a member so its capacity
    // is reused.
    upload_.resize(size_t(w) * size_t(h) * 4);
    const uint8_t* src = atlas_->coverage();
    for (int y = 0; y < h; ++y) {
        // Source rows are a whole page apart, at one byte per texel, while the destination is
        // packed to the region's width.
        const uint8_t* row = src + size_t(r.y0 + y) * size_t(atlas_->size()) + size_t(r.x0);
        uint8_t* d = &upload_[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x, d += 4) d[0] = d[1] = d[2] = 255, d[3] = row[x];
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, upload_.data());
    return texture_;
}

const TextLayout* TextRenderer::Layout(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth,
                                       TextAnchor align, int64_t frame, const std::function<void()>& beforeRefill) {
    if (!atlas_ || runs.empty()) return nullptr;
    // Clamped before hashing, so requests for sizes 1 and 4 share one label.
    pixelSize = std::clamp(pixelSize, 4, 256);
    // FNV-1a over everything the layout depends on.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) key = (key ^ b[i]) * 1099511628211ull;
    };
    const int head[3] = {pixelSize, wrapWidth, int(align)};
    mix(head, sizeof head);
    for (const TextRun& r : runs) {
        const float c[4] = {r.color.r, r.color.g, r.color.b, r.color.a};
        mix(c, sizeof c);
        mix(r.text.data(), r.text.size());
        // The zero byte marks where a run's text ends and the next run's colour begins.
        mix("\0", 1);
    }
    auto [it, fresh] = labels_.try_emplace(key);
    Label& l = it->second;
    if (!fresh && !(l.pixelSize == pixelSize && l.wrapWidth == wrapWidth && l.align == align && l.runs == runs))
        fresh = true;  // another label with the same hash: this one takes the place
    if (fresh) {
        l.runs = runs;
        l.pixelSize = pixelSize;
        l.wrapWidth = wrapWidth;
        l.align = align;
        // -1 means not built yet, so the generation check below leads to Build.
        l.layout.generation = -1;
    }
    l.lastUsed = frame;
    if (l.layout.generation != atlas_->generation() && !l.layout.Build(*atlas_, runs, pixelSize, wrapWidth, align)) {
        // The page is full: start a fresh one with this label's glyphs first.
        if (beforeRefill) beforeRefill();
        // Quads already queued must be drawn before this, since their coordinates refer to the
        // page being emptied.
        atlas_->Clear();
        if (!l.layout.Build(*atlas_, runs, pixelSize, wrapWidth, align))
            Debug::LogWarning("a label needs more glyphs than the atlas holds; part of it is not drawn");
    }
    // The map's nodes don't move when it grows, so the pointer lasts until Sweep or Open drops the
    // label; its content can still change on a later Layout call.
    return &l.layout;
}

void TextRenderer::Sweep(int64_t frame, int64_t frames) {
    // With frames at 120, a label last used in frame 100 survives frame 220 and goes in 221.
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame - it->second.lastUsed > frames) it = labels_.erase(it);
        else ++it;
    }
}

}  // namespace corvane::platform::gl
