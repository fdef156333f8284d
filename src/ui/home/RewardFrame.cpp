/*
 * Shows the items handed to SetData as cells, pops the frame in on each activation and turns its
 * light while it is shown. The back button only deactivates the frame, so it can be shown again.
 */
#include "ui/home/RewardFrame.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "ui/TapSound.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/EquipTexts.h"

namespace corvane {

void RewardFrame::Start() {
    if (bound_) return;
    bound_ = true;
    platform::Ref<RewardFrame> self(this);
    OnTap(backButtn.Get(), [self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

void RewardFrame::OnEnable() {
    if (!Reward) return;
    // Starting from 0 makes the pop play in full at each activation.
    Reward->SetLocalScale(platform::Vector3::zero());
    platform::Tween::Scale(Reward.Get(), 1.0f, kPopSeconds);
}

void RewardFrame::Update() {
    // The step is per frame, not per second: a full turn takes 360 / 0.3 = 1200 frames.
    if (light) light->Rotate({0, 0, kLightDegreesPerFrame});
}

void RewardFrame::SetData(const std::vector<EquipMentPtr>& data) {
    Data = data;
    // Old cells go before the check below, so none remain even when no new ones can be made.
    EquipTexts::ClearChildren(content.Get());
    if (!equipItemPrefab || !content) return;
    for (const EquipMentPtr& item : Data) {
        platform::GameObject* cell = platform::GameObject::Instantiate(equipItemPrefab.Get(), content.Get());
        cell->SetActive(true);
        if (auto* view = cell->GetComponent<EquipItem>()) {
            view->opensSheet = false;
            view->SetData(item);
        }
    }
}

}  // namespace corvane
