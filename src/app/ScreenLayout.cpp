/*
 * Thin helpers between the game's screens and the layout library. The two that build or register a
 * screen first make sure the component names are known; the lookups differ in how they fail, by
 * exception or by null.
 */
#include "app/ScreenLayout.h"

#include <stdexcept>

#include "app/ScreenComponents.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/Sprite.h"

namespace corvane {

using namespace platform;

GameObject* BuildScreenLayout(const std::string& key, const std::function<void(GameObject*)>& wire) {
    // Layouts name components by string, so the names must be registered before the build resolves
    // them.
    RegisterScreenComponents();
    return LayoutLibrary::Get().BuildScreen(key, nullptr, wire);
}

void RegisterScreenModel(AssetCatalogue& catalogue, const std::string& key, std::function<void(GameObject*)> wire) {
    RegisterScreenComponents();  // once here rather than at every instance (a bag places dozens of cells)
    LayoutLibrary::Get().RegisterScreenModel(catalogue, key, std::move(wire));
}

// The path is relative to the root. Throwing here lets callers chain on the result without a null
// check.
GameObject* WidgetAt(GameObject* root, const std::string& path) {
    Transform* t = root->transform()->Find(path);
    if (!t) throw std::runtime_error("screen " + root->name() + " has no widget " + path);
    return t->gameObject();
}

std::shared_ptr<Sprite> StyleSprite(const std::string& name) {
    auto sprite = LayoutLibrary::Get().styles().SpriteNamed(name);
    if (!sprite) throw std::runtime_error("the style sheet has no sprite " + name);
    return sprite;
}

// Unlike StyleSprite, returns null when the texture does not load. The sprite carries the texture
// key as its name.
std::shared_ptr<Sprite> SpriteOf(const std::string& textureKey) {
    auto texture = AssetCatalogue::Get().LoadNow<Texture>(textureKey);
    if (!texture) return nullptr;
    auto sprite = Sprite::Create(texture);
    sprite->SetName(textureKey);
    return sprite;
}

}  // namespace corvane
