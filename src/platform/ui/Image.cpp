/*
 * Sizes an image to its sprite and turns the fill settings into the visible part of its rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

namespace corvane::platform {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->rect().width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->rect().height);
}

Rect Image::FilledFraction() const {
    if (type_ != Type::Filled) return {0, 0, 1, 1};
    const float a = fillAmount_;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            // At fillAmount 0.25 a right origin gives x 0.75 and width 0.25; any other origin
            // value fills from the left, at x 0.
            return fillOrigin_ == int(OriginHorizontal::Right) ? Rect{1 - a, 0, a, 1} : Rect{0, 0, a, 1};
        case FillMethod::Vertical:
            return fillOrigin_ == int(OriginVertical::Top) ? Rect{0, 1 - a, 1, a} : Rect{0, 0, 1, a};
        default:
            return {0, 0, 1, 1};
    }
}

}  // namespace corvane::platform
