// Building a screen model from its layout (assets/layouts/<key>.json) in the running engine.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace corvane::platform {
class AssetCatalogue;
class GameObject;
class Sprite;
class Transform;
}  // namespace corvane::platform

namespace corvane {

// The key's tree with every bound component's fields filled and `wire` run on its root (what the code
// sets beyond the layout), then in the active state its layout asks for. Throws the layout's error
// (the catalogue reports it as the model's failure).
platform::GameObject* BuildScreenLayout(const std::string& key,
                                        const std::function<void(platform::GameObject*)>& wire = {});
// Registers the model `key` built from its layout (see BuildScreenLayout) and tells the layout library
// the game needs that layout.
void RegisterScreenModel(platform::AssetCatalogue& catalogue, const std::string& key,
                         std::function<void(platform::GameObject*)> wire = {});
// The widget at `path` below `root` ("Templates/EquipItem"); throws naming the key when it is missing.
platform::GameObject* WidgetAt(platform::GameObject* root, const std::string& path);
// A generated picture of the style sheet; throws when the sheet has none of that name.
std::shared_ptr<platform::Sprite> StyleSprite(const std::string& name);
// The picture of a texture key of the catalogue, or null (logged) when it cannot be loaded.
std::shared_ptr<platform::Sprite> SpriteOf(const std::string& textureKey);

}  // namespace corvane
