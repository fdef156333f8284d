/*
 * Turns runs of coloured text into cached textures, one per distinct label. Get looks a label up
 * by hash, and on a miss measures and wraps the characters, draws each piece with SDL_ttf into one
 * RGBA buffer and uploads it. Fonts are opened per pixel size from the path that Open accepted, so
 * without a successful Open, Get hands out the shared empty label. Each label owns its texture
 * until Sweep, a hash clash or the destructor deletes it, all of which need the GL context.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "platform/sdl/GlTextureCache.h"

namespace corvane::platform::sdl {

namespace {
// Length in bytes of the character that starts with c: 0xE4 shifted right by 4 is 0xE, so 3. A
// stray continuation byte counts as 1, so the caller's loop moves on even in malformed text.
size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// Text of one colour on one line; x is its distance in pixels from the line's left end, before
// alignment.
struct Piece {
    std::string text;
    Color color;
    int x = 0;
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};
}  // namespace

TextRenderer::TextRenderer() {
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::LogError(std::string("SDL_ttf does not start: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [k, l] : labels_)
        if (l.texture) glDeleteTextures(1, &l.texture);
    for (auto& [s, f] : fonts_) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

// A given setting is returned unchecked. If no listed font exists the first path is returned
// anyway, so that Open fails on it and names it in the log.
std::string TextRenderer::FindFont(const std::string& setting) {
    if (!setting.empty()) return setting;
    static const char* const places[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    std::error_code ec;
    for (const char* p : places)
        if (std::filesystem::exists(p, ec)) return p;
    return places[0];
}

// Opens the font at one size merely to see that it can be read; Font opens the sizes really
// needed.
bool TextRenderer::Open(const std::string& fontPath) {
    TTF_Font* f = TTF_OpenFont(fontPath.c_str(), 24);
    if (!f) {
        Debug::LogError("font '" + fontPath + "' cannot be read (" + TTF_GetError() +
                        "); texts are drawn as magenta boxes. Install fonts-wqy-microhei or set font_path");
        path_.clear();
        return false;
    }
    TTF_CloseFont(f);
    path_ = fontPath;
    return true;
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = path_.empty() ? nullptr : TTF_OpenFont(path_.c_str(), pixelSize);
    // A failure is stored as null too, so a size that cannot be opened is not tried again for
    // every label.
    fonts_[pixelSize] = f;
    return f;
}

// Width of a single character, cached under a key such as "24:A". The layout adds these up without
// kerning between neighbours.
int TextRenderer::Advance(TTF_Font* f, int pixelSize, const std::string& glyph) {
    std::string key = std::to_string(pixelSize) + ":" + glyph;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, glyph.c_str(), &w, &h);
    advances_.emplace(std::move(key), w);
    return w;
}

// Use the returned reference at once: Sweep or a hash clash may remove the label behind it.
// Passing the current frame on each call is what keeps a label from being swept.
const TextRenderer::Label& TextRenderer::Get(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth,
                                             TextAnchor align, int64_t frame) {
    // Clamped before hashing, so sizes 1 and 4 share one label.
    pixelSize = std::clamp(pixelSize, 4, 256);
    // FNV-1a over everything the picture depends on.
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
        // Ends each run, so that the place where one run stops and the next begins counts in the
        // hash.
        mix("\0", 1);
    }
    auto it = labels_.find(key);
    if (it != labels_.end()) {
        Label& l = it->second;
        // The hash alone proves nothing; the full inputs are compared before a label is reused.
        if (l.pixelSize == pixelSize && l.wrapWidth == wrapWidth && l.align == align && l.runs == runs) {
            l.lastUsed = frame;
            return l;
        }
        // Another label with the same hash: this one takes the place.
        if (l.texture) glDeleteTextures(1, &l.texture);
        labels_.erase(it);
    }
    TTF_Font* font = Font(pixelSize);
    if (!font || runs.empty()) return empty_;

    // Lay out: pieces of one run on one line, broken at '\n' and where the next character would
    // pass the wrap width.
    std::vector<Line> lines(1);
    for (const TextRun& r : runs) {
        const std::string& s = r.text;
        for (size_t i = 0; i < s.size();) {
            const size_t n = std::min(Utf8Length((unsigned char)s[i]), s.size() - i);
            const std::string glyph = s.substr(i, n);
            i += n;
            if (glyph == "\n") {
                lines.emplace_back();
                continue;
            }
            const int adv = Advance(font, pixelSize, glyph);
            // Breaks fall between characters, not words. With a wrap width of 100 and advances of
            // 24, four characters make 96 and the fifth, reaching 120, starts a new line. The
            // width > 0 test lets a character wider than the limit stand alone instead of leaving
            // an empty line before it. A wrap width of 0 or less turns wrapping off.
            if (wrapWidth > 0 && lines.back().width > 0 && lines.back().width + adv > wrapWidth) lines.emplace_back();
            Line& line = lines.back();
            // Neighbouring runs of equal colour on a line share a piece.
            if (line.pieces.empty() || !(line.pieces.back().color == r.color))
                line.pieces.push_back({"", r.color, line.width});
            line.pieces.back().text += glyph;
            line.width += adv;
        }
    }
    const int lineHeight = std::max(TTF_FontLineSkip(font), 1);
    // At least one pixel, so text made only of line breaks still gives a valid texture.
    int width = 1;
    for (const Line& l : lines) width = std::max(width, l.width);
    const int height = lineHeight * int(lines.size());
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
    const float hAlign = AlignmentOnAxis(align, 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Shifts the line by a share of the spare room: 120 pixels in a width of 200 at 0.5 start
        // at 40.
        const int x0 = int(std::lround(float(width - line.width) * hAlign));
        for (const Piece& p : line.pieces) {
            // Drawn in white because only the coverage in the alpha channel is used; the colour is
            // written below.
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(glyphs);
            if (!conv) continue;
            SDL_LockSurface(conv);
            const uint8_t cr = uint8_t(std::lround(std::clamp(p.color.r, 0.0f, 1.0f) * 255));
            const uint8_t cg = uint8_t(std::lround(std::clamp(p.color.g, 0.0f, 1.0f) * 255));
            const uint8_t cb = uint8_t(std::lround(std::clamp(p.color.b, 0.0f, 1.0f) * 255));
            const float ca = std::clamp(p.color.a, 0.0f, 1.0f);
            for (int y = 0; y < conv->h; ++y) {
                const int dy = int(li) * lineHeight + y;
                if (dy >= height) break;
                // Rows are stepped by pitch, which may be larger than the width times 4.
                const uint8_t* src = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * size_t(conv->pitch);
                for (int x = 0; x < conv->w; ++x) {
                    const int dx = x0 + p.x + x;
                    // A rendered piece can be wider than the sum of its advances, so pixels
                    // outside the buffer are dropped.
                    if (dx < 0 || dx >= width) continue;
                    const uint8_t a = uint8_t(std::lround(float(src[x * 4 + 3]) * ca));
                    if (!a) continue;
                    uint8_t* d = &rgba[(size_t(dy) * size_t(width) + size_t(dx)) * 4];
                    // Where glyphs overlap, the larger alpha stays, so a faint edge does not thin
                    // out a solid stroke already there.
                    d[0] = cr, d[1] = cg, d[2] = cb, d[3] = std::max(d[3], a);
                }
            }
            SDL_UnlockSurface(conv);
            SDL_FreeSurface(conv);
        }
    }
    Label label;
    label.texture = GlTextureCache::Upload(width, height, rgba.data());
    label.width = width;
    label.height = height;
    label.lastUsed = frame;
    label.runs = runs;
    label.pixelSize = pixelSize;
    label.wrapWidth = wrapWidth;
    label.align = align;
    return labels_.emplace(key, std::move(label)).first->second;
}

void TextRenderer::Sweep(int64_t frame, int64_t frames) {
    for (auto it = labels_.begin(); it != labels_.end();) {
        // With frames = 60, a label last used in frame 100 survives frame 160 and goes in 161.
        if (frame - it->second.lastUsed > frames) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace corvane::platform::sdl
