// Base of every drawn widget (Text, Image, RawImage): a colour, and whether it catches the pointer.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace corvane::platform {

class RectTransform;
class Selectable;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    virtual void SetColor(const Color& c) { color_ = c; }
    // A graphic that is a raycast target takes pointer presses on its rectangle (and hides what is
    // under it from them), whatever its alpha.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // A second colour the widgets set, kept apart from color() so that game code and tweens own that
    // one: a toggle hides its check mark with it.
    const Color& rendererColor() const { return rendererColor_; }
    void SetRendererColor(const Color& c) { rendererColor_ = c; }

    RectTransform* rectTransform() const;

    // What to draw with: color x renderer colour x the tint of the button (or other widget) that
    // targets this graphic, its alpha also multiplied by the canvas groups above.
    Color EffectiveColor() const;
    float EffectiveAlpha() const { return EffectiveColor().a; }
    // The same, when a tree walk already knows the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    // How far to draw it in greys: the disabled widget's share (ColorBlock::disabledGrey) when the
    // widget that targets it cannot be used, else 0.
    float DrawGrey() const;

    // Whether a pointer at this screen point lands on the graphic (its own shape; groups, masks and
    // raycastTarget are the event system's business).
    virtual bool Raycast(Vector2 screen) const;


protected:
    Graphic() = default;
    explicit Graphic(const Color& c) : color_(c) {}

private:
    friend class Selectable;
    Color color_ = Color::white();
    Color rendererColor_ = Color::white();
    bool raycastTarget_ = true;
    Ref<Selectable> tintSource_;
};

}  // namespace corvane::platform
