/*
 * Works out a widget's draw colour, its greyness and whether a point hits it, from its own two
 * colours, the Selectable that tints it and the canvas groups above.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace corvane::platform {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c{color_.r * rendererColor_.r, color_.g * rendererColor_.g, color_.b * rendererColor_.b,
            color_.a * rendererColor_.a * groupAlpha};
    // Factors multiply per channel: with a white renderer colour, alpha 0.5, group alpha 0.5 and
    // tint alpha 0.5 give 0.125.
    if (Selectable* s = tintSource_.Get()) {
        const Color t = s->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

float Graphic::DrawGrey() const {
    const Selectable* s = tintSource_.Get();
    // A graphic without a tint source is never greyed.
    return s && !s->IsInteractable() ? s->colors().disabledGrey : 0.0f;
}

Color Graphic::EffectiveColor() const { return DrawColor(CanvasGroup::Resolve(transform()).alpha); }

bool Graphic::Raycast(Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    // Without a RectTransform there is no area to hit, so the pointer misses.
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace corvane::platform
