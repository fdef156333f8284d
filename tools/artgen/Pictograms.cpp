/*
 * Draws small pictures by stacking filled and stroked shapes on a canvas, each shape given as a
 * signed distance that is negative inside. DrawThing and DrawStatMark pick a picture by name, and
 * the helpers build it from Pen calls in coordinates of about -1 to 1, with y pointing down. Pen
 * turns these into pixels; its pieces other than the highlight go through Shape, which lays ink
 * first and colour over it. Nothing is kept between calls but the canvas, so the order of calls
 * decides what covers what.
 */
#include "Pictograms.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Rgba kInk{0.07f, 0.06f, 0.09f, 1};

Rgba C(float r, float g, float b) { return {r, g, b, 1}; }

// Light and dark ends of the shading for each material; they are passed as a pair to the Pen
// calls, light at the top.
const Rgba kSteelL = C(0.93f, 0.96f, 1.0f), kSteelD = C(0.52f, 0.58f, 0.68f);
const Rgba kGoldL = C(1.0f, 0.9f, 0.45f), kGoldD = C(0.72f, 0.48f, 0.12f);
const Rgba kWoodL = C(0.72f, 0.48f, 0.26f), kWoodD = C(0.42f, 0.24f, 0.12f);
const Rgba kLeatherL = C(0.66f, 0.42f, 0.24f), kLeatherD = C(0.4f, 0.22f, 0.12f);

// Points of a regular star of n tips around (x, y).
std::vector<Vec> StarPoints(float x, float y, float r, float inner, int n, float turn = 0) {
    // Gives 2n corners, tips at even i and valleys at odd i. The start angle of -pi/2 points
    // straight up because y grows downward. With n = 5 the corners are 36 degrees apart, and r =
    // 0.5 with inner = 0.45 puts the valleys at 0.225.
    std::vector<Vec> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const float a = -kPi / 2 + turn + static_cast<float>(i) * kPi / static_cast<float>(n);
        const float rr = i % 2 ? r * inner : r;
        pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
    }
    return pts;
}

// Unit points turned by `a` radians around (cx, cy).
std::vector<Vec> Turned(std::vector<Vec> pts, float a, float cx = 0, float cy = 0) {
    // The list is taken by value, so the caller's points stay as they were. With y down, a
    // positive angle turns clockwise on screen: (0, -1) turned by pi/4 lands near (0.71, -0.71),
    // the upper right.
    const float c = std::cos(a), s = std::sin(a);
    for (Vec& p : pts) {
        const float x = p.x - cx, y = p.y - cy;
        p = {cx + x * c - y * s, cy + x * s + y * c};
    }
    return pts;
}

Vec Turn(Vec p, float a) { return Turned({p}, a)[0]; }

// A sword along the diagonal, tip to the upper right; `shape` 0 straight, 1 broad, 2 curved sabre.
void Sword(const Pen& p, int shape, Rgba gem) {
    // Each part is laid out upright, tip towards negative y, and then turned by this one angle
    // about the origin. A part that skipped the turn would come loose from the rest. The straight
    // blade's tip (0, -0.92) ends near (0.65, -0.65).
    const float a = kPi / 4;
    std::vector<Vec> blade;
    if (shape == 2)
        blade = {{-0.1f, 0.25f}, {0.1f, 0.25f}, {0.16f, -0.3f}, {0.05f, -0.85f}, {-0.06f, -0.35f}};
    else {
        const float w = shape == 1 ? 0.16f : 0.11f;
        blade = {{-w, 0.25f}, {w, 0.25f}, {w, -0.65f}, {0, -0.92f}, {-w, -0.65f}};
    }
    p.Poly(Turned(blade, a), kSteelL, kSteelD);
    // The bright line down the blade has outline 0, since an ink edge would swallow a bar this
    // thin. It must follow the blade, which would cover it.
    p.Bar(Turn({0, -0.6f}, a), Turn({0, 0.15f}, a), 0.025f, C(1, 1, 1), C(0.8f, 0.85f, 0.95f), 0);
    p.Bar(Turn({-0.34f, 0.3f}, a), Turn({0.34f, 0.3f}, a), 0.13f, kGoldL, kGoldD);
    p.Bar(Turn({0, 0.36f}, a), Turn({0, 0.68f}, a), 0.1f, kLeatherL, kLeatherD);
    // Circle takes a centre and not a list of points, so the centre is turned by hand; the circle
    // itself looks the same at any angle.
    const Vec pommel = Turn({0, 0.78f}, a);
    p.Circle(pommel.x, pommel.y, 0.1f, Lighten(gem, 0.4f), gem);
}

