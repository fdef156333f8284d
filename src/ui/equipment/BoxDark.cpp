#include "ui/equipment/BoxDark.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace corvane {

void BoxDark::SetData(const EquipMentPtr& item, std::shared_ptr<platform::Sprite> picture) {
    _equipMent = item;
    if (MyImage) MyImage->SetSprite(std::move(picture));
}

void BoxDark::ShowImage() {
    if (MyImage) MyImage->SetEnabled(true);
}

void BoxDark::HideImage() {
    if (MyImage) MyImage->SetEnabled(false);
}

void BoxDark::DisEquipMent() {
    // Out of the holder at once (a refresh puts the new cell in straight away); freed at the frame's end.
    platform::Transform* t = transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
        platform::GameObject* child = t->GetChild(i)->gameObject();
        child->SetActive(false);
        child->transform()->SetParent(nullptr, false);
        platform::GameObject::Destroy(child);
    }
    _equipMent.reset();
}

}  // namespace corvane
