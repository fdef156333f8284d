// corvane-artgen: draws the game's pictures from a description (tools/artgen/art.json) into assets/art/.
//
//   corvane-artgen <description.json> <output folder> [--font <path>]
//
// Every picture is procedural (shapes, gradients and glyphs of the CJK font named in the description),
// so the same description, font and program give the same bytes. Nothing is downloaded.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "Pictograms.h"

namespace fs = std::filesystem;
using artgen::Canvas;
using artgen::Font;
using artgen::Rgba;
using artgen::Vec;
using nlohmann::json;

namespace {

// Turns a JSON description into PNG files, one per entry of its "pictures" array. The program
// loads one font, then for an entry builds a canvas, picks a drawing function by the entry's
// "kind" and writes the result under the output folder. Drawing functions hand the canvas a shape,
// as a function of a point that is negative inside and positive outside, plus a paint. Shapes are
// combined by arithmetic: max intersects, min unites, negation inverts, and adding a constant
// shrinks. Later calls paint over earlier ones, so statement order is layer order. Coordinates are
// pixels with y growing downward, and failures travel as exceptions up to main.
constexpr float kPi = std::numbers::pi_v<float>;

// Repeatable per-picture randomness for silhouettes and faces.
class Rand {
public:
    // The added constant keeps seed 0 away from state 0, which the shifts and xors in Next would
    // map to itself for good. Unsigned arithmetic wraps, so large seeds are well defined.
    explicit Rand(std::uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    // Advances the state by three xorshift steps and scales its low 24 bits to [0, 1). A float
    // holds 24 bits exactly, so the largest result is 0xFFFFFF / 0x1000000, just below 1.
    // DrawMonster relies on this when it turns Next() * 3 into an index from 0 to 2.
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    // Uses up one number of the sequence per call. Adding, removing or reordering calls in a
    // drawing function therefore changes the values that follow, and with them the existing
    // pictures.
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t s_;
};

// What a drawing function gets: the JSON entry, the canvas to paint and the shared font. The
// members are references, so a Picture must not outlive them; Draw keeps it on the stack for one
// picture.
struct Picture {
    const json& d;
    Canvas& c;
    const Font& font;
    float W() const { return static_cast<float>(c.width()); }
    float H() const { return static_cast<float>(c.height()); }
    // The "color" key is required wherever this is called, because at() throws when it is missing.
    // Coins, the title and the logo use fixed colours and do not call it.
    Rgba Colour() const { return artgen::ParseColour(d.at("color").get<std::string>()); }
};

const Rgba kInk{0.07f, 0.06f, 0.09f, 1};
const Rgba kCream{1.0f, 0.97f, 0.9f, 1};

// A rounded tile with an edge and a shade, in the given colour (icons, buttons, panels); `gloss` adds
// the shine across its upper part (left off panels, whose middle stretches far).
void DrawTile(Canvas& c, Vec centre, Vec half, float radius, Rgba base, float edge, bool gloss = true) {
    auto tile = [&](Vec q) { return artgen::SdRoundRect(q, centre, half, radius); };
    // Since y grows downward, the top is the smaller value; the light end of the gradient goes
    // there.
    const float top = centre.y - half.y, bottom = centre.y + half.y;
    // The shade is the tile's own shape moved down by 0.8 of the edge, 2.4 pixels for an edge of
    // 3. It has to come before the tile, which then covers everything but a sliver along the
    // bottom.
    c.Fill([&](Vec q) { return artgen::SdRoundRect(q, {centre.x, centre.y + edge * 0.8f}, half, radius); },
           artgen::Solid(artgen::WithAlpha(kInk, 0.45f)));  // the drop shade under the tile
    c.Fill(tile, artgen::Vertical(artgen::Lighten(base, 0.3f), artgen::Darken(base, 0.35f), top, bottom));
    // The shine is an ellipse cut by the tile shrunk by one edge width, which keeps it off the
    // rim. The cut matters at the top: the ellipse runs from 0.07 of the half height above the
    // tile to 0.77 below its top line.
    if (gloss)
        c.Fill([&](Vec q) { return std::max(tile(q) + edge, artgen::SdEllipse(q, {centre.x, top + half.y * 0.35f}, {half.x * 0.95f, half.y * 0.42f})); },
               artgen::Solid({1, 1, 1, 0.16f}));
    c.Stroke(tile, edge, artgen::Solid(artgen::Darken(base, 0.6f)));
    // Adding edge * 1.2 to the distance moves the outline inward by that much, so this thin light
    // line lies inside the dark rim.
    c.Stroke([&](Vec q) { return tile(q) + edge * 1.2f; }, edge * 0.4f,
             artgen::Solid(artgen::WithAlpha(artgen::Lighten(base, 0.6f), 0.6f)));
}

// An icon: a rounded tile in the family colour, the picture of the thing, a round badge with the
// stat's mark, and a "%" tag for the percentage stats.
void DrawIcon(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba base = p.Colour();
    // The tile is placed slightly high to leave room for its shade: it spans y from 4 to h - 6,
    // and the shade reaches 2.4 pixels lower, still inside the canvas.
    DrawTile(c, {w / 2, h / 2 - 1}, {w / 2 - 4, h / 2 - 5}, w * 0.17f, base, 3);
    // The pen maps small coordinates around zero to the canvas, here centred a little above the
    // middle and scaled to 0.36 of the width. "shape" is required, while "variant" falls back to
    // 0.
    artgen::DrawThing(artgen::Pen(c, {w * 0.5f, h * 0.48f}, w * 0.36f), p.d.at("shape").get<std::string>(),
                      p.d.value("variant", 0), base);

    // The badge is optional and painted after the picture, so it covers the lower right part of
    // it. Its centre at 0.77 w and radius of 0.16 w put its right edge at 0.93 w.
    if (p.d.contains("mark")) {
        Vec bc{w * 0.77f, h * 0.76f};
        float br = w * 0.16f;
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, bc, {br, br}); }, artgen::Solid({0.1f, 0.09f, 0.13f, 0.92f}));
        c.Stroke([&](Vec q) { return artgen::SdEllipse(q, bc, {br, br}); }, 2, artgen::Solid(artgen::Lighten(base, 0.45f)));
        artgen::DrawStatMark(artgen::Pen(c, bc, br * 0.62f), p.d.at("mark").get<std::string>());
    }

    if (p.d.value("percent", false)) {
        Vec tc{w * 0.78f, h * 0.2f};
        auto tag = [&](Vec q) { return artgen::SdRoundRect(q, tc, {w * 0.15f, h * 0.1f}, h * 0.06f); };
        c.Fill(tag, artgen::Solid({1.0f, 0.82f, 0.2f, 1}));
        c.Stroke(tag, 1.5f, artgen::Solid(kInk));
        c.Text(p.font, "%", tc, h * 0.19f, kInk);
    }
}