// The remainder wraps larger numbers round, so variant 7 draws the bow like variant 1. Within a
// case the parts are painted from back to front.
void Weapon(const Pen& p, int variant, Rgba colour) {
    switch (variant % 6) {
        case 0: Sword(p, 0, colour); break;  // a short sword
        case 1: {                             // a long bow: limbs, string and arrow
            // The max keeps only points that are both inside the ellipse and to the right of x =
            // -0.15, which leaves a D shape whose edge is stroked. The string drawn later covers
            // the flat side of the D.
            p.canvas().Stroke([&](Vec q) {
                const float d = SdEllipse(q, p.At(-0.15f, 0), {p.Len(0.5f), p.Len(0.85f)});
                return std::max(d, p.At(-0.15f, 0).x - q.x);
            }, p.Len(0.16f), Solid(kInk));
            // Same contour as the ink stroke but narrower, so ink stays visible along both sides
            // of the wood. The two distance functions have to be changed together.
            p.canvas().Stroke([&](Vec q) {
                const float d = SdEllipse(q, p.At(-0.15f, 0), {p.Len(0.5f), p.Len(0.85f)});
                return std::max(d, p.At(-0.15f, 0).x - q.x);
            }, p.Len(0.09f), Vertical(kWoodL, kWoodD, p.At(0, -1).y, p.At(0, 1).y));
            p.Bar({-0.15f, -0.82f}, {-0.15f, 0.82f}, 0.03f, C(0.95f, 0.92f, 0.85f), C(0.8f, 0.78f, 0.7f), 0.02f);
            p.Bar({-0.6f, 0}, {0.55f, 0}, 0.05f, kWoodL, kWoodD, 0.03f);
            // The head starts at x = 0.5 while the shaft runs on to 0.55, so the overlap hides the
            // shaft's rounded end.
            p.Poly({{0.5f, -0.12f}, {0.8f, 0}, {0.5f, 0.12f}}, kSteelL, kSteelD);
            p.Poly({{-0.62f, -0.1f}, {-0.45f, 0}, {-0.62f, 0.1f}, {-0.72f, 0}}, Lighten(colour, 0.3f), colour, 0.04f);
            break;
        }
        case 2: {  // a war axe: haft and a crescent head
            // The haft goes down first so that the head and its rivet lie over it.
            p.Bar({0.45f, 0.85f}, {-0.25f, -0.75f}, 0.13f, kWoodL, kWoodD);
            p.Poly({{-0.2f, -0.7f}, {0.3f, -0.85f}, {0.62f, -0.45f}, {0.58f, 0.05f}, {0.2f, -0.1f}, {0.0f, -0.35f}},
                   Lighten(kSteelL, 0.1f), Mix(kSteelD, colour, 0.3f));
            p.Circle(0.05f, -0.45f, 0.08f, kGoldL, kGoldD, 0.04f);
            break;
        }
        case 3: {  // a staff crowned with an orb in a claw
            p.Bar({0.45f, 0.9f}, {-0.2f, -0.45f}, 0.12f, kWoodL, kWoodD);
            p.Poly({{-0.45f, -0.45f}, {-0.25f, -0.3f}, {-0.05f, -0.5f}, {0.0f, -0.25f}, {-0.2f, -0.15f}, {-0.4f, -0.25f}},
                   kGoldL, kGoldD, 0.05f);
            // Painted after the claw, so the orb covers the claw's upper middle and seems to sit
            // in it.
            p.Circle(-0.22f, -0.62f, 0.25f, Lighten(colour, 0.7f), colour);
            p.Shine(-0.3f, -0.7f, 0.08f, 0.06f, 0.8f);
            break;
        }
        case 4: {  // a spear: a long shaft and a leaf-shaped head with a tassel
            p.Bar({0.6f, 0.9f}, {-0.35f, -0.4f}, 0.09f, kWoodL, kWoodD);
            p.Poly(Turned({{0, -0.95f}, {0.16f, -0.6f}, {0.06f, -0.38f}, {-0.06f, -0.38f}, {-0.16f, -0.6f}}, -0.64f, -0.3f, -0.4f),
                   kSteelL, kSteelD);
            p.Poly({{-0.3f, -0.38f}, {-0.1f, -0.3f}, {-0.2f, 0.05f}, {-0.38f, -0.05f}}, Lighten(colour, 0.3f), colour, 0.04f);
            break;
        }
        default: Sword(p, 2, colour); break;  // a curved blade
    }
}

