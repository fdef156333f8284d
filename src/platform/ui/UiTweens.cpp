/*
 * Adapts widget properties to the tween service: each function passes the widget as the tween's
 * target, with a getter and a setter for one property, and returns a default Tween for a null
 * widget. The lambdas capture the raw pointer, so they rely on the tween ending with its widget.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace corvane::platform {

Tween Fade(Graphic* g, float alpha, float duration) {
    if (!g) return {};
    return Tween::Fade(g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, alpha, duration);
}

Tween ColorTo(Graphic* g, const Color& to, float duration) {
    if (!g) return {};
    return Tween::ColorTo(g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to, duration);
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    return Tween::Fade(group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                         duration);
}

Tween FillTo(Image* image, float to, float duration) {
    if (!image) return {};
    return Tween::To(image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, to,
                     duration);
}

}  // namespace corvane::platform
