/*
 * Shows the outcome of an enhancement over the sheet passed to it. SetData fills the texts and
 * stores the sheet; the back button, wired in Start, hides this object and then the sheet's
 * bgMake.
 */
#include "ui/equipment/EnhanceFinish.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/TapSound.h"
#include "ui/equipment/EquipTexts.h"
#include "ui/equipment/IntensifyEquip.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void EnhanceFinish::Start() {
    // A second Start would add another tap handler, so bound_ lets the wiring happen once.
    if (bound_) return;
    bound_ = true;
    platform::Ref<EnhanceFinish> self(this);
    OnTap(backButton.Get(), [self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        if (self->fatherIntensifyEquip && self->fatherIntensifyEquip->bgMake) self->fatherIntensifyEquip->bgMake->SetActive(false);
    });
}

void EnhanceFinish::SetData(const EquipMentPtr& item, bool success, IntensifyEquip* sheet, double oldValue, double newValue,
                            int before, int after) {
    _myEquipMent = item;
    fatherIntensifyEquip = sheet;
    // Without an item the texts keep what they showed before, but the sheet is already stored, so
    // the back button can still hide its bgMake.
    if (!item) return;
    if (success) {
        if (titleLab) titleLab->SetText(kSucceeded);
        // An item without an attribute is shown with a default one instead of failing.
        const Attribute attribute = item->_attribute.value_or(Attribute{});
        if (content)
            content->SetComposedText(ScreenTexts::kStatRaised,
                                     {platform::TextPiece::FromTable(TextOf(attribute.text)),
                                      EquipTexts::StatText(attribute, oldValue), EquipTexts::StatText(attribute, newValue)});
    } else {
        if (titleLab) titleLab->SetText(kFailed);
        const std::string kind = item->_weaponTable ? TextOf(item->_weaponTable->name) : std::string();
        if (content)
            content->SetComposedText(ScreenTexts::kEnhanceLost,
                                     {platform::TextPiece::FromTable(kind), std::to_string(before), std::to_string(after)});
    }
}

}  // namespace corvane
