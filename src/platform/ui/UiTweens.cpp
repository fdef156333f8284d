#include "platform/ui/UiTweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace corvane::platform {

Tween DOFade(Graphic* g, float alpha, float duration) {
    if (!g) return {};
    return Tween::DOFade(g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, alpha, duration);
}

Tween DOColor(Graphic* g, const Color& to, float duration) {
    if (!g) return {};
    return Tween::DOColor(g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to, duration);
}

Tween DOFade(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    return Tween::DOFade(group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                         duration);
}

Tween DOFillAmount(Image* image, float to, float duration) {
    if (!image) return {};
    return Tween::To(image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, to,
                     duration);
}

}  // namespace corvane::platform
