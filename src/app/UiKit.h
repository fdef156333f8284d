// Widget building blocks for the home scene's models, laid out in 1080 x 1920 canvas units.
#pragma once
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace corvane::uikit {

// Colours of the home screens.
inline const platform::Color kPanelColor{0.23f, 0.18f, 0.16f, 0.96f};
inline const platform::Color kButtonColor{0.55f, 0.36f, 0.18f, 1};
inline const platform::Color kCaptionColor{1, 0.97f, 0.85f, 1};

// A widget at an anchor point of its parent (pivot at its centre).
platform::GameObject* Box(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                          platform::Vector2 size, platform::Vector2 pos);
// A widget filling its parent.
platform::GameObject* Stretched(const std::string& name, platform::Transform* parent);
platform::Text* Label(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                      platform::Vector2 size, platform::Vector2 pos, const std::string& text, int fontSize,
                      platform::TextAnchor align = platform::TextAnchor::MiddleCenter);
platform::Image* Picture(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                         platform::Vector2 size, platform::Vector2 pos, std::shared_ptr<platform::Sprite> sprite,
                         platform::Color color = platform::Color::white());
// A button with a background and a caption; it plays the tap sound.
platform::Button* MakeButton(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                             platform::Vector2 size, platform::Vector2 pos, const std::string& caption,
                             int fontSize = 44, std::shared_ptr<platform::Sprite> sprite = nullptr,
                             platform::Color color = kButtonColor);
// A horizontal 0..1 slider: background, fill and handle.
platform::Slider* MakeSlider(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                             platform::Vector2 size, platform::Vector2 pos);

// An on/off switch with its caption on the left: a tick box that shows a green mark when on.
platform::Toggle* MakeSwitch(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                             platform::Vector2 pos, const std::string& caption);

// The tap sound of buttons and toggles (a toggle only when it turns on).
void AddTapSound(platform::Button* button);
void AddTapSound(platform::Toggle* toggle);

// The picture of a texture key of the catalogue, or null (logged) when it cannot be loaded.
std::shared_ptr<platform::Sprite> SpriteOf(const std::string& textureKey);
// A generated picture: a flat fill with a lighter border (tab backgrounds, banners).
std::shared_ptr<platform::Sprite> FlatSprite(const std::string& name, platform::Color fill, platform::Color border,
                                             int width = 64, int height = 64, int borderPx = 4);

}  // namespace corvane::uikit
