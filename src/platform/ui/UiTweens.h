// Tweens of widget colours and opacity, on the engine's tween service (platform/Tween.h).
//
//   Fade(background, 100 / 255.0f, 0.3f);          // an Image, Text or RawImage
//   Fade(page, 1.0f, 0.1f).OnComplete([page] { Tween::KillOn(page); });   // a CanvasGroup
//   ColorTo(state, Color{86 / 255.0f, 1, 54 / 255.0f, 1}, 0.1f);
// Each tween is bound to the widget it changes, so KillOn(widget) stops it and it dies quietly with it.
#pragma once
#include "platform/Math.h"
#include "platform/Tween.h"

namespace corvane::platform {

class CanvasGroup;
class Graphic;
class Image;

// The graphic's colour alpha (the other channels are left to whoever else changes them).
Tween Fade(Graphic* g, float alpha, float duration);
// The whole colour, alpha included.
Tween ColorTo(Graphic* g, const Color& to, float duration);
Tween Fade(CanvasGroup* group, float alpha, float duration);
Tween FillTo(Image* image, float to, float duration);

}  // namespace corvane::platform
