/*
 * Passes one composed text to the line's text widget, if present.
 */
#include "ui/equipment/PopupText.h"

#include "platform/ui/Text.h"

namespace corvane {

void PopupText::SetData(const platform::ComposedText& text) {
    if (myText) myText->SetComposedText(text);
}

}  // namespace corvane
