/*
 * Sizes the widget to the shown pixels: a 256 by 128 texture with a uvRect 0.5 wide and 1 high
 * gives 128 by 128.
 */
#include "platform/ui/RawImage.h"

#include "platform/Texture.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, float(texture_->width()) * uvRect_.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, float(texture_->height()) * uvRect_.height);
}

}  // namespace corvane::platform
