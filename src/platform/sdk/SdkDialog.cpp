#include "platform/sdk/SdkDialog.h"

#include <stdexcept>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/sdk/SdkChoiceView.h"
#include "platform/sdk/SdkDialogView.h"
#include "platform/sdk/SdkLayouts.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

namespace {

// One row of a list, built from its layout under the list and named by its place.
GameObject* Row(const char* key, const std::string& name, GridLayoutGroup* list) {
    GameObject* row = LayoutLibrary::Get().BuildScreen(key, list->transform());
    row->SetName(name);
    row->SetActive(true);
    return row;
}

// The list's height once its rows are placed (its grid gives it).
float Stack(GridLayoutGroup* list) {
    auto* rt = RectTransform::Of(list->gameObject());
    const float height = list->preferredSize().y;
    rt->SetSizeDelta({rt->sizeDelta().x, height});
    list->ApplyLayout();
    return height;
}

template <class T>
T* ViewOf(GameObject* go, const char* key) {
    T* view = go->GetComponent<T>();
    if (!view) throw std::runtime_error(std::string(key) + " does not place the " + T::kClass + " component");
    return view;
}

}  // namespace

bool SdkDialog::Enabled() { return Application::Get().Setting(kDialogsSetting) == "on"; }

GameObject* SdkDialog::Show(const std::string& title, const std::vector<ComposedText>& lines, std::vector<Choice> choices) {
    auto& library = LayoutLibrary::Get();
    SdkLayouts::Register(library);
    GameObject* root = library.BuildScreen(kLayoutKey);
    auto* view = ViewOf<SdkDialogView>(root, kLayoutKey);
    view->title->SetText(title);

    for (size_t i = 0; i < lines.size(); ++i) {
        GameObject* row = Row(kLineLayoutKey, "Line" + std::to_string(i), view->lines.Get());
        if (auto* t = row->GetComponent<Text>()) t->SetComposedText(lines[i]);
    }
    Ref<GameObject> self(root);
    for (size_t i = 0; i < choices.size(); ++i) {
        auto* choice = ViewOf<SdkChoiceView>(Row(kChoiceLayoutKey, "Choice" + std::to_string(i), view->choices.Get()), kChoiceLayoutKey);
        choice->caption->SetComposedText(choices[i].caption);
        if (!choices[i].picture.empty()) {
            choice->picture->gameObject()->SetActive(true);
            Ref<RawImage> image(choice->picture.Get());
            HttpClient::Instance().Send(HttpRequest::Kind::Texture, choices[i].picture, nullptr, [image](HttpRequest& r) {
                if (image && r.result() == HttpResult::Success) image->SetTexture(r.texture());
            });
        }
        std::function<void()> action = std::move(choices[i].onClick);
        choice->button->onClick.AddListener([self, action] {
            if (!self) return;  // already answered
            GameObject::Destroy(self.Get());
            if (action) action();
        });
    }

    // The choices follow the lines, and the panel grows by what both need.
    auto* lineRect = RectTransform::Of(view->lines->gameObject());
    auto* choiceRect = RectTransform::Of(view->choices->gameObject());
    const float linesHeight = Stack(view->lines.Get());
    choiceRect->SetAnchoredPosition({choiceRect->anchoredPosition().x, lineRect->anchoredPosition().y - linesHeight});
    const float choicesHeight = Stack(view->choices.Get());
    view->panel->SetSizeDelta({view->panel->sizeDelta().x, view->panel->sizeDelta().y + linesHeight + choicesHeight});
    root->SetActive(true);
    return root;
}

}  // namespace corvane::platform
