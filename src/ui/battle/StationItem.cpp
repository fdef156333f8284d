/*
 * Fills one stage card and toggles its lock, skipping whichever widgets the layout leaves unset.
 */
#include "ui/battle/StationItem.h"

namespace corvane {

void StationItem::Init(const std::shared_ptr<platform::Sprite>& sprite, int /*number*/, const std::string& name) {
    if (icon) icon->SetSprite(sprite);
    if (StationIndexText) StationIndexText->SetText(name);
}

void StationItem::SetChain(bool ison) {
    if (chain) chain->SetActive(ison);
}

}  // namespace corvane
