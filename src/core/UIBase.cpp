/*
 * Keeps a panel's sibling order and active state in step when it is shown or hidden.
 */
#include "core/UIBase.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace corvane {

void UIBase::OnShow() {
    transform()->SetAsLastSibling();
    gameObject()->SetActive(true);
    // Runs last, so contents refresh on an activated panel.
    UpdateInfo();
}

void UIBase::OnHide() {
    transform()->SetAsFirstSibling();
    gameObject()->SetActive(false);
}

}  // namespace corvane
