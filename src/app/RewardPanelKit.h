// Building blocks of the equipment and reward panel models, laid out in 1080 x 1920 canvas units.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Image;
class RawImage;
class Sprite;
class Text;
class Transform;
class Toggle;
}  // namespace platform

class RewardPanelKit {
public:
    // A rectangle of `size` anchored at `anchor` (0..1 of the parent), `pos` from there.
    static platform::GameObject* Box(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                                     platform::Vector2 size, platform::Vector2 pos = {0, 0});
    // Fills the parent.
    static platform::GameObject* Stretched(const std::string& name, platform::Transform* parent);
    static platform::Image* Panel(platform::GameObject* go, const platform::Color& color);
    static platform::Text* Label(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                                 platform::Vector2 size, platform::Vector2 pos, const std::string& text, int fontSize,
                                 const platform::Color& color = platform::Color::white());
    // A coloured button with a caption (its first child).
    static platform::Button* MakeButton(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                                        platform::Vector2 size, platform::Vector2 pos, const std::string& caption,
                                        const platform::Color& color = {0.84f, 0.56f, 0.18f, 1});
    // A texture of the catalogue as a whole-picture sprite (null when the key is missing).
    static std::shared_ptr<platform::Sprite> Picture(const std::string& textureKey);
    // A copyable template: the factory's object, remembering the factory, parked inactive under `parent`.
    static platform::GameObject* Template(const std::function<platform::GameObject*()>& factory, platform::Transform* parent);

    static constexpr platform::Color kPage{0.13f, 0.11f, 0.16f, 1};
    static constexpr platform::Color kSheet{0.22f, 0.18f, 0.26f, 1};
    static constexpr platform::Color kRow{0.30f, 0.25f, 0.34f, 1};
    static constexpr platform::Color kDim{0, 0, 0, 0.6f};
    static constexpr platform::Color kGold{1.0f, 0.87f, 0.45f, 1};
};

}  // namespace corvane
