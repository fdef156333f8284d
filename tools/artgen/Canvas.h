// A small anti-aliased software canvas for the art generator: shapes by signed distance, glyphs from a font.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba ParseColour(const std::string& html);       // "#rrggbb" or "#rrggbbaa"; throws on anything else
Rgba Mix(Rgba a, Rgba b, float t);               // a + (b - a) * t, alpha included
Rgba Lighten(Rgba c, float t);                   // towards white
Rgba Darken(Rgba c, float t);                    // towards black
Rgba WithAlpha(Rgba c, float a);

struct Vec {
    float x = 0, y = 0;
};

// Signed distances in pixels (negative inside).
float SdRoundRect(Vec p, Vec centre, Vec half, float radius);
float SdEllipse(Vec p, Vec centre, Vec radii);
float SdPolygon(Vec p, const std::vector<Vec>& points);
float SdSegment(Vec p, Vec a, Vec b);

// Colour of a shape at a pixel: lets a fill be a gradient.
using Paint = std::function<Rgba(Vec)>;
Paint Solid(Rgba c);
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1);
Paint Radial(Rgba inner, Rgba outer, Vec centre, float radius);

class Font;

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Composites paint over every pixel, weighted by the coverage of the shape sd (distance < 0 inside).
    void Fill(const std::function<float(Vec)>& sd, const Paint& paint);
    // A band of the given width centred on the outline of sd.
    void Stroke(const std::function<float(Vec)>& sd, float width, const Paint& paint);

    // Draws one glyph (UTF-8 text of one code point or more, laid out on one line) centred at c,
    // `pixels` tall, with an outline of `outline` pixels when that is above zero.
    void Text(const Font& font, const std::string& utf8, Vec c, float pixels, Rgba fill, float outline = 0,
              Rgba outlineColour = {});

    // Writes an 8-bit RGBA PNG; throws on failure.
    void WritePng(const std::string& path) const;

private:
    void Blend(int x, int y, Rgba c, float coverage);
    std::vector<Rgba> px_;
    int w_, h_;
};

// A TrueType font (a .ttf, or the first face of a .ttc).
class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Coverage mask (0-1) of the text at the given pixel height; origin at the top-left of the mask.
    struct Mask {
        int w = 0, h = 0;
        std::vector<float> a;
    };
    Mask Render(const std::string& utf8, float pixels) const;

private:
    struct Impl;
    Impl* impl_;
};

std::vector<std::uint32_t> DecodeUtf8(const std::string& s);

}  // namespace artgen