// A breastplate: shoulders, a waist, a neck cut; the variant sets the stuff it is made of.
void Armour(const Pen& p, int variant, Rgba colour) {
    // The corners run round the outline in order, starting at the left shoulder. Entries 7 and 8
    // are the two ends of the hem, and the robe below replaces them by index, so inserting a
    // corner before them means changing those indices too.
    const std::vector<Vec> body{{-0.35f, -0.75f}, {-0.12f, -0.62f}, {0.12f, -0.62f}, {0.35f, -0.75f}, {0.78f, -0.5f},
                                {0.62f, -0.1f},  {0.45f, -0.22f}, {0.42f, 0.75f},  {-0.42f, 0.75f}, {-0.45f, -0.22f},
                                {-0.62f, -0.1f}, {-0.78f, -0.5f}};
    Rgba light, dark;
    switch (variant % 6) {
        case 0: light = C(0.86f, 0.8f, 0.66f), dark = C(0.6f, 0.52f, 0.4f); break;     // cloth
        case 1: light = kLeatherL, dark = kLeatherD; break;                             // leather
        case 2: light = C(0.78f, 0.8f, 0.84f), dark = C(0.42f, 0.45f, 0.5f); break;    // chain
        case 3: light = kSteelL, dark = kSteelD; break;                                 // plate
        case 4: light = Lighten(colour, 0.35f), dark = Darken(colour, 0.3f); break;     // robe
        default: light = C(0.45f, 0.8f, 0.6f), dark = C(0.12f, 0.42f, 0.32f); break;   // dragon scale
    }
    std::vector<Vec> shape = body;
    if (variant % 6 == 4) {  // a robe reaches down and flares
        // The hem widens from 0.42 to 0.55 on each side and drops from 0.75 to 0.9. This has to
        // happen before the body is filled.
        shape[7] = {0.55f, 0.9f};
        shape[8] = {-0.55f, 0.9f};
    }
    p.Poly(shape, light, dark);
    Canvas& c = p.canvas();
    // Adding 0.06 units to the distance leaves it negative only for points deeper than that inside
    // the body, so the patterns clipped with it stop short of the edge. The corners are converted
    // to pixels here because the canvas passes pixel positions.
    auto inside = [&](Vec q) { return SdPolygon(q, [&] {
        std::vector<Vec> px;
        for (Vec u : shape) px.push_back(p.At(u.x, u.y));
        return px;
    }()) + p.Len(0.06f); };
    switch (variant % 6) {
        case 1:  // stitches down the front
            for (int i = 0; i < 6; ++i) {
                // Runs from -0.45 for the first stitch to 0.55 for the sixth.
                const float y = -0.45f + 0.2f * static_cast<float>(i);
                p.Bar({-0.08f, y}, {0.08f, y}, 0.015f, C(0.95f, 0.85f, 0.6f), C(0.95f, 0.85f, 0.6f), 0);
            }
            break;
        case 2:  // rings of mail
            // One ring is repeated over the plane by taking the position modulo a cell of 0.16
            // units and measuring from the cell's middle. fmod keeps the sign of its first
            // argument, so the count starts at the box's upper left corner, where offsets for
            // points of the body are not negative. The max with inside cuts the rings off at the
            // body.
            c.Stroke([&](Vec q) {
                const float cell = p.Len(0.16f);
                const float gx = std::fmod(q.x - p.At(-1, -1).x, cell) - cell / 2;
                const float gy = std::fmod(q.y - p.At(-1, -1).y, cell) - cell / 2;
                return std::max(std::sqrt(gx * gx + gy * gy) - cell * 0.32f, inside(q));
            }, p.Len(0.03f), Solid(WithAlpha(kInk, 0.5f)));
            break;
        case 3:  // a ridge and a belt of plates
            p.Bar({0, -0.55f}, {0, 0.35f}, 0.03f, C(1, 1, 1), C(0.8f, 0.85f, 0.95f), 0);
            p.Poly({{-0.44f, 0.35f}, {0.44f, 0.35f}, {0.43f, 0.5f}, {-0.43f, 0.5f}}, kGoldL, kGoldD, 0.04f);
            break;
        case 4:  // a sash and a rune
            p.Poly({{-0.45f, 0.1f}, {0.45f, 0.1f}, {0.45f, 0.25f}, {-0.45f, 0.25f}}, kGoldL, kGoldD, 0.04f);
            p.Circle(0, -0.25f, 0.14f, C(1, 0.95f, 0.7f), kGoldL, 0.04f);
            break;
        case 5:  // scales
            for (int row = 0; row < 5; ++row)
                for (int col = -2; col <= 2; ++col) {
                    // Odd rows shift by 0.09, half the spacing of 0.18, so each scale sits between
                    // two of the row above. The last one of an odd row is centred at 0.45, at the
                    // body's side, and relies on inside to be trimmed.
                    const float x = 0.18f * static_cast<float>(col) + (row % 2 ? 0.09f : 0);
                    const float y = -0.4f + 0.22f * static_cast<float>(row);
                    c.Stroke([&](Vec q) {
                        // The second term is negative only below the circle's centre, which keeps
                        // the lower half of the circle as the scale.
                        return std::max(std::max(SdEllipse(q, p.At(x, y), {p.Len(0.1f), p.Len(0.1f)}), p.At(x, y).y - q.y),
                                        inside(q));
                    }, p.Len(0.03f), Solid(WithAlpha(Darken(dark, 0.4f), 0.9f)));
                }
            break;
        default:  // cloth: a collar seam
            // The two seams start at the corners of the neck cut and meet at (0, -0.35). Only
            // remainder 0 gets here for a variant of zero or more.
            p.Bar({-0.12f, -0.6f}, {0, -0.35f}, 0.02f, dark, dark, 0);
            p.Bar({0.12f, -0.6f}, {0, -0.35f}, 0.02f, dark, dark, 0);
            break;
    }
    p.Shine(-0.28f, -0.4f, 0.12f, 0.18f, 0.35f);
}