// A coin: a gold disc with a raised rim and a square hole, lit from the upper left.
void DrawCoin(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Vec o{w / 2, h / 2};
    float r = w * 0.44f;
    // A darker disc, 0.08 r lower, gives the coin its thickness. On a square canvas it ends at 0.5
    // + 0.44 * 1.08, about 0.975 of the height, so it still fits.
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, {o.x, o.y + r * 0.08f}, {r, r}); }, artgen::Solid({0.45f, 0.28f, 0.05f, 1}));
    auto disc = [&](Vec q) { return artgen::SdEllipse(q, o, {r, r}); };
    auto hole = [&](Vec q) { return artgen::SdRoundRect(q, o, {r * 0.2f, r * 0.2f}, r * 0.04f); };
    // Negating the hole swaps its inside and outside, so the max keeps the part of the disc that
    // lies outside the hole. The hole does not become transparent: the darker disc painted before
    // shows through it.
    c.Fill([&](Vec q) { return std::max(disc(q), -hole(q)); },
           artgen::Radial({1.0f, 0.93f, 0.55f, 1}, {0.8f, 0.52f, 0.08f, 1}, {o.x - r * 0.35f, o.y - r * 0.4f}, r * 1.6f));
    c.Stroke([&](Vec q) { return artgen::SdEllipse(q, o, {r * 0.72f, r * 0.72f}); }, r * 0.07f,
             artgen::Solid({0.7f, 0.45f, 0.06f, 1}));
    // The same kind of ring in a pale colour, one pixel up and left and slightly larger, reads as
    // the lit side of the raised rim.
    c.Stroke([&](Vec q) { return artgen::SdEllipse(q, {o.x - 1, o.y - 1}, {r * 0.76f, r * 0.76f}); }, r * 0.03f,
             artgen::Solid({1, 0.97f, 0.75f, 0.8f}));
    c.Stroke(hole, r * 0.06f, artgen::Solid({0.6f, 0.36f, 0.04f, 1}));
    for (int i = 0; i < 4; ++i) {  // four raised studs between the hole and the rim
        // The studs sit on the diagonals, at 45, 135, 225 and 315 degrees, facing the corners of
        // the square hole. At 0.46 r with a radius of 0.08 r they cover 0.38 r to 0.54 r, clear of
        // the hole's corners at about 0.28 r and of the ring at 0.72 r.
        const float a = kPi / 4 + static_cast<float>(i) * kPi / 2;
        Vec s{o.x + std::cos(a) * r * 0.46f, o.y + std::sin(a) * r * 0.46f};
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, s, {r * 0.08f, r * 0.08f}); }, artgen::Solid({1, 0.9f, 0.5f, 1}));
        c.Stroke([&](Vec q) { return artgen::SdEllipse(q, s, {r * 0.08f, r * 0.08f}); }, 1, artgen::Solid({0.6f, 0.36f, 0.04f, 1}));
    }
    c.Stroke(disc, 2.5f, artgen::Solid(kInk));
    // Shrinking the disc by 0.12 r before the intersection keeps the highlight off the dark
    // outline.
    c.Fill([&](Vec q) { return std::max(disc(q) + r * 0.12f, artgen::SdEllipse(q, {o.x - r * 0.35f, o.y - r * 0.45f}, {r * 0.3f, r * 0.16f})); },
           artgen::Solid({1, 1, 1, 0.45f}));
}

// An interface picture drawn as one pictogram on a clear background (experience, gem, star, console).
void DrawBadge(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    const std::string shape = p.d.at("shape").get<std::string>();
    const artgen::Pen pen(c, {w / 2, h / 2}, w * 0.46f);
    if (shape == "star" || shape == "star_empty") {
        // Both stars share one geometry and differ in colour, so a filled star can replace an
        // empty one without shifting. The filled one also gets a small inner star that fades to
        // zero alpha.
        const bool empty = shape == "star_empty";
        pen.Star(0, 0.06f, 0.96f, empty ? Rgba{0.45f, 0.42f, 0.5f, 1} : Rgba{1, 0.96f, 0.6f, 1},
                 empty ? Rgba{0.22f, 0.2f, 0.26f, 1} : Rgba{0.95f, 0.55f, 0.08f, 1}, 0.09f);
        if (!empty) pen.Star(-0.02f, 0.02f, 0.42f, {1, 1, 0.9f, 0.8f}, {1, 0.85f, 0.4f, 0.0f}, 0);
    } else if (shape == "gem") {
        // The gem is layered: the whole outline first, then the lighter table on top and the front
        // facet below it. The facets share the edge from -0.3 to 0.3 at y = -0.15, so their points
        // must be changed together.
        pen.Poly({{-0.5f, -0.55f}, {0.5f, -0.55f}, {0.9f, -0.15f}, {0, 0.85f}, {-0.9f, -0.15f}}, {1, 0.6f, 0.95f, 1}, {0.5f, 0.1f, 0.6f, 1});
        pen.Poly({{-0.5f, -0.55f}, {0.5f, -0.55f}, {0.3f, -0.15f}, {-0.3f, -0.15f}}, {1, 0.85f, 1, 1}, {0.95f, 0.6f, 0.95f, 1}, 0);
        pen.Poly({{-0.3f, -0.15f}, {0.3f, -0.15f}, {0, 0.8f}}, {0.95f, 0.5f, 0.95f, 0.9f}, {0.6f, 0.15f, 0.7f, 0.9f}, 0);
        pen.Shine(-0.4f, -0.35f, 0.15f, 0.08f, 0.8f);
    } else if (shape == "console") {  // a wrench over a cog
        // Eight teeth, 45 degrees apart, are drawn before the disc. They start at 0.45 from the
        // centre, inside the disc's radius of 0.62, so the disc hides their inner ends and leaves
        // the part up to 0.82 showing.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            pen.Bar({std::cos(a) * 0.45f, std::sin(a) * 0.45f}, {std::cos(a) * 0.82f, std::sin(a) * 0.82f}, 0.26f,
                    {0.85f, 0.88f, 0.95f, 1}, {0.5f, 0.55f, 0.65f, 1}, 0.07f);
        }
        pen.Circle(0, 0, 0.62f, {0.85f, 0.88f, 0.95f, 1}, {0.5f, 0.55f, 0.65f, 1}, 0.07f);
        pen.Circle(0, 0, 0.26f, {0.2f, 0.22f, 0.3f, 1}, {0.12f, 0.12f, 0.18f, 1}, 0.05f);
    } else {
        // Other shape names are passed on to the shared pictograms. This is the branch that needs
        // "color"; the shapes handled above have their colours built in.
        artgen::DrawThing(pen, shape, p.d.value("variant", 0), p.Colour());
    }
}

