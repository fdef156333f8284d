// The seven-day sign-in pop-up: one SignInItem per row of the sign-in table, and the "你获得了奖励" tip
// after a claim.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class SignInPanel : public platform::Component {
public:
    static constexpr const char* kRewardTip = "你获得了奖励";

    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::GameObject> signInItemPrefab;
    platform::Ref<platform::Transform> content;
    platform::Ref<platform::Text> tip;  // transparent until a claim

    void ShowTip();
    void Close();

    void Start() override;
    void OnDestroy() override;

private:
    bool started_ = false;
};

}  // namespace corvane