// A pendant on a chain: fang, jade disc, badge, moon, blood drop, star.
void Amulet(const Pen& p, int variant, Rgba colour) {
    for (int i = 0; i < 9; ++i) {  // the chain, a V of beads
        // t goes from 0 to 1 along the chain. The absolute value makes the V: beads 0 and 8 hang
        // at y = -0.8, and bead 4, at t = 0.5, is the lowest at (0, -0.05). The pendants are
        // placed around that point and painted over it.
        const float t = static_cast<float>(i) / 8;
        const float x = -0.55f + 1.1f * t;
        const float y = -0.8f + 0.75f * (1 - std::fabs(t * 2 - 1));
        p.Circle(x, y, 0.055f, kGoldL, kGoldD, 0.03f);
    }
    switch (variant % 6) {
        case 0: p.Poly({{-0.2f, -0.05f}, {0.2f, -0.05f}, {0.05f, 0.75f}}, C(1, 0.98f, 0.9f), C(0.75f, 0.7f, 0.6f)); break;
        case 1:
            p.Circle(0, 0.3f, 0.42f, C(0.6f, 0.95f, 0.7f), C(0.1f, 0.5f, 0.3f));
            // The hole is a dark disc painted on the jade, so the background does not show through
            // it.
            p.Circle(0, 0.3f, 0.13f, C(0.08f, 0.25f, 0.18f), C(0.08f, 0.25f, 0.18f), 0.03f);
            p.Shine(-0.15f, 0.12f, 0.12f, 0.07f);
            break;
        case 2:
            p.Poly({{-0.42f, -0.05f}, {0.42f, -0.05f}, {0.38f, 0.4f}, {0, 0.8f}, {-0.38f, 0.4f}}, kGoldL, kGoldD);
            p.Star(0, 0.3f, 0.22f, C(1, 0.4f, 0.3f), C(0.7f, 0.1f, 0.1f), 0.04f);
            break;
        case 3:
            // A crescent is one circle with another cut out, written as the max of the first
            // distance and the negated second. This ink pass uses a larger outer circle and a
            // smaller cut than the coloured pass.
            p.canvas().Fill([&](Vec q) {
                return std::max(SdEllipse(q, p.At(0, 0.3f), {p.Len(0.45f), p.Len(0.45f)}),
                                -SdEllipse(q, p.At(0.22f, 0.15f), {p.Len(0.38f), p.Len(0.38f)}));
            }, Solid(kInk));
            // The outer radius shrinks from 0.45 to 0.39 and the cut grows from 0.38 to 0.42, so
            // ink shows along both the outer and the inner curve of the moon.
            p.canvas().Fill([&](Vec q) {
                return std::max(SdEllipse(q, p.At(0, 0.3f), {p.Len(0.39f), p.Len(0.39f)}),
                                -SdEllipse(q, p.At(0.2f, 0.13f), {p.Len(0.42f), p.Len(0.42f)}));
            }, Vertical(C(1, 1, 0.85f), C(0.8f, 0.78f, 1.0f), p.At(0, -0.1f).y, p.At(0, 0.75f).y));
            break;
        case 4:
            p.Poly({{0, -0.1f}, {0.32f, 0.35f}, {0.3f, 0.6f}, {0, 0.78f}, {-0.3f, 0.6f}, {-0.32f, 0.35f}},
                   C(1, 0.35f, 0.35f), C(0.55f, 0.02f, 0.08f));
            p.Shine(-0.1f, 0.35f, 0.07f, 0.12f, 0.7f);
            break;
        default:
            p.Star(0, 0.3f, 0.5f, C(1, 0.95f, 0.6f), C(0.95f, 0.6f, 0.15f));
            p.Shine(-0.1f, 0.15f, 0.1f, 0.07f, 0.7f);
            break;
    }
    (void)colour;
}

// A ring seen from the front with a stone in the family's colour.
void Ring(const Pen& p, int variant, Rgba colour) {
    // The stone's colour follows the variant through this table and does not depend on the colour
    // argument. The table needs one entry for each remainder of 6.
    static const Rgba kStones[] = {C(0.35f, 0.55f, 1.0f), C(0.2f, 0.85f, 0.7f), C(0.65f, 0.4f, 1.0f),
                                   C(1.0f, 0.45f, 0.2f), C(0.9f, 0.3f, 0.7f), C(0.95f, 0.2f, 0.25f)};
    const Rgba stone = kStones[variant % 6];
    Canvas& c = p.canvas();
    // The absolute value measures the distance to the ellipse's line from either side, and
    // subtracting 0.12 turns that line into a band 0.24 units thick with an open middle.
    // Subtracting a further 0.05 gives the ink, which widens the band both outward and inward.
    auto band = [&](Vec q) { return std::fabs(SdEllipse(q, p.At(0, 0.25f), {p.Len(0.6f), p.Len(0.52f)})) - p.Len(0.12f); };
    c.Fill([&](Vec q) { return band(q) - p.Len(0.05f); }, Solid(kInk));
    c.Fill(band, Vertical(kGoldL, kGoldD, p.At(0, -0.3f).y, p.At(0, 0.8f).y));
    p.Shine(-0.35f, 0.0f, 0.08f, 0.18f, 0.45f);
    // The setting comes before the stone, so the stone's lower point rests over it.
    p.Poly({{-0.3f, -0.25f}, {0.3f, -0.25f}, {0.2f, -0.05f}, {-0.2f, -0.05f}}, kGoldL, kGoldD, 0.05f);
    p.Poly({{-0.3f, -0.3f}, {-0.15f, -0.62f}, {0.15f, -0.62f}, {0.3f, -0.3f}, {0, -0.05f}}, Lighten(stone, 0.55f),
           Darken(stone, 0.3f));
    // The flat top face of the stone shares its upper corners with the stone. It has no outline,
    // because ink under a see-through fill would darken it.
    p.Poly({{-0.15f, -0.62f}, {0.15f, -0.62f}, {0.08f, -0.4f}, {-0.08f, -0.4f}}, WithAlpha(Lighten(stone, 0.8f), 0.9f),
           WithAlpha(Lighten(stone, 0.5f), 0.9f), 0);
    (void)colour;
}

