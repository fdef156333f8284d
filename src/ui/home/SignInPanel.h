// The seven-day sign-in pop-up: one SignInItem per row of the sign-in table, and the "你获得了奖励" tip
// after a claim.
#pragma once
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

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<SignInPanel> {
    static constexpr const char* kClass = "SignInPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(SignInPanel, closeBtn),
        CORVANE_BIND(SignInPanel, content),
        CORVANE_BIND_AS(SignInPanel, signInItemPrefab, "SignInItem"),
        CORVANE_BIND(SignInPanel, tip)};
};

}  // namespace corvane
