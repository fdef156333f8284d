// How the sign-in and blessing pop-ups close: their own background clear at once, a shrink to 0, then off.
#pragma once
#include <functional>

namespace corvane {

namespace platform {
class GameObject;
}

class PopupPanelClose {
public:
    static constexpr float kSeconds = 0.3f;
    // `afterwards` runs once the panel is off.
    static void Close(platform::GameObject* panel, std::function<void()> afterwards = {});
};

}  // namespace corvane
