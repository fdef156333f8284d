// The console panel of a stage: points bought with "GM" videos (1, 2, ... 10, 10, ... per video) and
// spent one per plus or minus press of a console row on attribute buffs.
#pragma once
#include "core/EventArgs.h"
#include "core/MonoSingleton.h"
#include "platform/AssetOperation.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class GMPanel : public MonoSingleton<GMPanel> {
public:
    static constexpr const char* kAdName = "GM";
    static constexpr const char* kAskLog = "控制台";
    static constexpr const char* kRowModel = "GMItem";
    static constexpr int kMaxPerAdd = 10;

    platform::Ref<platform::Transform> content;
    platform::Ref<platform::Button> closeBtn, adBtn;
    platform::Ref<platform::Text> gmPointNumAddvalue, gmPointTotalvalue;
    int gmPoints = 0;
    int gmPointPerAdd = 1;

    void AdVideoWatchCompleted(Corvane::EventArgs& e);
    // One point per applied buff, never below 0.
    void PointCost();
    void Close();
    // True once the rows have been made from the "GMItem" model.
    bool rowsMade() const { return rowsMade_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowPoints();
    bool started_ = false;
    bool rowsMade_ = false;
    platform::AssetHandle rowModel_;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<GMPanel> {
    static constexpr const char* kClass = "GMPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(GMPanel, closeBtn),
        CORVANE_BIND(GMPanel, gmPointTotalvalue),
        CORVANE_BIND(GMPanel, gmPointNumAddvalue),
        CORVANE_BIND(GMPanel, content),
        CORVANE_BIND(GMPanel, adBtn)};
};

}  // namespace corvane
