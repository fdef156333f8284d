// The small modal panels our SDK stand-ins show when the player is there to answer (a window run
// sets "sdk_dialogs" = "on"): a title, a few lines, optional pictures, and buttons. Headless runs
// leave the setting off and the stand-ins answer from their settings instead.
//
// The panel is built from its layouts (kLayoutKey, with a line and a choice row of their own) under
// its own canvas "SdkDialog", drawn above everything: the title, the lines below it, then the choices,
// the panel as tall as they need. A button closes the panel, then runs its action. Its buttons are
// "SdkDialog/Panel/Choices/Choice<i>".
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
    static constexpr const char* kLayoutKey = "sdk/SdkDialog";
    static constexpr const char* kLineLayoutKey = "sdk/SdkDialog/Line";
    static constexpr const char* kChoiceLayoutKey = "sdk/SdkDialog/Choice";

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
