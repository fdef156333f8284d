// A picture (a sprite) tinted by its colour; a Filled image shows only fillAmount of itself (bars, timers);
// a Sliced one stretches only the middle of its sprite, so a frame keeps its corners and rim at any size.
#pragma once
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top; radial
    // methods count corners/edges from the bottom (left) one.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // The sprite's outer bands a Sliced image keeps at their size, in sprite pixels (one canvas unit
    // each); the corners are never stretched, the edges only along themselves, the middle both ways.
    // Bands wider or taller than the rectangle shrink together.
    struct Slices {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const Slices&) const = default;
    };
    const Slices& slices() const { return slices_; }
    void SetSlices(const Slices& s) { slices_ = s; }

    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();
    // The part of the image shown, as fractions (0..1) of its rectangle and of the sprite alike: the
    // whole for unfilled and radial images (a radial fill is drawn from fillAmount and fillOrigin).
    Rect FilledFraction() const;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    Slices slices_;
};

}  // namespace corvane::platform
