/*
 * Redraws the equipment page from the player's profile and turns taps into changes of what is
 * worn. PlayerData holds the state: the methods change it there, and UpdateEquips reads the worn
 * list and the bag again to rebuild the slots, the grid and the totals. The grid fetches its cell
 * contents later, through UpdateChildrenCallback. The sheets share ShowSheet and HideSheet, which
 * scale them and switch the dimming object. PutOnEquips, Sift and PlayerDisEquip do not redraw the
 * page, so their callers have to refresh it.
 */
#include "ui/equipment/EquipFramePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/equipment/BoxDark.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/equipment/MergeFinish.h"
#include "ui/equipment/Mix_popup.h"

namespace corvane {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Tween;
using platform::Vector3;

namespace {

// Gives 0 for a null item or one without a kind row, which matches none of the types 1-4 that
// WearBest looks for.
int TypeOf(const EquipMentPtr& e) { return e && e->_weaponTable ? e->_weaponTable->type : 0; }

// Cuts to two decimals by rounding down: 12.349 becomes 1234.9, then 1234, then 12.34.
double Floor2(double v) { return std::floor(v * 100.0) / 100.0; }

}  // namespace

void EquipFramePanel::Start() {
    // A second run would attach the tap handlers again, and one tap would then act twice.
    if (started_) return;
    started_ = true;
    // ShowSheet grows a sheet from its current scale, so the sheets have to begin at 0.
    for (platform::Component* sheet : {static_cast<platform::Component*>(_IntensifyEquip.Get()),
                                       static_cast<platform::Component*>(_MixPopup.Get()),
                                       static_cast<platform::Component*>(_MergeFinish.Get())})
        if (sheet) sheet->transform()->SetLocalScale(Vector3::zero());
    Ref<EquipFramePanel> self(this);
    OnTap(OneTouchWearing.Get(), [self] {
        if (self) self->WearBest();
    });
    OnTap(PopupButton.Get(), [self] {
        if (self) self->ShowMixPopup();
    });
    UpdateEquips();
}

// An enable that comes before Start does nothing; Start ends with its own refresh.
void EquipFramePanel::OnEnable() {
    if (started_) UpdateEquips();
}

void EquipFramePanel::UpdateEquips() {
    // Slots are emptied first, because an item taken off since the last refresh is no longer in
    // the worn list and nothing below would touch its slot.
    for (auto& holder : BoxDarks)
        if (holder) holder->DisEquipMent();
    PlayerData* profile = PlayerData::Instance();
    for (const EquipMentPtr& worn : profile->equipment_Equiped()) {
        const int type = TypeOf(worn);
        auto holder = std::find_if(BoxDarks.begin(), BoxDarks.end(), [type](const Ref<BoxDark>& b) { return b && b->type == type; });
        if (holder == BoxDarks.end() || !itemTemplate) continue;  // types must be 1-4
        GameObject* cell = GameObject::Instantiate(itemTemplate.Get(), (*holder)->transform());
        cell->SetActive(true);
        if (auto* rt = platform::RectTransform::Of(cell)) {
            // Both anchors at the middle and a zero offset centre the cell in its holder, whatever
            // place the template had.
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetAnchoredPosition({0, 0});
        }
        (*holder)->SetData(worn, (*holder)->MyImage ? (*holder)->MyImage->sprite() : nullptr);
        if (auto* item = cell->GetComponent<EquipItem>()) item->SetData(worn);
    }
    // The grid is refilled whenever the page refreshes; shown after the page, it sets itself up then.
    if (infinityGridLayoutGroup) {
        Ref<EquipFramePanel> self(this);
        // Set before InitSetAmount, since the set-up fills cells through it. The Ref makes the
        // callback do nothing once the page is gone.
        infinityGridLayoutGroup->updateChildrenCallback = [self](int index, Transform* cell) {
            if (self) self->UpdateChildrenCallback(index, cell);
        };
        infinityGridLayoutGroup->InitSetAmount(int(profile->Equipment_Has().size()));
    }
    if (emptyBag) emptyBag->SetActive(profile->Equipment_Has().empty());
    // The fade runs just when the page is fully transparent, so a refresh of a visible page does
    // not flicker.
    if (content && content->alpha() == 0) {
        platform::CanvasGroup* group = content.Get();
        platform::Fade(group, 1.0f, kFadeInSeconds).OnComplete([group] { Tween::KillOn(group); });
    }
    UpdataAtkHp();
}

void EquipFramePanel::UpdateChildrenCallback(int index, Transform* cell) {
    const auto& bag = PlayerData::Instance()->Equipment_Has();
    // The grid works with the count from the last InitSetAmount, while the bag is read as it is
    // now. If the bag has shrunk in between, an index can lie past its end.
    if (index < 0 || size_t(index) >= bag.size()) return;
    if (auto* item = cell->gameObject()->GetComponent<EquipItem>()) item->SetData(bag[size_t(index)]);
}

void EquipFramePanel::UpdataAtkHp() {
    // The cast drops the fraction, so 123.9 shows as 123.
    if (AtkText) AtkText->SetText(std::to_string(static_cast<int>(GetAttribute::Getatk())));
    if (HpText) HpText->SetText(std::to_string(static_cast<int>(GetAttribute::GetHp())));
}

double EquipFramePanel::GetAllAtk() const {
    double sum = 0;
    for (const EquipMentPtr& e : PlayerData::Instance()->equipment_Equiped())
        if (e && e->_attribute && e->_attribute->attrName == "atk") sum += e->GetAtk();
    // Rounded down once, after adding: 1.006 and 1.006 give 2.012 and so 2.01, where cutting each
    // item first would give 2.00.
    return Floor2(sum);
}

double EquipFramePanel::GetAllHp() const {
    double sum = 0;
    // GetAtk supplies the value for hp items too; attrName alone decides which total an item
    // counts towards.
    for (const EquipMentPtr& e : PlayerData::Instance()->equipment_Equiped())
        if (e && e->_attribute && e->_attribute->attrName == "hp") sum += e->GetAtk();
    return Floor2(sum);
}

void EquipFramePanel::PutOnEquips(const EquipMentPtr& item) {
    if (!item) return;
    PlayerData* profile = PlayerData::Instance();
    profile->ChangeTogether([&] {
        // Works on a copy of the worn list, so the loop does not depend on the live list while
        // UnfixEquip changes what is worn.
        const std::vector<EquipMentPtr> worn = profile->equipment_Equiped();
        for (const EquipMentPtr& w : worn)
            if (w != item && TypeOf(w) == TypeOf(item) && w->isEquip) w->UnfixEquip();
        item->AppareEquip();
    });
}

// Unlike PutOnEquips, this redraws the page itself, after the change is complete.
void EquipFramePanel::TakeOffEquips(const EquipMentPtr& item) {
    if (!item) return;
    PlayerData::Instance()->ChangeTogether([&] { item->UnfixEquip(); });
    UpdateEquips();
}

// Sift and PutOnEquips run inside this change, so PutOnEquips opens a ChangeTogether within a
// ChangeTogether. The page is redrawn once, after all four types are done.
void EquipFramePanel::WearBest() {
    PlayerData* profile = PlayerData::Instance();
    profile->ChangeTogether([&] {
        const std::vector<EquipMentPtr> worn = profile->equipment_Equiped();
        for (auto it = worn.rbegin(); it != worn.rend(); ++it) (*it)->UnfixEquip();
        for (int type = 1; type <= 4; ++type) {
            std::vector<EquipMentPtr> ofType;
            // The bag is read again for each type, as wearing the previous type's item may have
            // altered it.
            for (const EquipMentPtr& e : profile->Equipment_Has())
                if (TypeOf(e) == type) ofType.push_back(e);
            Sift(std::move(ofType));
        }
    });
    UpdateEquips();
}

void EquipFramePanel::Sift(std::vector<EquipMentPtr> list) {
    // The sort compares the stored Socer field, so GetScore is called on the items beforehand and
    // its return value is dropped.
    for (const EquipMentPtr& e : list) e->GetScore();
    std::stable_sort(list.begin(), list.end(), [](const EquipMentPtr& a, const EquipMentPtr& b) { return a->Socer > b->Socer; });
    if (list.empty()) return;
    // The winner is looked up in the bag by EquipId, and the bag's own entry is worn. Without a
    // match nothing is put on.
    for (const EquipMentPtr& e : PlayerData::Instance()->Equipment_Has())
        if (e->EquipId == list.front()->EquipId) {
            PutOnEquips(e);
            // Leaves at once, because wearing the item may change the bag this loop walks over.
            return;
        }
}

void EquipFramePanel::PlayerDisEquip(const EquipMentPtr& item) {
    PlayerData* profile = PlayerData::Instance();
    // Edits a copy and hands it back through the setter, so the profile receives the new bag as a
    // whole.
    std::vector<EquipMentPtr> bag = profile->Equipment_Has();
    auto it = std::find(bag.begin(), bag.end(), item);
    if (it == bag.end()) {
        platform::Debug::Log("1111");
        return;
    }
    bag.erase(it);
    profile->SetEquipment_Has(std::move(bag));
}

void EquipFramePanel::AddEquip() {
    const auto& kinds = ReadJson::Instance()->WeaponTables;
    // The loop below reads rows 0 to 19 without a check of its own.
    if (kinds.size() < 20) {
        platform::Debug::LogError("EquipFramePanel: the test fill needs 20 kind rows, \"weaponTable\" has " +
                                  std::to_string(kinds.size()));
        return;
    }
    PlayerData* profile = PlayerData::Instance();
    profile->ChangeTogether([&] {
        for (size_t i = 0; i < 20; ++i) profile->CreatEquip(kinds[i]);
    });
    UpdateEquips();
}

// --- sheets -------------------------------------------------------------------------------------------

void EquipFramePanel::ShowSheet(Transform* sheet) {
    if (!sheet) return;
    if (bgMake) bgMake->SetActive(true);
    sheet->gameObject()->SetActive(true);
    // Stops a closing animation still running on this sheet, which would otherwise work against
    // the opening one.
    Tween::KillOn(sheet);
    Tween::Scale(sheet, 1.0f, kSheetSeconds);
}

// Shrinks the sheet and switches it off only when the animation ends, so the closing stays
// visible. `refresh` redraws the page at that moment, for sheets that may have changed items.
void EquipFramePanel::HideSheet(Transform* sheet, bool refresh) {
    if (!sheet) return;
    Tween::KillOn(sheet);
    Ref<EquipFramePanel> self(this);
    Ref<GameObject> go(sheet->gameObject());
    Tween::Scale(sheet, 0.0f, kSheetSeconds).OnComplete([self, go, refresh] {
        // The sheet is switched off even if the page has gone by then; the dimming and the refresh
        // need the page.
        if (go) go->SetActive(false);
        if (!self) return;
        if (self->bgMake) self->bgMake->SetActive(false);
        if (refresh) self->UpdateEquips();
    });
}

void EquipFramePanel::ShowIntensifyEquip(const EquipMentPtr& item) {
    if (!_IntensifyEquip || !item) return;
    // The sheet is made active first and gets its item afterwards.
    ShowSheet(_IntensifyEquip->transform());
    _IntensifyEquip->SetData(item);
}

void EquipFramePanel::HideIntensifyEquip() {
    if (_IntensifyEquip) HideSheet(_IntensifyEquip->transform(), true);
}

void EquipFramePanel::ShowMixPopup() {
    if (_MixPopup) ShowSheet(_MixPopup->transform());
}

void EquipFramePanel::HideMixPopup() {
    // Closes without a refresh, unlike the enhance and merge result sheets.
    if (_MixPopup) HideSheet(_MixPopup->transform(), false);
}

void EquipFramePanel::ShowMergeFinish() {
    if (_MergeFinish) ShowSheet(_MergeFinish->transform());
}

void EquipFramePanel::HideMergeFinish() {
    if (_MergeFinish) HideSheet(_MergeFinish->transform(), true);
}

}  // namespace corvane
