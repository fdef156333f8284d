// A welfare chest row: a chest of the chest table bought for coins (or, at price 0, taken free) and
// opened at once.
//
// Buying takes the coins and opens the chest as one stored change: the row keeps nothing on the
// device, so a bought chest that waited for a second tap would be lost at the next start. A priced
// row therefore offers no separate open button.
#pragma once
#include "data/TableRecords.h"
#include "platform/Object.h"
#include "ui/home/BoxItemFather.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class Text;
}  // namespace platform

class BoxItem_FL : public BoxItemFather {
public:
    static constexpr const char* kBuyLog = "金币购买宝箱";
    static constexpr const char* kNoCoinsLog = "金币不足";
    static constexpr const char* kOpenLog = "福利宝箱开,获取XXXX";

    platform::Ref<platform::Text> nameText, infoText;
    platform::Ref<platform::Button> openBoxButton, buyButton, buyVideoButton;
    BoxItemData myBoxData;

    void SetData(const BoxItemData& data);
    // buyButton: pays the price and opens the chest (one stored change), or refuses when coins are short.
    void Buy();
    // buyVideoButton / openBoxButton of a free row.
    void OpenBox() override;

    void Start() override;

private:
    void ShowButtonsForPrice();
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<BoxItem_FL> {
    static constexpr const char* kClass = "BoxItem_FL";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(BoxItem_FL, nameText),
        CORVANE_BIND(BoxItem_FL, infoText),
        CORVANE_BIND(BoxItem_FL, buyButton),
        CORVANE_BIND(BoxItem_FL, buyVideoButton),
        CORVANE_BIND(BoxItem_FL, openBoxButton)};
};

}  // namespace corvane
