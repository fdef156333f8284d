// One blessing row: effective ("已生效") once the watched-video count reaches its threshold.
//
// The row only shows the state; the buff itself is put into the stage's buff table by
// StageBlessings when a stage starts, once per earned blessing, so that emptying the buff table at
// the home screen cannot switch an earned blessing off.
#pragma once
#include "data/TableRecords.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Text;
}

class BlessItem : public platform::Component {
public:
    static constexpr const char* kOff = "未生效";
    static constexpr const char* kOn = "已生效";
    static constexpr float kUpdateDelay = 0.1f;

    platform::Ref<platform::Text> Property, AdNumNeed, State;
    int needAdNum = 0;
    bool isActive = false;
    int buffId = 0;

    void SetData(const BlessItemData& row);
    void UpdateState();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool started_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<BlessItem> {
    static constexpr const char* kClass = "BlessItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(BlessItem, Property),
        CORVANE_BIND(BlessItem, AdNumNeed),
        CORVANE_BIND(BlessItem, State)};
};

}  // namespace corvane
