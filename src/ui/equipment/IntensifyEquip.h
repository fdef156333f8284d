// The enhance sheet: one item in detail (icon, level, name, value lines, cost and chance) with wear,
// take off and enhance, and the small result sheet of each attempt.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace platform
class EnhanceFinish;

class IntensifyEquip : public platform::Component {
public:
    static constexpr int kMaxEnhance = 20;
    static constexpr const char* kFullLog = "强化等级已满";
    static constexpr const char* kNoCoinsLog = "金币不足";

    platform::Ref<platform::RawImage> iconImage;
    platform::Ref<platform::Image> qualityImage;
    platform::Ref<platform::Text> gradeText, infoText, equipNameText;
    platform::Ref<platform::Transform> contentTransform;  // holder of the value lines
    platform::Ref<platform::GameObject> lineTemplate;     // an IntensifyText line
    platform::Ref<platform::Text> materialNumber, successText;
    platform::Ref<platform::Button> takeOffButton, putOnButton, intensifyButton, backButton;
    platform::Ref<EnhanceFinish> _EnhanceFinish;
    platform::Ref<platform::GameObject> materialPanel;
    platform::Ref<platform::GameObject> bgMake;  // dims the sheet behind the result sheet

    // Enhancement cost: quality x (enhance x 5 + level x 10).
    static int Cost(const EquipMent& item);

    void SetData(const EquipMentPtr& item);
    // The enhance button: pays, draws success or failure, stores coins and level as one change.
    void Intensify();
    const EquipMentPtr& item() const { return _myEquipMent; }

    void Start() override;

private:
    void Refresh();
    EquipMentPtr _myEquipMent;
    bool bound_ = false;
};

}  // namespace corvane
