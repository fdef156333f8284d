// One card of the stage select row: the stage's picture, its name and a lock chain.
#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class StationItem : public platform::Component {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> StationIndexText;
    platform::Ref<platform::GameObject> chain;

    // Shows the picture and the name (`number` is not shown).
    void Init(const std::shared_ptr<platform::Sprite>& sprite, int number, const std::string& name);
    // Shows or hides the lock.
    void SetChain(bool ison);

};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<StationItem> {
    static constexpr const char* kClass = "StationItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(StationItem, icon),
        CORVANE_BIND(StationItem, StationIndexText),
        CORVANE_BIND(StationItem, chain)};
};

}  // namespace corvane
