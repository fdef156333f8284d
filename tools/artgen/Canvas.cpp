// A small anti-aliased software canvas for the art generator: shapes by signed distance, glyphs from a font.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>

namespace artgen {

namespace {

// Takes either letter case and returns -1 for any other character, which ParseColour turns into an
// exception.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// Reads the digits in pairs after the '#': "#ff8000" gives r = 1, g = 128/255 (about 0.502) and b
// = 0. Alpha stays at 1 unless a fourth pair sets it.
Rgba ParseColour(const std::string& html) {
    // The size is tested first so html[0] is read only when it exists. Both accepted sizes are
    // odd, so html[i + 1] in the loop stays within the string.
    if ((html.size() != 7 && html.size() != 9) || html[0] != '#')
        throw std::runtime_error("not an HTML colour: \"" + html + "\"");
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, k = 0; i < html.size(); i += 2, ++k) {
        int hi = HexDigit(html[i]), lo = HexDigit(html[i + 1]);
        if (hi < 0 || lo < 0) throw std::runtime_error("not an HTML colour: \"" + html + "\"");
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The target takes c.a as its own alpha because Mix blends alpha too; this way only the colour
// moves.
Rgba Lighten(Rgba c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
Rgba Darken(Rgba c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// Works in one quadrant by symmetry, with the box shrunk by radius and the distance then grown
// back. With half {10, 5} and radius 2, a point 12 right of centre has q = (4, -3) and gives 4 + 0
// - 2 = 2; the centre has q = (-8, -3) and gives 0 - 3 - 2 = -5.
float SdRoundRect(Vec p, Vec centre, Vec half, float radius) {
    float qx = std::fabs(p.x - centre.x) - half.x + radius;
    float qy = std::fabs(p.y - centre.y) - half.y + radius;
    float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdEllipse(Vec p, Vec centre, Vec radii) {
    // Scaled circle: exact on the axes, close enough elsewhere for anti-aliasing.
    float dx = (p.x - centre.x) / radii.x, dy = (p.y - centre.y) / radii.y;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(radii.x, radii.y);
}

// Projects p onto the line and clamps to the ends. The result is never negative, so a caller that
// wants a thick line must subtract half its width.
float SdSegment(Vec p, Vec a, Vec b) {
    Vec pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    float len2 = ba.x * ba.x + ba.y * ba.y;
    // A segment of zero length would divide by zero, so it is treated as the point a.
    float h = len2 > 0 ? Clamp01((pa.x * ba.x + pa.y * ba.y) / len2) : 0.0f;
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

// The distance is that of the nearest edge, and the sign comes from counting edge crossings to the
// right of p. j trails i and starts at the last vertex, which closes the outline. With no points
// the loop is skipped and 1e9 comes back, so Fill paints nothing.
float SdPolygon(Vec p, const std::vector<Vec>& v) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SdSegment(p, v[j], v[i]));
        // Comparing both ends with the same strict test counts a vertex shared by two edges
        // consistently. It also skips horizontal edges, which keeps the division below from
        // dividing by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

Paint Solid(Rgba c) {
    return [c](Vec) { return c; };
}
// Clamped, so the end colours continue beyond the range. With y0 = 10 and y1 = 30, p.y = 15 gives
// t = 0.25. The two must differ, since their difference is the divisor.
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](Vec p) { return Mix(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}
Paint Radial(Rgba inner, Rgba outer, Vec centre, float radius) {
    return [=](Vec p) { return Mix(inner, outer, Clamp01(Length({p.x - centre.x, p.y - centre.y}) / radius)); };
}

// Starts fully transparent. px_ is declared before w_ and h_ and so is initialised first; its size
// must come from the parameters, not those members.
Canvas::Canvas(int width, int height) : px_(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}), w_(width), h_(height) {}

// Source-over compositing on colours not premultiplied by alpha, hence the division by oa. Red at
// 0.5 over blue at 0.5 gives oa = 0.75, r = 0.5 / 0.75 = 0.667 and b = 0.25 / 0.75 = 0.333. The
// index is not checked here, so callers must pass a pixel inside the canvas.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    float sa = c.a * coverage;
    if (sa <= 0) return;
    Rgba& d = px_[static_cast<std::size_t>(y * w_ + x)];
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

void Canvas::Fill(const std::function<float(Vec)>& sd, const Paint& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Distances are sampled at the pixel centre, hence the half.
            Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Makes a one-pixel ramp across the edge: distance -0.5 gives full coverage, 0 gives
            // half and 0.5 gives none.
            float cov = Clamp01(0.5f - sd(p));
            if (cov > 0) Blend(x, y, paint(p), cov);
        }
}

void Canvas::Stroke(const std::function<float(Vec)>& sd, float width, const Paint& paint) {
    // fabs folds both sides of the outline together: for width 4, a point 1 inside gives 1 - 2 =
    // -1, within the band. Capturing by reference works because Fill finishes with the lambda
    // before returning.
    Fill([&](Vec p) { return std::fabs(sd(p)) - width * 0.5f; }, paint);
}

void Canvas::Text(const Font& font, const std::string& utf8, Vec c, float pixels, Rgba fill, float outline,
                  Rgba outlineColour) {
    Font::Mask m = font.Render(utf8, pixels);
    // Text without ink, such as spaces, renders to an empty mask.
    if (m.w == 0 || m.h == 0) return;
    int pad = static_cast<int>(std::ceil(outline)) + 1;
    // Centres the box of the ink rather than the advance width, rounded to whole pixels so the
    // mask is copied without resampling.
    int ox = static_cast<int>(std::lround(c.x - m.w * 0.5f));
    int oy = static_cast<int>(std::lround(c.y - m.h * 0.5f));
    // Reads outside the mask count as empty, which the dilation relies on when it probes past the
    // border.
    auto at = [&](int x, int y) -> float {
        return (x < 0 || y < 0 || x >= m.w || y >= m.h) ? 0.0f : m.a[static_cast<std::size_t>(y * m.w + x)];
    };
    if (outline > 0) {
        // Dilate the mask by the outline radius: the darkest halo behind the letter keeps it readable on any colour.
        int r = static_cast<int>(std::ceil(outline));
        for (int y = -pad; y < m.h + pad; ++y)
            for (int x = -pad; x < m.w + pad; ++x) {
                float best = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                        if (dist > outline + 0.5f) continue;
                        // Softens the rim of the halo: for an outline of 2, a mask pixel at
                        // distance 1 has weight 1 and one at distance 2 has weight 0.5.
                        float w = Clamp01(outline + 0.5f - dist);
                        best = std::max(best, at(x + dx, y + dy) * w);
                    }
                int px = ox + x, py = oy + y;
                if (px >= 0 && py >= 0 && px < w_ && py < h_) Blend(px, py, outlineColour, best);
            }
    }
    // Drawn after the halo, which also covers the area under the letter and would otherwise hide
    // it.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            int px = ox + x, py = oy + y;
            if (px >= 0 && py >= 0 && px < w_ && py < h_) Blend(px, py, fill, at(x, y));
        }
}

void Canvas::WritePng(const std::string& path) const {
    std::vector<unsigned char> bytes(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(Clamp01(p.r) * 255.0f));
        bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(Clamp01(p.g) * 255.0f));
        bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(Clamp01(p.b) * 255.0f));
        bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(Clamp01(p.a) * 255.0f));
        // Fully transparent pixels drop their invisible colour, so it does not reach the file.
        if (bytes[i * 4 + 3] == 0) bytes[i * 4 + 0] = bytes[i * 4 + 1] = bytes[i * 4 + 2] = 0;
    }
    // This is a global of the library, so it stays in force for later writes as well.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4))
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) throw std::runtime_error("bad UTF-8 in \"" + s + "\"");
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 that leaves 3, and the next line makes (3 << 6) | 0x29 = 233,
        // U+00E9.
        std::uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// info keeps a pointer into data, so the bytes must stay unchanged and in place as long as info is
