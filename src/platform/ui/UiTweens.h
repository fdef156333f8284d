// Tweens of widget colours and opacity, on the engine's tween service (platform/Tween.h).
//
//   DOFade(background, 100 / 255.0f, 0.3f);          // an Image, Text or RawImage
//   DOFade(page, 1.0f, 0.1f).OnComplete([page] { Tween::DOKill(page); });   // a CanvasGroup
//   DOColor(state, Color{86 / 255.0f, 1, 54 / 255.0f, 1}, 0.1f);
// Each tween is bound to the widget it changes, so DOKill(widget) stops it and it dies quietly with it.
#pragma once
#include "platform/Math.h"
#include "platform/Tween.h"

namespace corvane::platform {

class CanvasGroup;
class Graphic;
class Image;

// The graphic's colour alpha (the other channels are left to whoever else changes them).
Tween DOFade(Graphic* g, float alpha, float duration);
// The whole colour, alpha included.
Tween DOColor(Graphic* g, const Color& to, float duration);
Tween DOFade(CanvasGroup* group, float alpha, float duration);
Tween DOFillAmount(Image* image, float to, float duration);

}  // namespace corvane::platform