// An arrow pointing right, left, up or down: a shaded chevron with a dark rim.
void DrawArrow(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    const std::string dir = p.d.at("direction").get<std::string>();
    // Angles are in the canvas's sense, with y downward, so a positive quarter turn points down.
    // The last case takes "up" and also whatever other text is given.
    const float turn = dir == "right" ? 0 : dir == "down" ? kPi / 2 : dir == "left" ? kPi : -kPi / 2;
    // The outline is written for an arrow pointing right, with its tip at (0.85, 0).
    std::vector<Vec> unit{{-0.7f, -0.35f}, {0.05f, -0.35f}, {0.05f, -0.8f}, {0.85f, 0}, {0.05f, 0.8f}, {0.05f, 0.35f}, {-0.7f, 0.35f}};
    const float cs = std::cos(turn), sn = std::sin(turn);
    // Both new coordinates are computed from the old point before the assignment. For "down" the
    // cosine is about 0 and the sine 1, so the tip (0.85, 0) becomes (0, 0.85), below the centre.
    for (Vec& u : unit) u = {u.x * cs - u.y * sn, u.x * sn + u.y * cs};
    const artgen::Pen pen(c, {w / 2, h / 2}, w * 0.45f);
    const Rgba base = p.Colour();
    pen.Poly(unit, artgen::Lighten(base, 0.45f), artgen::Darken(base, 0.35f), 0.1f);
    // The shine is not turned with the outline, so the light comes from the same side in all four
    // directions.
    pen.Shine(-0.1f, -0.2f, 0.3f, 0.12f, 0.35f);
}

// A button or a panel: a rounded face with a light top edge, a dark rim and a drop shade, and for
// panels a metal trim just inside the rim ("trim"). The screens stretch these by their nine slices, so
// everything but the flat middle sits within the corner bands (radius + rim).
void DrawPlate(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    // "radius" is a fraction of the shorter side, whereas "edge" is in pixels. A 200 by 80 plate
    // with the defaults gets a radius of 20 and an edge of 4.
    const float radius = p.d.value("radius", 0.25f) * std::min(w, h);
    const float edge = p.d.value("edge", 4.0f);
    // The margins leave room for the rim and the shade. With 200 by 80 and an edge of 4 the face
    // spans x 6 to 194 and y 5.2 to 70.8, and the shade ends at 74. The half sizes must stay
    // positive, so the width must exceed 3 edges and the height 3.6 edges.
    const Vec centre{w / 2, h / 2 - edge * 0.5f}, half{w / 2 - edge * 1.5f, h / 2 - edge * 1.8f};
    DrawTile(c, centre, half, radius, p.Colour(), edge, p.d.value("gloss", true));
    if (p.d.contains("trim")) {
        const Rgba trim = artgen::ParseColour(p.d.at("trim").get<std::string>());
        auto tile = [&](Vec q) { return artgen::SdRoundRect(q, centre, half, radius); };
        // The trim follows the face's outline 1.6 edges further in. DrawTile has already painted
        // the face by now, so the trim lies on top of it.
        c.Stroke([&](Vec q) { return tile(q) + edge * 1.6f; }, edge * 0.6f,
                 artgen::Vertical(artgen::Lighten(trim, 0.35f), artgen::Darken(trim, 0.3f), centre.y - half.y, centre.y + half.y));
    }
}

// A bar of a gauge (health): a dark trough ("back") or a shaded fill with a bright top line ("fill").
void DrawBar(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    const Rgba base = p.Colour();
    auto bar = [&](Vec q) { return artgen::SdRoundRect(q, {w / 2, h / 2}, {w / 2 - 1.5f, h / 2 - 1.5f}, h * 0.35f); };
    // The trough and the fill use the same outline, so at equal sizes one lies exactly over the
    // other. The trough is darker at the top than at the bottom, the reverse of the fill, which
    // makes it look sunken.
    if (p.d.value("back", false)) {
        c.Fill(bar, artgen::Vertical(artgen::Darken(base, 0.6f), artgen::Darken(base, 0.3f), 0, h));
        c.Stroke(bar, 2, artgen::Solid(kInk));
        return;
    }
    c.Fill(bar, artgen::Vertical(artgen::Lighten(base, 0.35f), artgen::Darken(base, 0.3f), 0, h));
    // The bright line is the band where y is within 0.1 h of 0.3 h, so 8 to 16 in a bar 40 high.
    // The intersection with the bar shrunk by 2 pixels rounds its ends and keeps it off the rim.
    c.Fill([&](Vec q) { return std::max(bar(q) + 2, std::fabs(q.y - h * 0.3f) - h * 0.1f); }, artgen::Solid({1, 1, 1, 0.45f}));
    c.Stroke(bar, 1.5f, artgen::Solid(artgen::Darken(base, 0.55f)));
}