// A lightning bolt.
void Bolt(const Pen& p, Rgba colour) {
    p.Poly({{0.15f, -0.9f}, {-0.45f, 0.1f}, {-0.05f, 0.1f}, {-0.2f, 0.9f}, {0.5f, -0.2f}, {0.08f, -0.2f}, {0.35f, -0.9f}},
           C(1, 1, 0.75f), Mix(C(1, 0.85f, 0.2f), colour, 0.4f));
}

// A flame of three tongues.
void Flame(const Pen& p, Rgba colour) {
    // The tips are at (0, -0.9), (0.35, -0.62) and (-0.4, -0.35), parted by the notches at (0.25,
    // -0.45) and (-0.3, -0.1). Moving a notch above its neighbouring tips would merge two tongues.
    const std::vector<Vec> outer{{0, -0.9f},    {0.25f, -0.45f}, {0.35f, -0.62f}, {0.6f, -0.1f}, {0.55f, 0.45f},
                                 {0.3f, 0.8f},  {-0.3f, 0.8f},   {-0.58f, 0.45f}, {-0.6f, 0.0f}, {-0.4f, -0.35f},
                                 {-0.3f, -0.1f}, {-0.15f, -0.5f}};
    p.Poly(outer, C(1, 0.75f, 0.2f), Mix(C(0.85f, 0.15f, 0.05f), colour, 0.3f));
    p.Poly({{0, -0.3f}, {0.3f, 0.25f}, {0.25f, 0.65f}, {-0.25f, 0.65f}, {-0.32f, 0.25f}}, C(1, 1, 0.75f),
           C(1, 0.8f, 0.25f), 0);
}

// A swirling orb with a ring around it.
void Orb(const Pen& p, Rgba colour) {
    p.Circle(0, 0, 0.6f, Lighten(colour, 0.6f), Darken(colour, 0.45f));
    Canvas& c = p.canvas();
    // The ring is wider than the ball, 0.85 against 0.6, and much flatter, so it sticks out on
    // both sides. It is stroked whole across the ball, and the dark core painted afterwards covers
    // its middle.
    c.Stroke([&](Vec q) { return SdEllipse(q, p.At(0, 0.02f), {p.Len(0.85f), p.Len(0.25f)}); }, p.Len(0.1f), Solid(kInk));
    c.Stroke([&](Vec q) { return SdEllipse(q, p.At(0, 0.02f), {p.Len(0.85f), p.Len(0.25f)}); }, p.Len(0.05f),
             Solid(Lighten(colour, 0.75f)));
    p.Circle(0.05f, -0.05f, 0.2f, C(0.1f, 0.02f, 0.12f), C(0.1f, 0.02f, 0.12f), 0);
    p.Circle(0.1f, -0.1f, 0.07f, C(1, 0.85f, 1), C(1, 0.85f, 1), 0);
    p.Shine(-0.25f, -0.3f, 0.15f, 0.1f, 0.6f);
}

// A spirit talisman: a paper strip with a swirl, and a wisp above it.
void Talisman(const Pen& p, Rgba colour) {
    p.Poly({{-0.32f, -0.6f}, {0.32f, -0.6f}, {0.32f, 0.85f}, {0.12f, 0.7f}, {-0.1f, 0.85f}, {-0.32f, 0.7f}},
           C(1, 0.95f, 0.7f), C(0.9f, 0.78f, 0.45f));
    Canvas& c = p.canvas();
    // Draws three concentric circles of radius 0.08, 0.15 and 0.22, which all fit within the
    // paper's half-width of 0.32.
    for (int i = 0; i < 3; ++i)
        c.Stroke([&](Vec q) { return SdEllipse(q, p.At(0, 0.1f), {p.Len(0.08f + 0.07f * static_cast<float>(i)),
                                                                  p.Len(0.08f + 0.07f * static_cast<float>(i))}); },
                 p.Len(0.04f), Solid(Darken(colour, 0.2f)));
    p.Poly({{0, -0.95f}, {0.22f, -0.72f}, {0.12f, -0.55f}, {-0.12f, -0.55f}, {-0.22f, -0.72f}}, Lighten(colour, 0.6f),
           colour, 0.05f);
}