// used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font(const std::string& path) : impl_(new Impl) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The destructor does not run when a constructor throws, so impl_ is freed by hand on both
        // failure paths.
        delete impl_;
        throw std::runtime_error("font not found: " + path + " (Debian package fonts-wqy-microhei)");
    }
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        delete impl_;
        throw std::runtime_error("not a TrueType font: " + path);
    }
}

Font::~Font() { delete impl_; }

// Works in two passes: the first measures each glyph and grows the common box, the second draws
// into a mask of that size. Spacing uses advance widths alone, without kerning.
Font::Mask Font::Render(const std::string& utf8, float pixels) const {
    const stbtt_fontinfo* f = &impl_->info;
    float scale = stbtt_ScaleForPixelHeight(f, pixels);
    std::vector<std::uint32_t> cps = DecodeUtf8(utf8);
    // Lay the code points out on one baseline and take the tight box of their ink.
    struct Placed {
        int x0, y0, x1, y1;
        float pen;
        int cp;
    };
    std::vector<Placed> placed;
    float pen = 0;
    int minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
    for (std::uint32_t cp : cps) {
        int glyph = stbtt_FindGlyphIndex(f, static_cast<int>(cp));
        // Glyph index 0 is the font's missing-glyph entry, so it is refused rather than drawn as a
        // placeholder.
        if (glyph == 0) throw std::runtime_error("the font has no glyph for U+" + std::to_string(cp));
        int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(f, glyph, &advance, &lsb);
        stbtt_GetGlyphBitmapBox(f, glyph, scale, scale, &x0, &y0, &x1, &y1);
        int px = static_cast<int>(std::floor(pen));
        placed.push_back({x0, y0, x1, y1, pen, static_cast<int>(cp)});
        minX = std::min(minX, px + x0);
        maxX = std::max(maxX, px + x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
        pen += static_cast<float>(advance) * scale;
    }
    Mask m;
    if (placed.empty() || maxX <= minX || maxY <= minY) return m;
    m.w = maxX - minX;
    m.h = maxY - minY;
    m.a.assign(static_cast<std::size_t>(m.w * m.h), 0.0f);
    for (const Placed& g : placed) {
        int gw = g.x1 - g.x0, gh = g.y1 - g.y0;
        // A space has no bitmap, but its advance has already moved the pen for the glyphs after
        // it.
        if (gw <= 0 || gh <= 0) continue;
        std::vector<unsigned char> bmp(static_cast<std::size_t>(gw * gh));
        stbtt_MakeCodepointBitmap(f, bmp.data(), gw, gh, gw, scale, scale, g.cp);
        // The pen must be floored just as in the measuring pass, or a glyph could fall outside the
        // mask.
        int bx = static_cast<int>(std::floor(g.pen)) + g.x0 - minX, by = g.y0 - minY;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                float v = static_cast<float>(bmp[static_cast<std::size_t>(y * gw + x)]) / 255.0f;
                float& dst = m.a[static_cast<std::size_t>((by + y) * m.w + bx + x)];
                // Neighbouring glyph boxes can overlap; taking the maximum stops the blank part of
                // one from erasing the ink of another.
                dst = std::max(dst, v);
            }
    }
    return m;
}

}  // namespace artgen
