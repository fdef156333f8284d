/*
 * Sells or gives away one chest and opens it in the same step. SetData stores the table row and
 * lets its price choose the buttons; a tap then reaches Buy or OpenBox, which draw the items
 * through BoxAddEquip and hand them to the chest screen for display. Coins and items change inside
 * one ChangeTogether call.
 */
#include "ui/home/BoxItem_FL.h"

#include <vector>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/home/BoxPanel.h"

namespace corvane {

void BoxItem_FL::Start() {
    if (bound_) return;
    bound_ = true;
    platform::Ref<BoxItem_FL> self(this);
    OnTap(buyButton.Get(), [self] {
        if (self) self->Buy();
    });
    auto open = [self] {
        if (self) self->OpenBox();
    };
    OnTap(buyVideoButton.Get(), open);
    OnTap(openBoxButton.Get(), open);
}

void BoxItem_FL::SetData(const BoxItemData& data) {
    myBoxData = data;
    if (nameText) nameText->SetText(TextOf(data.name));
    if (infoText) infoText->SetText(TextOf(data.text));
    ShowButtonsForPrice();
}

void BoxItem_FL::ShowButtonsForPrice() {
    // Price 0 shows the two buttons that lead to OpenBox; any other price shows only the one that
    // leads to Buy.
    const bool free = myBoxData.itemValue == 0;
    if (buyVideoButton) buyVideoButton->gameObject()->SetActive(free);
    if (buyButton) buyButton->gameObject()->SetActive(!free);
    if (openBoxButton) openBoxButton->gameObject()->SetActive(free);
}

void BoxItem_FL::Buy() {
    platform::Debug::Log(kBuyLog);
    PlayerData* profile = PlayerData::Instance();
    // Having exactly the price is enough: 300 coins pay for a chest of 300 and leave 0. When coins
    // are short, nothing has been changed yet, and the event makes a started BoxPanel show its
    // coin tip.
    if (profile->CoinNum() < myBoxData.itemValue) {
        EventDispatcher::Instance().Dispatch(EventDefine::EVENT_COIN_NOT_ENOUGH);
        platform::Debug::Log(kNoCoinsLog);
        return;
    }
    std::vector<EquipMentPtr> items;
    profile->ChangeTogether([&] {
        profile->SetCoinNum(profile->CoinNum() - myBoxData.itemValue);
        items = profile->BoxAddEquip(myBoxData.id);
    });
    if (boxPanel) boxPanel->ShowRewardFrame(items);
    ShowButtonsForPrice();
}

void BoxItem_FL::OpenBox() {
    if (myBoxData.itemValue != 0) {
        // Only its price opens a priced chest.
        Buy();
        return;
    }
    platform::Debug::Log(kOpenLog);
    PlayerData* profile = PlayerData::Instance();
    std::vector<EquipMentPtr> items;
    // No coins move here, because the check above has sent every priced chest to Buy.
    profile->ChangeTogether([&] { items = profile->BoxAddEquip(myBoxData.id); });
    if (boxPanel) boxPanel->ShowRewardFrame(items);
    ShowButtonsForPrice();
}

}  // namespace corvane