void Heart(const Pen& p) {
    // The min joins two circles and a triangle into one shape, so no ink runs between them. The
    // triangle's upper corners at 0.64 lie just inside the circles, whose edge at that height is
    // near 0.646, so the sides join without a step. Subtracting 0.07 grows the whole heart for the
    // ink.
    p.canvas().Fill([&](Vec q) {
        const float a = SdEllipse(q, p.At(-0.3f, -0.25f), {p.Len(0.36f), p.Len(0.36f)});
        const float b = SdEllipse(q, p.At(0.3f, -0.25f), {p.Len(0.36f), p.Len(0.36f)});
        const float tri = SdPolygon(q, {p.At(-0.64f, -0.15f), p.At(0.64f, -0.15f), p.At(0, 0.72f)});
        return std::min(std::min(a, b), tri) - p.Len(0.07f);
    }, Solid(kInk));
    // Repeats the same three shapes without the growth. Any change to the numbers belongs in both
    // passes, or the ink rim becomes uneven.
    p.canvas().Fill([&](Vec q) {
        const float a = SdEllipse(q, p.At(-0.3f, -0.25f), {p.Len(0.36f), p.Len(0.36f)});
        const float b = SdEllipse(q, p.At(0.3f, -0.25f), {p.Len(0.36f), p.Len(0.36f)});
        const float tri = SdPolygon(q, {p.At(-0.64f, -0.15f), p.At(0.64f, -0.15f), p.At(0, 0.72f)});
        return std::min(std::min(a, b), tri);
    }, Radial(C(1, 0.55f, 0.6f), C(0.7f, 0.05f, 0.15f), p.At(-0.2f, -0.3f), p.Len(1.1f)));
    p.Shine(-0.32f, -0.32f, 0.13f, 0.09f, 0.7f);
}

// Two fighters, one a shadow behind the other.
void Clone(const Pen& p, Rgba colour) {
    auto figure = [&](float x, Rgba light, Rgba dark) {
        p.Poly({{x - 0.35f, 0.8f}, {x - 0.3f, 0.0f}, {x - 0.12f, -0.15f}, {x + 0.12f, -0.15f}, {x + 0.3f, 0.0f},
                {x + 0.35f, 0.8f}},
               light, dark);
        p.Circle(x, -0.42f, 0.24f, light, dark);
    };
    // The rear figure goes first so that the front one overlaps it. Its colours are partly
    // see-through and lie on the ink that Shape puts under the whole figure, which makes it
    // darker, like a shadow.
    figure(0.22f, WithAlpha(Lighten(colour, 0.3f), 0.7f), WithAlpha(Darken(colour, 0.3f), 0.7f));
    figure(-0.18f, C(0.98f, 0.85f, 0.7f), Lighten(colour, 0.2f));
}

}  // namespace

void Pen::Shape(const std::function<float(Vec)>& sd, float top, float bottom, Rgba light, Rgba dark, float outline) const {
    // The outline grows the shape outward, so a circle of radius 0.1 with outline 0.07 reaches
    // 0.17. The ink fills the whole grown shape and not just the rim, so it has to come before the
    // colour and will show through a translucent one. An outline of 0 skips it.
    if (outline > 0) c_.Fill([&](Vec q) { return sd(q) - Len(outline); }, Solid(kInk));
    c_.Fill(sd, Vertical(light, dark, top, bottom));
}

void Pen::Poly(const std::vector<Vec>& unit, Rgba light, Rgba dark, float outline) const {
    std::vector<Vec> px;
    // The extremes start far outside the picture so that the first corner replaces both. The
    // shading then spans this polygon's own height, and each piece runs the full way from light to
    // dark however small it is.
    float top = 1e9f, bottom = -1e9f;
    for (Vec u : unit) {
        px.push_back(At(u.x, u.y));
        top = std::min(top, px.back().y);
        bottom = std::max(bottom, px.back().y);
    }
    // The function refers to the local pixel list, so it is valid only until this call returns.
    Shape([&](Vec q) { return SdPolygon(q, px); }, top, bottom, light, dark, outline);
}

void Pen::Circle(float x, float y, float r, Rgba light, Rgba dark, float outline) const { Ellipse(x, y, r, r, light, dark, outline); }

void Pen::Ellipse(float x, float y, float rx, float ry, Rgba light, Rgba dark, float outline) const {
    const Vec c = At(x, y);
    Shape([&](Vec q) { return SdEllipse(q, c, {Len(rx), Len(ry)}); }, c.y - Len(ry), c.y + Len(ry), light, dark, outline);
}

void Pen::Bar(Vec a, Vec b, float width, Rgba light, Rgba dark, float outline) const {
    const Vec pa = At(a.x, a.y), pb = At(b.x, b.y);
    // Taking half the width off the distance to the segment gives the bar its round ends. The
    // shading reaches a full width beyond the end points while the bar reaches only half, so a
    // level bar shows about the middle half of the range from light to dark.
    Shape([&](Vec q) { return SdSegment(q, pa, pb) - Len(width / 2); }, std::min(pa.y, pb.y) - Len(width),
          std::max(pa.y, pb.y) + Len(width), light, dark, outline);
}