// A quality frame: a tile in the quality colour with a raised rim and one diamond per quality step;
// quality 0 is the empty slot (dark, dashed rim).
void DrawFrame(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba base = p.Colour();
    auto tile = [&](Vec q) { return artgen::SdRoundRect(q, {w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, w * 0.12f); };
    if (p.d.value("empty", false)) {
        c.Fill(tile, artgen::Solid({0.16f, 0.16f, 0.19f, 0.7f}));
        // Dashes: keep the rim only where the angle around the centre falls in every other sector.
        c.Fill([&](Vec q) {
            float a = std::atan2(q.y - h / 2, q.x - w / 2);
            // The angle is mapped to 0..32 around the circle and then taken modulo 2, which gives
            // 16 dashes and 16 gaps of 11.25 degrees each. Straight right has angle 0, maps to 16
            // and so starts a dash.
            float sector = std::fmod((a + kPi) / (2 * kPi) * 32.0f, 2.0f);
            // Inside a dash the shape is a band 4 pixels wide, from 1 to 5 pixels within the
            // tile's outline. The huge value in a gap counts as far outside, so nothing is painted
            // there.
            return sector < 1.0f ? std::fabs(tile(q) + 3) - 2.0f : 1e9f;
        }, artgen::Solid(base));
        // An empty slot ends here, so a "stars" value has no effect on it.
        return;
    }
    c.Fill(tile, artgen::Radial(artgen::Darken(base, 0.35f), artgen::Darken(base, 0.7f), {w / 2, h * 0.4f}, w * 0.7f));
    c.Stroke(tile, 7, artgen::Vertical(artgen::Lighten(base, 0.35f), artgen::Darken(base, 0.2f), 0, h));
    c.Stroke([&](Vec q) { return tile(q) + 5; }, 1.5f, artgen::Solid(artgen::WithAlpha(kInk, 0.7f)));
    // A lit inner bevel along the top and a shade along the bottom, so the frame reads as raised.
    c.Stroke([&](Vec q) { return tile(q) + 9; }, 2.0f,
             artgen::Vertical(artgen::WithAlpha(artgen::Lighten(base, 0.7f), 0.7f), artgen::WithAlpha(base, 0.0f), 0, h * 0.6f));
    int stars = p.d.value("stars", 1);
    for (int i = 0; i < stars; ++i) {
        // Centres the row for odd and even counts alike, with 13 pixels between diamonds. Three
        // stars on a width of 100 land at 37, 50 and 63; a count of 0 skips the loop.
        float x = w / 2 + (static_cast<float>(i) - (static_cast<float>(stars) - 1) / 2) * 13;
        // The diamonds are 10 wide and 12 high and sit on the lower rim, from h - 15 to h - 3.
        std::vector<Vec> diamond{{x, h - 15}, {x + 5, h - 9}, {x, h - 3}, {x - 5, h - 9}};
        c.Fill([&](Vec q) { return artgen::SdPolygon(q, diamond); }, artgen::Solid(artgen::Lighten(base, 0.7f)));
        c.Stroke([&](Vec q) { return artgen::SdPolygon(q, diamond); }, 1.0f, artgen::Solid(kInk));
    }
}

// A stage card: a landscape of layered ridges under a sky, a moon, and a frame.
void DrawCard(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba base = p.Colour();
    // The added number gives cards a different starting state from pedestals or titles with the
    // same seed. A missing seed counts as 0, and a negative one wraps in the cast.
    Rand rnd(static_cast<std::uint32_t>(p.d.value("seed", 0)) + 11u);
    auto card = [&](Vec q) { return artgen::SdRoundRect(q, {w / 2, h / 2}, {w / 2 - 3, h / 2 - 3}, 18); };
    c.Fill(card, artgen::Vertical(artgen::Lighten(base, 0.55f), artgen::Darken(base, 0.2f), 0, h));
    // Values in braces are evaluated left to right, so the horizontal draw comes first and the
    // picture does not depend on the compiler. Function arguments would not give that guarantee.
    Vec moon{rnd.Range(w * 0.25f, w * 0.75f), h * rnd.Range(0.16f, 0.26f)};
    c.Fill([&](Vec q) { return std::max(card(q), artgen::SdEllipse(q, moon, {w * 0.2f, w * 0.2f})); },
           artgen::Solid({1, 1, 1, 0.12f}));
    c.Fill([&](Vec q) { return std::max(card(q), artgen::SdEllipse(q, moon, {w * 0.1f, w * 0.1f})); },
           artgen::Solid({1.0f, 0.96f, 0.82f, 0.95f}));
    // Ridges go from far to near: their base lines lie at 0.42, 0.55, 0.68 and 0.81 of the height,
    // and nearer ones are darker and cover the foot of those behind.
    for (int layer = 0; layer < 4; ++layer) {
        float top = h * (0.42f + 0.13f * static_cast<float>(layer));
        // The random values are drawn before the shape function is made, once per layer. Drawing
        // them inside it would give different values from point to point instead of one smooth
        // line.
        float amp = h * rnd.Range(0.04f, 0.09f);
        float f1 = rnd.Range(1.5f, 3.5f), f2 = rnd.Range(4.0f, 7.0f), ph = rnd.Range(0, 6.28f);
        Rgba col = artgen::Darken(base, 0.25f + 0.17f * static_cast<float>(layer));
        c.Fill([&](Vec q) {
            // A broad wave plus a finer one at 0.4 of its height makes the skyline look irregular.
            // The result is the y of the ridge in this column.
            float ridge = top + amp * std::sin(q.x / w * f1 * kPi + ph) + amp * 0.4f * std::sin(q.x / w * f2 * kPi + ph * 2);
            // The difference is negative below the ridge, where y is larger, so the land fills
            // downward. The max with the card cuts it to the rounded corners.
            return std::max(card(q), ridge - q.y);
        }, artgen::Solid(col));
    }
    // The frame comes after the landscape so that it covers the cut edges of sky and ridges.
    c.Stroke(card, 5, artgen::Vertical({1.0f, 0.88f, 0.55f, 1}, {0.62f, 0.45f, 0.2f, 1}, 0, h));
    c.Stroke([&](Vec q) { return card(q) + 5; }, 1.5f, artgen::Solid(artgen::WithAlpha(kInk, 0.8f)));
}

// A pedestal: a stone disc seen from the front, with a glowing rune ring on top.
void DrawPedestal(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba base = p.Colour();
    Vec top{w / 2, h * 0.38f};
    Vec radii{w * 0.44f, h * 0.24f};
    float depth = h * 0.3f;
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, {w / 2, top.y + depth + 4}, {radii.x * 1.05f, radii.y * 1.1f}); },
           artgen::Solid({0, 0, 0, 0.3f}));
    c.Fill([&](Vec q) {
        // The side wall is a rectangle as wide as the disc, from the disc's centre line down by
        // the depth. The min joins it to a lower ellipse, which gives the stone its curved bottom
        // edge at 0.38 + 0.3 + 0.24 = 0.92 of the height.
        float side = std::max(std::fabs(q.x - w / 2) - radii.x, std::max(top.y - q.y, q.y - top.y - depth));
        return std::min(side, artgen::SdEllipse(q, {w / 2, top.y + depth}, radii));
    }, artgen::Vertical(artgen::Darken(base, 0.3f), artgen::Darken(base, 0.6f), top.y, top.y + depth + radii.y));
    // The top face covers the straight upper edge of the wall, so it has to be painted after it.
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, top, radii); },
           artgen::Radial(artgen::Lighten(base, 0.35f), base, top, radii.x));
    c.Stroke([&](Vec q) { return artgen::SdEllipse(q, top, radii); }, 2.5f, artgen::Solid(artgen::Darken(base, 0.5f)));
    Rgba glow{0.55f, 0.9f, 1.0f, 0.85f};
    c.Stroke([&](Vec q) { return artgen::SdEllipse(q, top, {radii.x * 0.72f, radii.y * 0.72f}); }, 3, artgen::Solid(glow));
    Rand rnd(static_cast<std::uint32_t>(p.d.value("seed", 0)) + 101u);
    for (int i = 0; i < 8; ++i) {
        // The marks are 45 degrees apart, each pushed on by up to 0.3 radians, about 17 degrees.
        // As that is less than one step, they keep their order around the ring.
        float a = static_cast<float>(i) / 8 * 2 * kPi + rnd.Range(0, 0.3f);
        // Cosine and sine are scaled by separate radii, so the marks follow the flattened ellipse,
        // between the glowing ring at 0.72 and the edge.
        Vec m{top.x + std::cos(a) * radii.x * 0.86f, top.y + std::sin(a) * radii.y * 0.86f};
        c.Fill([&](Vec q) { return artgen::SdRoundRect(q, m, {3, 2}, 1); }, artgen::Solid(glow));
    }
}

