// The blessing pop-up: one BlessItem per row of the blessing table, the watched-video count, and the
// button asking for a video under "Bless".
#pragma once
#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class BlessPanel : public platform::Component {
public:
    static constexpr const char* kAdName = "Bless";
    static constexpr const char* kAskLog = "祈福";

    platform::Ref<platform::Button> closeBtn, blessBtn;
    platform::Ref<platform::Text> adWatched;
    platform::Ref<platform::GameObject> blessItemPrefab;
    platform::Ref<platform::Transform> content;

    void RefreshCount();
    void AdVideoWatchCompleted(Corvane::EventArgs& e);
    void Close();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool started_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<BlessPanel> {
    static constexpr const char* kClass = "BlessPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(BlessPanel, closeBtn),
        CORVANE_BIND(BlessPanel, adWatched),
        CORVANE_BIND(BlessPanel, content),
        CORVANE_BIND_AS(BlessPanel, blessItemPrefab, "BlessItem"),
        CORVANE_BIND(BlessPanel, blessBtn)};
};

}  // namespace corvane