void Pen::Shine(float x, float y, float rx, float ry, float alpha) const {
    const Vec c = At(x, y);
    // Both ends of the gradient are white and only the alpha falls, so the edge does not turn
    // grey. The fade is measured by the larger radius; along the shorter axis the ellipse cuts it
    // off before it reaches zero.
    c_.Fill([&](Vec q) { return SdEllipse(q, c, {Len(rx), Len(ry)}); }, Radial({1, 1, 1, alpha}, {1, 1, 1, 0}, c, Len(std::max(rx, ry))));
}

void Pen::Star(float x, float y, float r, Rgba light, Rgba dark, float outline) const {
    Poly(StarPoints(x, y, r, 0.45f, 5), light, dark, outline);
}

// Names are matched exactly, including case. Only weapon, armour, amulet and ring look at the
// variant. An unknown name throws before anything is drawn.
void DrawThing(const Pen& p, const std::string& shape, int variant, Rgba colour) {
    if (shape == "weapon") Weapon(p, variant, colour);
    else if (shape == "armour") Armour(p, variant, colour);
    else if (shape == "amulet") Amulet(p, variant, colour);
    else if (shape == "ring") Ring(p, variant, colour);
    else if (shape == "sword") Sword(p, 1, C(0.4f, 0.6f, 1.0f));
    else if (shape == "fruity") Talisman(p, colour);
    else if (shape == "light") Bolt(p, colour);
    else if (shape == "fire") Flame(p, colour);
    else if (shape == "orb") Orb(p, colour);
    else if (shape == "hp") Heart(p);
    else if (shape == "atk") {  // two crossed swords
        // A second Pen on the same canvas with a smaller half-size scales a whole drawing without
        // touching its numbers.
        const Pen small(p.canvas(), p.At(0, 0), p.Len(0.95f));
        Sword(Pen(p.canvas(), p.At(0.05f, 0), p.Len(0.9f)), 0, C(1, 0.4f, 0.3f));
        // Sword leans only to the right, so the sword leaning left is built here from its own
        // parts, each turned by -pi/4. It is painted second and lies over the other one.
        const std::vector<Vec> blade = Turned({{-0.1f, 0.25f}, {0.1f, 0.25f}, {0.1f, -0.62f}, {0, -0.88f}, {-0.1f, -0.62f}}, -kPi / 4);
        small.Poly(blade, kSteelL, kSteelD);
        small.Bar(Turn({-0.32f, 0.3f}, -kPi / 4), Turn({0.32f, 0.3f}, -kPi / 4), 0.12f, kGoldL, kGoldD);
        small.Bar(Turn({0, 0.36f}, -kPi / 4), Turn({0, 0.66f}, -kPi / 4), 0.1f, kLeatherL, kLeatherD);
    } else if (shape == "exp") {  // a glowing crystal with a rising arrow
        p.Poly({{0, -0.9f}, {0.55f, -0.2f}, {0.3f, 0.8f}, {-0.3f, 0.8f}, {-0.55f, -0.2f}}, C(0.75f, 1, 0.6f), C(0.1f, 0.55f, 0.25f));
        // A pale see-through facet down the middle, without an outline so that no ink dulls the
        // green beneath it.
        p.Poly({{0, -0.9f}, {0.2f, -0.2f}, {0, 0.8f}, {-0.2f, -0.2f}}, WithAlpha(C(1, 1, 1), 0.35f), WithAlpha(C(1, 1, 1), 0.05f), 0);
        p.Poly({{0, -0.45f}, {0.28f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.4f}, {-0.1f, 0.4f}, {-0.1f, -0.1f}, {-0.28f, -0.1f}},
               C(1, 1, 0.85f), C(1, 0.9f, 0.4f), 0.05f);
    } else if (shape == "crit") {  // a burst
        p.Poly(StarPoints(0, 0, 0.9f, 0.5f, 8, 0.2f), C(1, 0.95f, 0.5f), C(0.95f, 0.45f, 0.1f));
        // The inner burst's tips reach 0.45, exactly the depth of the outer burst's valleys (0.9 *
        // 0.5). The outer one is turned by 0.2 radians, so the two sets of tips do not line up.
        p.Poly(StarPoints(0, 0, 0.45f, 0.5f, 8), C(1, 1, 0.95f), C(1, 0.9f, 0.5f), 0);
    } else if (shape == "critDamage") {  // a burst behind a blade
        p.Poly(StarPoints(0, 0, 0.9f, 0.5f, 8, 0.2f), C(1, 0.6f, 0.4f), C(0.8f, 0.1f, 0.1f));
        Sword(Pen(p.canvas(), p.At(0, 0), p.Len(0.7f)), 0, C(1, 0.9f, 0.3f));
    } else if (shape == "dodge") {  // a feather wing
        for (int i = 0; i < 4; ++i) {
            // Each feather sits 0.3 lower than the last and is 0.2 shorter, with right tips at x =
            // 0.75, 0.55, 0.35 and 0.15. Each one overlaps the feather above it.
            const float y = -0.55f + 0.3f * static_cast<float>(i);
            p.Poly({{-0.65f, y + 0.25f}, {0.75f - 0.2f * static_cast<float>(i), y - 0.15f}, {0.5f - 0.2f * static_cast<float>(i), y + 0.12f},
                    {-0.5f, y + 0.45f}},
                   C(0.95f, 1, 1), Mix(C(0.5f, 0.8f, 0.95f), colour, 0.4f), 0.05f);
        }
    } else if (shape == "moveSpeed") {  // a winged boot
        p.Poly({{-0.35f, -0.75f}, {0.15f, -0.75f}, {0.15f, 0.25f}, {0.75f, 0.45f}, {0.75f, 0.75f}, {-0.4f, 0.75f}},
               kLeatherL, kLeatherD);
        p.Poly({{-0.35f, -0.45f}, {-0.85f, -0.7f}, {-0.7f, -0.35f}, {-0.9f, -0.25f}, {-0.35f, -0.1f}}, C(1, 1, 1),
               Mix(C(0.6f, 0.85f, 1), colour, 0.3f), 0.05f);
        p.Bar({-0.4f, 0.6f}, {0.75f, 0.6f}, 0.08f, C(0.3f, 0.2f, 0.15f), C(0.2f, 0.12f, 0.1f), 0);
    } else if (shape == "multi") {  // a shield with a star
        p.Poly({{-0.65f, -0.75f}, {0.65f, -0.75f}, {0.6f, 0.1f}, {0, 0.88f}, {-0.6f, 0.1f}}, Lighten(colour, 0.4f), Darken(colour, 0.35f));
        p.Poly({{-0.45f, -0.58f}, {0.45f, -0.58f}, {0.42f, 0.05f}, {0, 0.65f}, {-0.42f, 0.05f}}, C(0.3f, 0.25f, 0.5f),
               C(0.15f, 0.1f, 0.3f), 0.03f);
        p.Star(0, -0.05f, 0.38f, C(1, 0.95f, 0.6f), C(0.95f, 0.65f, 0.15f), 0.05f);
    } else if (shape == "clone") Clone(p, colour);
    else throw std::runtime_error("unknown pictogram \"" + shape + "\"");
}