// A monster portrait: a round body, eyes, a toothy mouth and horns or ears, varied by the seed.
void DrawMonster(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba base = p.Colour();
    Rand rnd(static_cast<std::uint32_t>(p.d.value("seed", 0)) * 7u + 3u);
    Vec body{w / 2, h * 0.56f};
    Vec radii{w * rnd.Range(0.3f, 0.38f), h * rnd.Range(0.28f, 0.34f)};
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, {w / 2, h * 0.9f}, {w * 0.32f, h * 0.05f}); },
           artgen::Solid({0, 0, 0, 0.35f}));
    // Next() stays below 1, so the cast gives 0, 1 or 2, and the last branch below stands for 2.
    int hornKind = static_cast<int>(rnd.Next() * 3);
    // The side factor, -1 and then 1, mirrors the same points about the body's centre. Horns are
    // painted before the body, which hides their bases.
    for (int side = -1; side <= 1; side += 2) {
        float sx = static_cast<float>(side);
        std::vector<Vec> horn;
        if (hornKind == 0)  // horns
            horn = {{body.x + sx * radii.x * 0.35f, body.y - radii.y * 0.75f},
                    {body.x + sx * radii.x * 0.95f, body.y - radii.y * 1.55f},
                    {body.x + sx * radii.x * 0.75f, body.y - radii.y * 0.55f}};
        else if (hornKind == 1)  // pointed ears
            horn = {{body.x + sx * radii.x * 0.5f, body.y - radii.y * 0.8f},
                    {body.x + sx * radii.x * 1.05f, body.y - radii.y * 1.2f},
                    {body.x + sx * radii.x * 0.9f, body.y - radii.y * 0.45f}};
        else  // stubby antennae
            horn = {{body.x + sx * radii.x * 0.2f, body.y - radii.y * 0.9f},
                    {body.x + sx * radii.x * 0.45f, body.y - radii.y * 1.4f},
                    {body.x + sx * radii.x * 0.55f, body.y - radii.y * 1.35f},
                    {body.x + sx * radii.x * 0.35f, body.y - radii.y * 0.85f}};
        c.Fill([&](Vec q) { return artgen::SdPolygon(q, horn); }, artgen::Solid(artgen::Lighten(artgen::Darken(base, 0.3f), 0.5f)));
        c.Stroke([&](Vec q) { return artgen::SdPolygon(q, horn); }, 3, artgen::Solid(kInk));
    }
    auto bodySd = [&](Vec q) { return artgen::SdEllipse(q, body, radii); };
    c.Fill(bodySd, artgen::Radial(artgen::Lighten(base, 0.35f), artgen::Darken(base, 0.35f),
                                  {body.x - radii.x * 0.3f, body.y - radii.y * 0.4f}, radii.x * 1.6f));
    c.Stroke(bodySd, 4, artgen::Solid(kInk));
    int eyes = rnd.Next() < 0.25f ? 1 : 2;
    // A one-eyed monster skips this draw, so its mouth and teeth use numbers one place earlier in
    // the sequence. Making the draw unconditional would change the one-eyed portraits.
    float eyeR = radii.x * (eyes == 1 ? 0.3f : rnd.Range(0.16f, 0.22f));
    for (int i = 0; i < eyes; ++i) {
        float ex = eyes == 1 ? body.x : body.x + (i == 0 ? -1.0f : 1.0f) * radii.x * 0.38f;
        Vec e{ex, body.y - radii.y * 0.2f};
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, e, {eyeR, eyeR * 1.1f}); }, artgen::Solid({1, 1, 0.95f, 1}));
        c.Stroke([&](Vec q) { return artgen::SdEllipse(q, e, {eyeR, eyeR * 1.1f}); }, 2.5f, artgen::Solid(kInk));
        // The pupil sits slightly down and to the right of the eye's centre, the glint below up
        // and to the left, so the two stay apart.
        Vec pupil{e.x + eyeR * 0.15f, e.y + eyeR * 0.15f};
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, pupil, {eyeR * 0.45f, eyeR * 0.55f}); }, artgen::Solid({0.85f, 0.1f, 0.1f, 1}));
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, pupil, {eyeR * 0.2f, eyeR * 0.3f}); }, artgen::Solid(kInk));
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, {e.x - eyeR * 0.35f, e.y - eyeR * 0.4f}, {eyeR * 0.15f, eyeR * 0.15f}); },
               artgen::Solid({1, 1, 1, 0.9f}));
    }
    Vec mouth{body.x, body.y + radii.y * 0.4f};
    Vec mr{radii.x * rnd.Range(0.35f, 0.55f), radii.y * 0.18f};
    // The second term cuts the ellipse off above mouth.y - 0.2 * mr.y, which leaves a flat upper
    // lip for the teeth to hang from.
    c.Fill([&](Vec q) { return std::max(artgen::SdEllipse(q, mouth, mr), mouth.y - q.y - mr.y * 0.2f); },
           artgen::Solid({0.25f, 0.04f, 0.06f, 1}));
    // Gives 3, 4 or 5 teeth.
    int teeth = 3 + static_cast<int>(rnd.Next() * 3);
    for (int i = 0; i < teeth; ++i) {
        // Splits 1.6 mouth radii into equal slots and takes the middle of each. With a radius of
        // 20 and 4 teeth the slots are 8 wide, and the teeth stand at -12, -4, 4 and 12 from the
        // mouth's centre.
        float tx = mouth.x - mr.x * 0.8f + (static_cast<float>(i) + 0.5f) * (mr.x * 1.6f / static_cast<float>(teeth));
        std::vector<Vec> tooth{{tx - mr.x * 0.12f, mouth.y - mr.y * 0.2f}, {tx + mr.x * 0.12f, mouth.y - mr.y * 0.2f},
                               {tx, mouth.y + mr.y * 0.55f}};
        c.Fill([&](Vec q) { return artgen::SdPolygon(q, tooth); }, artgen::Solid({1, 1, 0.92f, 1}));
    }
}

