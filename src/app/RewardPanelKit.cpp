/*
 * Builds small UI pieces in code for the panel models. Box and Stretched make the bare rectangles,
 * Panel and Label put graphics on them, and MakeButton combines all but Stretched into a pressable
 * control. Picture and Template deal with catalogue textures and copyable objects. The class holds
 * no state beyond its colour constants.
 */
#include "app/RewardPanelKit.h"

#include "app/UiKit.h"

#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace corvane {

using namespace platform;

GameObject* RewardPanelKit::Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    // With both anchors on one point the size delta is the size itself, whatever the parent
    // measures. Anchor {0.5, 1} with pos {0, -80} puts the pivot 80 units below the middle of the
    // parent's top edge.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* RewardPanelKit::Stretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    // Done after parenting, so that the rectangle is stretched against its real parent.
    RectTransform::Of(go)->Stretch();
    return go;
}

Image* RewardPanelKit::Panel(GameObject* go, const Color& color) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* RewardPanelKit::Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos,
                            const std::string& text, int fontSize, const Color& color) {
    GameObject* go = Box(name, parent, anchor, size, pos);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Keeps the text from catching presses meant for the button under it.
    t->SetRaycastTarget(false);
    return t;
}

Button* RewardPanelKit::MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos,
                                   const std::string& caption, const Color& color) {
    GameObject* go = Box(name, parent, anchor, size, pos);
    auto face = uikit::ButtonFace(color);
    // A face is already made for the colour, so the image stays white to avoid tinting it twice;
    // without a face the flat colour shows. The test must come before the face is moved away on
    // the next line.
    Image* image = Panel(go, face ? Color::white() : color);
    image->SetSprite(std::move(face));
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    // The caption is 42% of the button's height, rounded down: a height of 90 gives size 37.
    Label("Text", go->transform(), {0.5f, 0.5f}, size, {0, 0}, caption, int(size.y * 0.42f));
    return button;
}

std::shared_ptr<Sprite> RewardPanelKit::Picture(const std::string& textureKey) {
    auto& catalogue = AssetCatalogue::Get();
    // Asking first turns an unknown key into null rather than a load attempt. Nothing is cached
    // here, so each successful call creates another sprite.
    if (!catalogue.Contains(textureKey, AssetKind::Texture)) return nullptr;
    auto texture = catalogue.LoadNow<Texture>(textureKey);
    return texture ? Sprite::Create(texture) : nullptr;
}

GameObject* RewardPanelKit::Template(const std::function<GameObject*()>& factory, Transform* parent) {
    GameObject* go = factory();
    // Stores a copy of the factory that can outlive this call, so whatever it captures by
    // reference must live as long as the template.
    go->SetSourceFactory(std::make_shared<const GameObject::Factory>(factory));
    if (parent) go->transform()->SetParent(parent, false);
    go->SetActive(false);
    return go;
}

}  // namespace corvane
