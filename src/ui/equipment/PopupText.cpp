/*
 * Passes one text on to the line's text field, if it is set.
 */
#include "ui/equipment/PopupText.h"

#include "platform/ui/Text.h"

namespace corvane {

void PopupText::SetData(const std::string& text) {
    if (myText) myText->SetText(text);
}

}  // namespace corvane
