// The art generator's pictograms: small pictures of things (a sword, a heart, a coin, a star) drawn
// in a unit box, so icons, badges and interface pictures share one drawing of each thing.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Draws in a box of half-size `s` around `o`; points are given in -1..1 (y down), outlines in ink.
class Pen {
public:
    Pen(Canvas& c, Vec o, float s) : c_(c), o_(o), s_(s) {}

    Vec At(float x, float y) const { return {o_.x + x * s_, o_.y + y * s_}; }
    float Len(float u) const { return u * s_; }
    Canvas& canvas() const { return c_; }

    // A filled polygon (unit points), shaded top to bottom from `light` to `dark`, outlined.
    void Poly(const std::vector<Vec>& unit, Rgba light, Rgba dark, float outline = 0.07f) const;
    void Circle(float x, float y, float r, Rgba light, Rgba dark, float outline = 0.07f) const;
    void Ellipse(float x, float y, float rx, float ry, Rgba light, Rgba dark, float outline = 0.07f) const;
    // A rounded bar from a to b of the given unit width.
    void Bar(Vec a, Vec b, float width, Rgba light, Rgba dark, float outline = 0.07f) const;
    // A soft white highlight spot.
    void Shine(float x, float y, float rx, float ry, float alpha = 0.5f) const;
    // A five-pointed star.
    void Star(float x, float y, float r, Rgba light, Rgba dark, float outline = 0.07f) const;

private:
    void Shape(const std::function<float(Vec)>& sd, float top, float bottom, Rgba light, Rgba dark, float outline) const;
    Canvas& c_;
    Vec o_;
    float s_;
};

// The main picture of an icon: `shape` names the thing, `variant` picks among its kinds (the six
// weapons, the six armours, ...). Throws on an unknown shape.
void DrawThing(const Pen& pen, const std::string& shape, int variant, Rgba colour);

// The small mark of a stat in an icon's badge ("Atk", "CD", "MoveSpeed", "Num", "Range").
void DrawStatMark(const Pen& pen, const std::string& stat);

}  // namespace artgen
