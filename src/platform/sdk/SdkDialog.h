// The small modal panels our SDK stand-ins show when the player is there to answer (a window run
// sets "sdk_dialogs" = "on"): a title, a few lines, optional pictures, and buttons. Headless runs
// leave the setting off and the stand-ins answer from their settings instead.
//
// The panel is a widget tree under its own canvas "SdkDialog", drawn above everything; a button
// closes the panel, then runs its action. Its buttons are "SdkDialog/Panel/Choice<i>".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/StringTable.h"

namespace corvane::platform {

class GameObject;

class SdkDialog {
public:
    static constexpr const char* kDialogsSetting = "sdk_dialogs";
    static constexpr int kSortingOrder = 30000;

    // Texts are looked up in the string table like every label's; an account's name goes in as a piece.
    struct Choice {
        ComposedText caption;
        std::function<void()> onClick;
        std::string picture;  // an image address shown beside the caption (an avatar); may be empty
    };

    static bool Enabled();
    static GameObject* Show(const std::string& title, const std::vector<ComposedText>& lines, std::vector<Choice> choices);
};

}  // namespace corvane::platform
