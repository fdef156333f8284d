/*
 * Builds sprites in shared ownership; the whole-texture overload measures the texture and hands
 * that rectangle to the other, so a null texture ends up with an empty rectangle and no name.
 */
#include "platform/ui/Sprite.h"

#include "platform/Texture.h"

namespace corvane::platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    const Rect r = texture ? Rect{0, 0, float(texture->width()), float(texture->height())} : Rect{};
    auto s = Create(texture, r);
    if (texture) s->name_ = texture->name();
    return s;
}

}  // namespace corvane::platform
