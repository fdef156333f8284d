/*
 * Formats stat values for the equipment sheets and empties their line holders.
 */
#include "ui/equipment/EquipTexts.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/TextFormat.h"

namespace corvane {

// Both forms round down: 12.347 gives 12.34 when flat, otherwise 12 plus the per text.
std::string EquipTexts::StatText(const Attribute& attribute, double value) {
    if (attribute.per && attribute.per->empty()) return platform::ToString(std::floor(value * 100.0) / 100.0);
    return platform::ToString(std::floor(value)) + TextOf(attribute.per);
}

// Walks backwards because detaching a child shifts the ones after it.
void EquipTexts::ClearChildren(platform::Transform* holder) {
    if (!holder) return;
    for (int i = holder->childCount() - 1; i >= 0; --i) {
        platform::GameObject* child = holder->GetChild(i)->gameObject();
        child->SetActive(false);
        child->transform()->SetParent(nullptr, false);
        platform::GameObject::Destroy(child);
    }
}

}  // namespace corvane
