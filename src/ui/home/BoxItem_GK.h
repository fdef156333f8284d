// A level-chest row: one of the profile's three chest slots, empty or showing an earned chest with the
// countdown to its unlock time.
//
// The open button works once the countdown has ended; before that the video button opens the chest
// early, but only after a verified rewarded video under kAdName (the chest screen hands the
// completion to the row that asked). Opening takes the items and empties the slot as one stored change.
#pragma once
#include <optional>
#include <string>

#include "data/TableRecords.h"
#include "platform/DateTime.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "ui/home/BoxItemFather.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

class BoxItem_GK : public BoxItemFather {
public:
    static constexpr const char* kAdName = "OpenBox";
    static constexpr const char* kOpenLog = "关卡宝箱开,获取XXXX";
    static constexpr const char* kEmptyName = "通关获得";

    platform::Ref<platform::Text> nameText, timeText;
    platform::Ref<platform::Image> bgImage;
    platform::Ref<platform::Image> imageAni;  // the chest, breathing while shown
    platform::Ref<platform::GameObject> timeImage;
    platform::Ref<platform::Button> openBoxButton, videoButton;
    bool isPlay = false;
    platform::DateTime getBoxTime, openBoxTime;
    std::optional<BoxItemData_GK> myBoxData;
    int boxIndex = -1;

    static std::string FormatSeconds(long long seconds);

    void SetData(int index);
    void ShowBox();
    void HideBox();
    // Opens the chest when its countdown has ended (else does nothing).
    void OpenBox() override;
    // Opens it now: the verified video's reward.
    void OpenBoxNow();
    // True once the countdown has reached 0.
    bool Ready() const { return ready_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine Countdown();
    platform::Routine Breathe();
    bool ready_ = false;
    bool bound_ = false;
    platform::RoutineRef countdown_, breathe_;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<BoxItem_GK> {
    static constexpr const char* kClass = "BoxItem_GK";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(BoxItem_GK, bgImage),
        CORVANE_BIND(BoxItem_GK, nameText),
        CORVANE_BIND(BoxItem_GK, imageAni),
        CORVANE_BIND(BoxItem_GK, timeImage),
        CORVANE_BIND(BoxItem_GK, timeText),
        CORVANE_BIND(BoxItem_GK, openBoxButton),
        CORVANE_BIND(BoxItem_GK, videoButton)};
};

}  // namespace corvane
