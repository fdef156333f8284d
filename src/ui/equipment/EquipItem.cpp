/*
 * Draws one item into a cell's widgets and opens the enhance sheet for it on a tap. SetData may
 * run again with another item, as the tap handler reads MyEquipMent at the moment of the tap.
 * Widgets that are not bound are skipped.
 */
#include "ui/equipment/EquipItem.h"

#include <string>

#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void EquipItem::Start() {
    // Without a button bound_ stays false, so a later call can still attach the handler.
    if (bound_ || !myButton) return;
    bound_ = true;
    platform::Ref<EquipItem> self(this);
    OnTap(myButton.Get(), [self] {
        if (!self || !self->opensSheet || !self->MyEquipMent) return;
        if (EquipFramePanel* page = EquipFramePanel::Existing()) page->ShowIntensifyEquip(self->MyEquipMent);
    });
}

void EquipItem::SetData(const EquipMentPtr& item) {
    MyEquipMent = item;
    // A null item leaves the old picture standing, but the tap handler then ignores taps.
    if (!item) return;
    const ReadJson& tables = *ReadJson::Instance();
    if (iconImage) {
        const int show = item->_weaponTable ? item->_weaponTable->show : 0;
        iconImage->SetTexture(tables.FindIcon(std::to_string(show)));  // a missing icon shows none
    }
    if (gradeText)
        gradeText->SetComposedText(ScreenTexts::kGrade, {item->_weaponLv ? std::to_string(item->_weaponLv->lv) : std::string("0")});
    if (qualityText) qualityText->SetText(item->GetEnhance() != 0 ? std::string("+").append(std::to_string(item->GetEnhance())) : std::string());
    if (quality) {
        // A negative quality turns into a huge unsigned number, fails the range check and shows no
        // frame.
        const size_t q = size_t(item->qualityInt);
        quality->SetSprite(q < tables.qualityImage.size() ? tables.qualityImage[q] : nullptr);
    }
    const double score = item->GetScore();
    if (upImage) {
        bool up = false;
        if (!item->isEquip) {
            const int type = item->_weaponTable ? item->_weaponTable->type : 0;
            EquipMentPtr firstWorn;
            for (const EquipMentPtr& w : PlayerData::Instance()->equipment_Equiped())
                if (w && w->_weaponTable && w->_weaponTable->type == type) {
                    firstWorn = w;
                    break;
                }
            // Strictly greater: against a worn score of 100, 120 shows the mark and 100 does not.
            up = !firstWorn || score > firstWorn->GetScore();
        }
        upImage->gameObject()->SetActive(up);
    }
}

}  // namespace corvane
