/*
 * Fills one value line; without an arrow the next value is emptied and hidden together with the
 * arrow image, leaving only the first text.
 */
#include "ui/equipment/IntensifyText.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace corvane {

void IntensifyText::SetData(const platform::ComposedText& now, const std::string& next, bool withArrow) {
    if (initValue) initValue->SetComposedText(now);
    if (addValue) {
        addValue->SetText(withArrow ? next : std::string());
        addValue->gameObject()->SetActive(withArrow);
    }
    if (myIamge) myIamge->gameObject()->SetActive(withArrow);
}

}  // namespace corvane
