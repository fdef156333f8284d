// A texture drawn as it is (downloaded head images, icons), with the part of it to show.
#pragma once
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class Texture;

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    // The part of the texture shown, in 0..1 texture coordinates.
    const Rect& uvRect() const { return uvRect_; }
    void SetUVRect(const Rect& r) { uvRect_ = r; }
    // Sizes the rectangle to the shown part of the texture in pixels (nothing without a texture).
    void SetNativeSize();

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace corvane::platform