// The lock shown over a stage that is not unlocked yet: a padlock.
void DrawLock(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba base = p.Colour();
    Vec shackle{w / 2, h * 0.38f};
    c.Fill([&](Vec q) {
        // The absolute value turns the filled ellipse into its outline, and subtracting 0.06 w
        // gives that outline a thickness of about 0.12 w.
        float ring = std::fabs(artgen::SdEllipse(q, shackle, {w * 0.24f, h * 0.24f})) - w * 0.06f;
        // Cuts the ring down to its upper half plus 2 pixels. The body starts at 0.64 h - 0.26 h =
        // 0.38 h, the shackle's centre line, and is painted later, so it hides the cut ends.
        return std::max(ring, q.y - shackle.y - 2);
    }, artgen::Vertical(artgen::Lighten(base, 0.4f), artgen::Darken(base, 0.2f), h * 0.1f, h * 0.4f));
    auto body = [&](Vec q) { return artgen::SdRoundRect(q, {w / 2, h * 0.64f}, {w * 0.34f, h * 0.26f}, w * 0.08f); };
    c.Fill(body, artgen::Vertical({0.98f, 0.8f, 0.35f, 1}, {0.7f, 0.45f, 0.12f, 1}, h * 0.38f, h * 0.9f));
    c.Stroke(body, 3, artgen::Solid(kInk));
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, {w / 2, h * 0.6f}, {w * 0.07f, w * 0.07f}); }, artgen::Solid(kInk));
    c.Fill([&](Vec q) { return artgen::SdRoundRect(q, {w / 2, h * 0.7f}, {w * 0.03f, h * 0.08f}, 1); }, artgen::Solid(kInk));
}

// A chest, closed ("loop") or open with light pouring out ("open"); the trim takes the quality colour.
void DrawChest(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rgba trim = p.Colour();
    bool open = p.d.value("open", false);
    Rgba wood{0.55f, 0.32f, 0.16f, 1};
    // Lid, box, bands and lock are all measured from these lines, so the open and the closed chest
    // keep the box in the same place.
    float left = w * 0.14f, right = w * 0.86f, lidTop = h * 0.3f, seam = h * 0.5f, bottom = h * 0.86f;
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, {w / 2, bottom + 3}, {w * 0.4f, h * 0.05f}); }, artgen::Solid({0, 0, 0, 0.35f}));
    if (open) {
        Vec glowC{w / 2, seam};
        for (int i = 0; i < 7; ++i) {
            // Fans seven rays around straight up, which is -90 degrees here, in steps of 0.28
            // radians. The outermost lean about 48 degrees to either side.
            float a = -kPi / 2 + (static_cast<float>(i) - 3) * 0.28f;
            std::vector<Vec> ray{{glowC.x - 5, glowC.y}, {glowC.x + 5, glowC.y},
                                 {glowC.x + std::cos(a + 0.08f) * w * 0.6f, glowC.y + std::sin(a + 0.08f) * h * 0.6f},
                                 {glowC.x + std::cos(a - 0.08f) * w * 0.6f, glowC.y + std::sin(a - 0.08f) * h * 0.6f}};
            // The paint fades to zero alpha at 0.6 w from the glow's centre, so the rays have no
            // hard ends.
            c.Fill([&](Vec q) { return artgen::SdPolygon(q, ray); }, artgen::Radial(artgen::WithAlpha(artgen::Lighten(trim, 0.6f), 0.8f),
                                                                                    artgen::WithAlpha(trim, 0), glowC, w * 0.6f));
        }
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, glowC, {w * 0.3f, h * 0.12f}); },
               artgen::Radial({1, 1, 0.9f, 1}, artgen::WithAlpha(artgen::Lighten(trim, 0.4f), 0.3f), glowC, w * 0.3f));
        // The lid tipped back behind the box.
        std::vector<Vec> lid{{left + 4, seam - 2}, {right - 4, seam - 2}, {right - 12, lidTop - h * 0.1f}, {left + 12, lidTop - h * 0.1f}};
        // Painted after the rays and the glow, so the light shows around the lid instead of over
        // it.
        c.Fill([&](Vec q) { return artgen::SdPolygon(q, lid); }, artgen::Vertical(artgen::Darken(wood, 0.1f), artgen::Darken(wood, 0.45f), lidTop - h * 0.1f, seam));
        c.Stroke([&](Vec q) { return artgen::SdPolygon(q, lid); }, 3, artgen::Solid(kInk));
    } else {
        auto lid = [&](Vec q) {
            // The box reaches from lidTop to 8 pixels below the seam. Its rounded lower corners
            // thus fall beyond the cut made by the max below, and the lid meets the box with a
            // straight edge.
            float box = artgen::SdRoundRect(q, {w / 2, (lidTop + seam) / 2 + 4}, {(right - left) / 2, (seam - lidTop) / 2 + 4}, 6);
            float arch = artgen::SdEllipse(q, {w / 2, lidTop + 6}, {(right - left) / 2, h * 0.1f});
            return std::max(std::min(box, arch), q.y - seam);
        };
        c.Fill(lid, artgen::Vertical(artgen::Lighten(wood, 0.2f), wood, lidTop - h * 0.1f, seam));
        c.Stroke(lid, 3, artgen::Solid(kInk));
    }
    auto box = [&](Vec q) { return artgen::SdRoundRect(q, {w / 2, (seam + bottom) / 2}, {(right - left) / 2, (bottom - seam) / 2}, 5); };
    c.Fill(box, artgen::Vertical(wood, artgen::Darken(wood, 0.35f), seam, bottom));
    // Two bands, 10 pixels wide, stand a fifth of the chest's width in from either side. The
    // intersection with the box keeps them within its rounded corners.
    for (float x : {left + (right - left) * 0.2f, right - (right - left) * 0.2f})
        c.Fill([&](Vec q) { return std::max(box(q), std::fabs(q.x - x) - 5); },
               artgen::Vertical(artgen::Lighten(trim, 0.3f), artgen::Darken(trim, 0.3f), seam, bottom));
    c.Stroke(box, 3, artgen::Solid(kInk));
    // Describes a thin horizontal strip along the seam. The max term is zero between the chest's
    // sides and grows beyond them, so the strip ends where the chest does. Coming late, it covers
    // the joint between lid and box.
    c.Stroke([&](Vec q) { return std::fabs(q.y - seam) - 0.5f + std::max(0.0f, std::fabs(q.x - w / 2) - (right - left) / 2); }, 4,
             artgen::Solid(artgen::Lighten(trim, 0.2f)));
    auto plate = [&](Vec q) { return artgen::SdRoundRect(q, {w / 2, seam + 6}, {w * 0.08f, h * 0.08f}, 3); };
    c.Fill(plate, artgen::Vertical({1, 0.88f, 0.45f, 1}, {0.72f, 0.5f, 0.15f, 1}, seam - 6, seam + 18));
    c.Stroke(plate, 2, artgen::Solid(kInk));
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, {w / 2, seam + 4}, {2.5f, 2.5f}); }, artgen::Solid(kInk));
}

