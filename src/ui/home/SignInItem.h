// One day of the seven-day sign-in: its rewards, and its claim button, clickable only on a new calendar
// day and only for the next unclaimed day.
//
// A claim (coins, experience, the item, SignInDays, SignDataLast) is one stored change.
#pragma once
#include <string>

#include "data/TableRecords.h"
#include "platform/DateTime.h"
#include "platform/Object.h"
#include "platform/Component.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

class SignInItem : public platform::Component {
public:
    static constexpr const char* kClaimedCaption = "已领取";
    static constexpr const char* kTodayDoneLog = "今天已经领取过签到奖励啦，明天再来看看吧！";
    static constexpr const char* kCanClaimLog = "可以领取！";
    static constexpr float kCheckDelay = 0.1f;

    platform::Ref<platform::Text> day;
    platform::Ref<platform::Button> getBtn;  // child 0 holds its caption
    platform::Ref<platform::GameObject> equipment_slot, coin_slot, exp_slot;  // child 0 icon, child 1 caption
    int coinValue = 0, expValue = 0;
    bool isHasEquip = false;
    int equipment_id = 0, equipment_lv = 0, equipment_quality = 0;
    int index = 0;
    platform::DateTime today, lastDay;

    void SetData(const SevenSignInItemData& row);
    // The row check (runs 0.1 s after the row becomes active).
    void Check();
    // The claim button.
    void GetReward();
    // False when both dates fall on the same calendar day; else whether `last` is earlier than `now`.
    static bool IsNewDay(const platform::DateTime& last, const platform::DateTime& now);

    void Start() override;
    void OnEnable() override;

private:
    platform::Text* Caption(platform::GameObject* slotOrButton) const;
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<SignInItem> {
    static constexpr const char* kClass = "SignInItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(SignInItem, day),
        CORVANE_BIND(SignInItem, equipment_slot),
        CORVANE_BIND(SignInItem, coin_slot),
        CORVANE_BIND(SignInItem, exp_slot),
        CORVANE_BIND(SignInItem, getBtn)};
    // Children the screen reads by their place.
    static constexpr auto children = std::tuple{
        CORVANE_CHILD(SignInItem, "equipment_slot", 0, platform::RawImage),
        CORVANE_CHILD(SignInItem, "equipment_slot", 1, platform::Text),
        CORVANE_CHILD(SignInItem, "coin_slot", 1, platform::Text),
        CORVANE_CHILD(SignInItem, "exp_slot", 1, platform::Text),
        CORVANE_CHILD(SignInItem, "getBtn", 0, platform::Text)};
};

}  // namespace corvane
