// A picture for an Image: a texture and the part of it to show (pixels, origin at the texture's
// lower-left corner, though Texture stores its rows from the top).
#pragma once
#include <memory>
#include <string>

#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class Texture;

class Sprite {
public:
    // rect: the part of the texture in pixels; pivot: 0..1 within it (only for world-space use).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f});
    // The whole texture, named after it (an empty sprite for a null texture).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    std::string name_;
};

}  // namespace corvane::platform