// The title art behind the login and the loading screen: a night sky over ridges, and the track
// running off between them toward a rising moon, a lone hunter on it with a glowing blade.
void DrawTitle(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    Rand rnd(static_cast<std::uint32_t>(p.d.value("seed", 0)) + 7u);
    const float horizon = h * 0.55f;
    // The constant -1 counts as inside everywhere, so the sky fills the whole canvas and the paint
    // decides the colour. Both gradient parts meet at t = 0.6 in the same violet, and the clamp
    // holds the last colour below the horizon.
    c.Fill([&](Vec) { return -1.0f; }, [&](Vec q) {
        const float t = q.y / horizon;
        if (t < 0.6f) return artgen::Mix({0.05f, 0.05f, 0.16f, 1}, {0.2f, 0.12f, 0.32f, 1}, t / 0.6f);
        return artgen::Mix({0.2f, 0.12f, 0.32f, 1}, {0.85f, 0.45f, 0.3f, 1}, std::min(1.0f, (t - 0.6f) / 0.4f));
    });
    for (int i = 0; i < 70; ++i) {
        // Stars stay in the upper 70 percent of the sky. A star takes four draws, in the order x,
        // y, radius and brightness.
        Vec s{rnd.Range(0, w), rnd.Range(0, horizon * 0.7f)};
        float r = rnd.Range(0.6f, 1.8f);
        c.Fill([&](Vec q) { return artgen::SdEllipse(q, s, {r, r}); }, artgen::Solid({1, 1, 0.92f, rnd.Range(0.4f, 0.95f)}));
    }
    Vec moon{w * 0.5f, horizon - h * 0.08f};
    // The wide halo fades out to zero alpha and is painted before the moon's disc, so the disc
    // stays sharp.
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, moon, {w * 0.42f, w * 0.42f}); },
           artgen::Radial({1, 0.85f, 0.6f, 0.35f}, {1, 0.6f, 0.4f, 0}, moon, w * 0.42f));
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, moon, {w * 0.17f, w * 0.17f}); },
           artgen::Vertical({1, 0.97f, 0.85f, 1}, {1, 0.75f, 0.5f, 1}, moon.y - w * 0.17f, moon.y + w * 0.17f));
    // The ridges come after the moon and hide its lower part, which makes it look as if it were
    // rising. Their base lines run from 0.43 h to 0.61 h, changing from violet to nearly black
    // toward the viewer.
    for (int layer = 0; layer < 4; ++layer) {
        const float top = horizon - h * 0.12f + h * 0.06f * static_cast<float>(layer);
        const float amp = h * rnd.Range(0.03f, 0.07f);
        const float f1 = rnd.Range(1.5f, 3.0f), f2 = rnd.Range(5.0f, 8.0f), ph = rnd.Range(0, 6.28f);
        const Rgba col = artgen::Mix({0.32f, 0.2f, 0.38f, 1}, {0.06f, 0.05f, 0.1f, 1}, static_cast<float>(layer) / 3);
        c.Fill([&](Vec q) {
            const float ridge = top + amp * std::sin(q.x / w * f1 * kPi + ph) + amp * 0.5f * std::sin(q.x / w * f2 * kPi + ph * 2);
            return ridge - q.y;
        }, artgen::Solid(col));
    }
    // The track: planks narrowing to the horizon, edged in stone.
    const float roadTop = horizon + h * 0.05f;
    std::vector<Vec> road{{w * 0.47f, roadTop}, {w * 0.53f, roadTop}, {w * 0.95f, h}, {w * 0.05f, h}};
    c.Fill([&](Vec q) { return artgen::SdPolygon(q, road); },
           artgen::Vertical({0.3f, 0.22f, 0.2f, 1}, {0.42f, 0.3f, 0.24f, 1}, roadTop, h));
    for (int i = 1; i < 14; ++i) {
        const float t = static_cast<float>(i) / 14;
        // Squaring t packs the plank joints near the horizon, which gives the perspective. With h
        // = 700 the road starts at 420: the first two joints are about 4 pixels apart, the last
        // two about 36.
        const float y = roadTop + (h - roadTop) * t * t;
        // The joints also thicken toward the viewer, from a half height of about 0.7 to 2.5
        // pixels. The max clips them to the road.
        c.Fill([&](Vec q) { return std::max(artgen::SdPolygon(q, road), std::fabs(q.y - y) - 0.6f - 2.0f * t); },
               artgen::Solid({0.18f, 0.12f, 0.1f, 0.7f}));
    }
    c.Stroke([&](Vec q) { return artgen::SdPolygon(q, road); }, 3, artgen::Solid({0.12f, 0.1f, 0.14f, 1}));
    // Mist over the foot of the ridges.
    c.Fill([&](Vec q) { return std::fabs(q.y - (horizon + h * 0.06f)) - h * 0.05f; },
           [&](Vec q) { return Rgba{0.9f, 0.7f, 0.8f, 0.18f * (1 - std::min(1.0f, std::fabs(q.y - (horizon + h * 0.06f)) / (h * 0.05f)))}; });
    // The hunter from behind, blade raised.
    const artgen::Pen hero(c, {w * 0.5f, h * 0.8f}, h * 0.1f);
    // The figure is built from back to front: blade, glow, body, cloak, head and then the arm. In
    // pen coordinates negative y is up, so the blade rises from the hand to -1.05.
    hero.Bar({0.3f, -0.15f}, {0.55f, -1.05f}, 0.14f, {0.7f, 0.95f, 1, 1}, {0.3f, 0.7f, 1, 1}, 0.05f);
    // The glow needs a fading paint and goes to the canvas directly, so At and Len convert the
    // pen's position and lengths to pixels. That way it follows the blade if the figure is moved
    // or resized.
    c.Fill([&](Vec q) { return artgen::SdEllipse(q, hero.At(0.5f, -0.7f), {hero.Len(0.45f), hero.Len(0.7f)}); },
           artgen::Radial({0.6f, 0.9f, 1, 0.45f}, {0.6f, 0.9f, 1, 0}, hero.At(0.5f, -0.7f), hero.Len(0.7f)));
    hero.Poly({{-0.42f, 0.9f}, {-0.38f, -0.1f}, {-0.15f, -0.3f}, {0.15f, -0.3f}, {0.38f, -0.1f}, {0.42f, 0.9f}},
              {0.2f, 0.3f, 0.6f, 1}, {0.08f, 0.1f, 0.25f, 1}, 0.05f);
    hero.Poly({{-0.3f, -0.2f}, {0.3f, -0.2f}, {0.5f, 0.95f}, {-0.5f, 0.95f}}, {0.6f, 0.12f, 0.15f, 1}, {0.3f, 0.05f, 0.08f, 1}, 0.04f);
    hero.Circle(0, -0.52f, 0.26f, {0.3f, 0.22f, 0.18f, 1}, {0.12f, 0.08f, 0.06f, 1}, 0.05f);
    hero.Bar({0.3f, -0.1f}, {0.38f, -0.35f}, 0.12f, {0.2f, 0.3f, 0.6f, 1}, {0.08f, 0.1f, 0.25f, 1}, 0.04f);
}