// A stat and its form ending in Per share one mark, while Num has a single name. As in DrawThing,
// an unknown name throws with nothing drawn.
void DrawStatMark(const Pen& p, const std::string& stat) {
    const Rgba mark{1.0f, 0.92f, 0.55f, 1};
    const Rgba markD{0.95f, 0.7f, 0.25f, 1};
    Canvas& c = p.canvas();
    if (stat == "Atk" || stat == "AtkPer") {  // an upward blade
        p.Poly({{-0.18f, 0.3f}, {0.18f, 0.3f}, {0.18f, -0.35f}, {0, -0.7f}, {-0.18f, -0.35f}}, mark, markD, 0.1f);
        p.Bar({-0.45f, 0.35f}, {0.45f, 0.35f}, 0.16f, mark, markD, 0.1f);
        p.Bar({0, 0.4f}, {0, 0.7f}, 0.14f, mark, markD, 0.1f);
    } else if (stat == "CD" || stat == "CDPer") {  // a clock
        p.Circle(0, 0, 0.62f, mark, markD, 0.1f);
        // The hands are drawn in ink with no outline, after the face, which would otherwise hide
        // them.
        p.Bar({0, 0}, {0, -0.42f}, 0.1f, kInk, kInk, 0);
        p.Bar({0, 0}, {0.3f, 0.12f}, 0.1f, kInk, kInk, 0);
    } else if (stat == "MoveSpeed" || stat == "MoveSpeedPer") {  // two chevrons
        // Each chevron is one polygon with its notch at x + 0.15 and its point at x + 0.45. The
        // first ends at 0.15 and the second begins at 0, so the second overlaps it.
        for (float x : {-0.3f, 0.2f})
            p.Poly({{x - 0.2f, -0.55f}, {x + 0.1f, -0.55f}, {x + 0.45f, 0}, {x + 0.1f, 0.55f}, {x - 0.2f, 0.55f}, {x + 0.15f, 0}},
                   mark, markD, 0.08f);
    } else if (stat == "Num") {  // a plus
        p.Bar({-0.55f, 0}, {0.55f, 0}, 0.28f, mark, markD, 0.1f);
        p.Bar({0, -0.55f}, {0, 0.55f}, 0.28f, mark, markD, 0.1f);
    } else if (stat == "Range" || stat == "RangePer") {  // a target
        for (float r : {0.62f, 0.38f}) {
            // For each radius the wide ink stroke comes first and the narrower coloured one runs
            // along its middle, leaving a dark edge on both sides.
            c.Stroke([&](Vec q) { return SdEllipse(q, p.At(0, 0), {p.Len(r), p.Len(r)}); }, p.Len(0.22f), Solid(kInk));
            c.Stroke([&](Vec q) { return SdEllipse(q, p.At(0, 0), {p.Len(r), p.Len(r)}); }, p.Len(0.12f), Solid(mark));
        }
        p.Circle(0, 0, 0.14f, C(1, 0.35f, 0.3f), C(0.8f, 0.1f, 0.1f), 0.06f);
    } else {
        throw std::runtime_error("unknown stat mark \"" + stat + "\"");
    }
}

}  // namespace artgen
