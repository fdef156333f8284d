// One card of the three-choice screen: the offer's icon, stars, description and quality frame; the
// card itself is the button that takes it.
#pragma once
#include <vector>

#include "data/TableRecords.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class TriadDropItem : public platform::Component {
public:
    platform::Ref<platform::RawImage> rawimage;              // the icon
    std::vector<platform::Ref<platform::GameObject>> stars;  // star slots; child 0 of each is the lit star
    platform::Ref<platform::Text> descriptions;
    platform::Ref<platform::Button> Button;                  // the card
    platform::Ref<platform::Image> frame;                    // the quality frame around the card
    int type = 0;
    int buffid = 0;
    int quality = 0;

    // Fills the card from an offer row. False (logged, the card left as it was) when no buffTable row
    // has the offer's id.
    bool Init(const TriadsDrop& triadsDrop);
    // Applies the card's buff to the running stage, then EVENT_UPDATE_WEAPON_NUM.
    void AddBuff();

};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<TriadDropItem> {
    static constexpr const char* kClass = "TriadDropItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(TriadDropItem, frame, "."),
        CORVANE_BIND_AS(TriadDropItem, Button, "."),
        CORVANE_BIND_AS(TriadDropItem, rawimage, "Icon"),
        CORVANE_BIND_AS(TriadDropItem, stars, "Star#"),
        CORVANE_BIND_AS(TriadDropItem, descriptions, "Description")};
    // Children the screen reads by their place.
    static constexpr auto children = std::tuple{
        CORVANE_CHILD(TriadDropItem, "Star#", 0, platform::Image)};
};

}  // namespace corvane