// The game's name in gold over a sword laid flat.
void DrawLogo(const Picture& p) {
    Canvas& c = p.c;
    float w = p.W(), h = p.H();
    // The pen's scale is half the width, so x from -1 to 1 spans the canvas; the blade points
    // right and the grip ends at -0.96.
    const artgen::Pen sword(c, {w / 2, h * 0.55f}, w * 0.5f);
    sword.Poly({{-0.85f, -0.035f}, {0.62f, -0.035f}, {0.72f, 0}, {0.62f, 0.035f}, {-0.85f, 0.035f}}, {0.95f, 0.97f, 1, 1},
               {0.55f, 0.6f, 0.7f, 1}, 0.012f);
    sword.Bar({-0.82f, -0.12f}, {-0.82f, 0.12f}, 0.05f, {1, 0.9f, 0.45f, 1}, {0.72f, 0.48f, 0.12f, 1}, 0.012f);
    sword.Bar({-0.96f, 0}, {-0.85f, 0}, 0.04f, {0.66f, 0.42f, 0.24f, 1}, {0.4f, 0.22f, 0.12f, 1}, 0.012f);
    // Written last so that the letters lie over the sword. An entry without "text" throws here.
    c.Text(p.font, p.d.at("text").get<std::string>(), {w / 2, h * 0.45f}, h * 0.62f, {1.0f, 0.86f, 0.4f, 1}, h * 0.035f,
           {0.25f, 0.1f, 0.05f, 1});
}

// Draws one entry and writes its file. An exception on the way leaves before WritePng, so a failed
// entry produces no picture.
void Draw(const json& pic, const json& sizes, const Font& font, const fs::path& outDir) {
    std::string kind = pic.at("kind").get<std::string>();
    // An entry's own "size" wins over the default for its kind. With neither, at() throws, so an
    // unknown kind without a size fails here and not at the end of the chain below.
    const json& size = pic.contains("size") ? pic.at("size") : sizes.at(kind);
    Canvas canvas(size.at(0).get<int>(), size.at(1).get<int>());
    Picture p{pic, canvas, font};
    if (kind == "icon") DrawIcon(p);
    else if (kind == "frame") DrawFrame(p);
    else if (kind == "card") DrawCard(p);
    else if (kind == "pedestal") DrawPedestal(p);
    else if (kind == "monster") DrawMonster(p);
    else if (kind == "lock") DrawLock(p);
    else if (kind == "chest") DrawChest(p);
    else if (kind == "coin") DrawCoin(p);
    else if (kind == "badge") DrawBadge(p);
    else if (kind == "arrow") DrawArrow(p);
    else if (kind == "plate") DrawPlate(p);
    else if (kind == "bar") DrawBar(p);
    else if (kind == "title") DrawTitle(p);
    else if (kind == "logo") DrawLogo(p);
    else throw std::runtime_error("unknown picture kind \"" + kind + "\"");
    fs::path out = outDir / pic.at("file").get<std::string>();
    // "file" may name subfolders; they are created before the picture is written.
    fs::create_directories(out.parent_path());
    canvas.WritePng(out.string());
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes tell the cases apart: 2 for too few arguments, 1 for a failure while running, 0
    // for success.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <description.json> <output folder> [--font <path>]\n", argv[0]);
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        json desc = json::parse(in);
        // The description must name a font even when --font replaces it, because at() throws on a
        // missing key.
        std::string fontPath = desc.at("font").get<std::string>();
        // The bound i + 1 < argc guarantees that a value follows the option. If --font is given
        // more than once, the last one counts.
        for (int i = 3; i + 1 < argc; ++i)
            if (std::string(argv[i]) == "--font") fontPath = argv[i + 1];
        Font font(fontPath);
        int n = 0;
        for (const json& pic : desc.at("pictures")) {
            try {
                Draw(pic, desc.at("sizes"), font, argv[2]);
            } catch (const std::exception& e) {
                // Puts the picture's file name in front of the message and throws again, so the
                // outer handler can say which entry failed. The run stops there, and pictures
                // already written stay in the folder.
                throw std::runtime_error(pic.value("file", std::string("?")) + ": " + e.what());
            }
            ++n;
        }
        std::printf("corvane-artgen: drew %d pictures into %s\n", n, argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-artgen: %s\n", e.what());
        return 1;
    }
}
