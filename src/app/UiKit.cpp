/*
 * Builds interface widgets in code. Box and Stretched create the bare rectangle, one at a fixed
 * size and the other filling its parent, and the remaining makers add texts, images and controls
 * to such rectangles. SpriteOf and FlatSprite supply pictures, from the catalogue or from computed
 * pixels. The makers return the component they built, so a caller can go on to adjust it or attach
 * its handlers.
 */
#include "app/UiKit.h"

#include "app/AssetSetup.h"

#include "core/PlayTapMusic.h"

#include <cstdint>
#include <vector>

#include "platform/AssetCatalogue.h"
#include "platform/Texture.h"
#include "platform/ui/RectTransform.h"

namespace corvane::uikit {

using namespace platform;

// Both anchors are the same point, so `size` is the rectangle's real size and `pos` its offset
// from that point of the parent. With a null parent the object is left without one.
GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* Stretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    RectTransform::Of(go)->Stretch();
    return go;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos,
            const std::string& text, int fontSize, TextAnchor align) {
    auto* t = Box(name, parent, anchor, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    t->SetColor(kCaptionColor);
    // A caption must not catch touches, or a label lying over a button would take the taps meant
    // for it.
    t->SetRaycastTarget(false);
    return t;
}

Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos,
               std::shared_ptr<Sprite> sprite, Color color) {
    auto* image = Box(name, parent, anchor, size, pos)->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos,
                   const std::string& caption, int fontSize, std::shared_ptr<Sprite> sprite, Color color) {
    GameObject* go = Box(name, parent, anchor, size, pos);
    // The image is added here and not through Picture, which would turn off the raycast target
    // that the button needs to be hit.
    auto* image = go->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    // An empty caption makes no "Text" child at all, so code looking for one must allow for its
    // absence.
    if (!caption.empty()) Label("Text", go->transform(), {0.5f, 0.5f}, size, {0, 0}, caption, fontSize);
    AddTapSound(button);
    return button;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = Box(name, parent, anchor, size, pos);
    auto* background = go->AddComponent<Image>();
    background->SetColor({0.12f, 0.1f, 0.09f, 1});
    // The fill and the handle each get a stretched area of their own. The handle's area is created
    // second, so the knob draws over the fill.
    GameObject* fillArea = Stretched("Fill Area", go->transform());
    GameObject* fill = Stretched("Fill", fillArea->transform());
    fill->AddComponent<Image>()->SetColor({0.95f, 0.75f, 0.3f, 1});
    fill->GetComponent<Image>()->SetRaycastTarget(false);
    GameObject* handleArea = Stretched("Handle Slide Area", go->transform());
    // The knob stands 30 units taller than the track: a slider 40 high gets a handle of 56 by 70.
    GameObject* handle = Box("Handle", handleArea->transform(), {0, 0.5f}, {56, size.y + 30}, {0, 0});
    auto* knob = handle->AddComponent<Image>();
    knob->SetColor({1, 0.97f, 0.85f, 1});
    auto* slider = go->AddComponent<Slider>();
    slider->SetFillRect(RectTransform::Of(fill));
    slider->SetHandleRect(RectTransform::Of(handle));
    slider->SetTargetGraphic(knob);
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    return slider;
}

// The check keeps one sound component on the object, so calling this again for a button from
// MakeButton does not double the tap sound.
void AddTapSound(Button* button) {
    if (!button->GetComponent<PlayTapMusic>()) button->gameObject()->AddComponent<PlayTapMusic>();
}

void AddTapSound(Toggle* toggle) {
    if (!toggle->GetComponent<PlayTapMusic>()) toggle->gameObject()->AddComponent<PlayTapMusic>();
}

Toggle* MakeSwitch(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, const std::string& caption) {
    GameObject* row = Box(name, parent, anchor, {640, 100}, pos);
    // The offsets are half the widths: the label, 420 wide, is moved 210 in from the row's left
    // edge, and the box, 150 wide, 75 in from the right, so both sit flush with the row's ends.
    Label("Label", row->transform(), {0, 0.5f}, {420, 90}, {210, 0}, caption, 44, TextAnchor::MiddleLeft);
    GameObject* box = Box("Box", row->transform(), {1, 0.5f}, {150, 80}, {-75, 0});
    Image* back = Picture("Background", box->transform(), {0.5f, 0.5f}, {150, 80}, {0, 0}, SpriteOf(InterfaceArtKey("button_grey")));
    // Same size and place as the grey picture and created after it, so the green one covers it
    // completely while it shows.
    Image* mark = Picture("Checkmark", box->transform(), {0.5f, 0.5f}, {150, 80}, {0, 0}, SpriteOf(InterfaceArtKey("button_green")));
    mark->SetRaycastTarget(false);
    auto* toggle = box->AddComponent<Toggle>();
    toggle->SetTargetGraphic(back);
    toggle->SetGraphic(mark);
    AddTapSound(toggle);
    return toggle;
}

// Gives null when the texture cannot be loaded, so callers must be ready for a missing picture.
std::shared_ptr<Sprite> SpriteOf(const std::string& textureKey) {
    auto texture = AssetCatalogue::Get().LoadNow<Texture>(textureKey);
    if (!texture) return nullptr;
    return Sprite::Create(texture);
}

std::shared_ptr<Sprite> FlatSprite(const std::string& name, Color fill, Color border, int width, int height,
                                   int borderPx) {
    // Clamps before scaling, so a component outside 0 to 1 cannot wrap round in the byte. Adding a
    // half rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
    auto byte = [](float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    // Four bytes a pixel, row after row. The sizes are widened before multiplying so the product
    // is not computed in int.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The border lies inside the given size: with a width of 10 and a border of 2, columns
            // 0, 1, 8 and 9 are border and 2 to 7 are fill. A border of 0 leaves plain fill.
            const bool edge = x < borderPx || y < borderPx || x >= width - borderPx || y >= height - borderPx;
            const Color& c = edge ? border : fill;
            // At width 10 the pixel x = 3, y = 2 starts at byte (2 * 10 + 3) * 4 = 92.
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
    // The pixels are moved into the texture, so `rgba` must not be used after this.
    auto sprite = Sprite::Create(std::make_shared<Texture>(name, width, height, std::move(rgba)));
    sprite->SetName(name);
    return sprite;
}

}  // namespace corvane::uikit
