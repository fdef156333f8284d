#include "platform/sdk/SdkDialog.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

namespace {

GameObject* Box(const std::string& name, Transform* parent, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

Text* Line(const std::string& name, Transform* parent, Vector2 pos, const ComposedText& text, int size) {
    GameObject* go = Box(name, parent, {640, 60}, pos);
    auto* t = go->AddComponent<Text>();
    t->SetComposedText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor({0.1f, 0.1f, 0.1f, 1});
    t->SetRaycastTarget(false);
    return t;
}

}  // namespace

bool SdkDialog::Enabled() { return Application::Get().Setting(kDialogsSetting) == "on"; }

GameObject* SdkDialog::Show(const std::string& title, const std::vector<ComposedText>& lines, std::vector<Choice> choices) {
    GameObject* root = GameObject::Create<RectTransform>("SdkDialog");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    // A full-screen shade that swallows clicks meant for the scene below.
    GameObject* shade = GameObject::Create<RectTransform>("Shade");
    shade->transform()->SetParent(root->transform(), false);
    RectTransform::Of(shade)->Stretch();
    shade->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});

    const float rowHeight = 110;
    const float height = 160 + 60 * float(lines.size()) + rowHeight * float(choices.size());
    GameObject* panel = Box("Panel", root->transform(), {700, height}, {0, 0});
    panel->AddComponent<Image>()->SetColor({0.97f, 0.97f, 0.97f, 1});
    float y = height / 2 - 60;
    Line("Title", panel->transform(), {0, y}, ComposedText{title}, 40);
    y -= 70;
    for (size_t i = 0; i < lines.size(); ++i, y -= 60) Line("Line" + std::to_string(i), panel->transform(), {0, y}, lines[i], 30);
    Ref<GameObject> self(root);
    for (size_t i = 0; i < choices.size(); ++i, y -= rowHeight) {
        GameObject* row = Box("Choice" + std::to_string(i), panel->transform(), {600, 90}, {0, y - 20});
        auto* bg = row->AddComponent<Image>();
        bg->SetColor({0.2f, 0.55f, 0.85f, 1});
        auto* button = row->AddComponent<Button>();
        button->SetTargetGraphic(bg);
        Line("Caption", row->transform(), {40, 0}, choices[i].caption, 32)->SetColor({1, 1, 1, 1});
        if (!choices[i].picture.empty()) {
            GameObject* pic = Box("Picture", row->transform(), {70, 70}, {-250, 0});
            Ref<RawImage> image(pic->AddComponent<RawImage>());
            image->SetRaycastTarget(false);
            HttpClient::Instance().Send(HttpRequest::Kind::Texture, choices[i].picture, nullptr, [image](HttpRequest& r) {
                if (image && r.result() == HttpResult::Success) image->SetTexture(r.texture());
            });
        }
        std::function<void()> action = std::move(choices[i].onClick);
        button->onClick.AddListener([self, action] {
            if (!self) return;  // already answered
            GameObject::Destroy(self.Get());
            if (action) action();
        });
    }
    return root;
}

}  // namespace corvane::platform
