#include "platform/sdk/SdkLayouts.h"

#include "platform/sdk/SdkChoiceView.h"
#include "platform/sdk/SdkDialog.h"
#include "platform/sdk/SdkDialogView.h"
#include "platform/sdk/TapAdVideoOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/Text.h"

namespace corvane::platform {

void SdkLayouts::Register(LayoutLibrary& library) {
    LayoutComponents& components = library.components();
    if (components.Contains(TapAdVideoOverlay::kClass)) return;
    components.RegisterBound<TapAdVideoOverlay>(TapAdVideoOverlay::kClass);
    components.RegisterBound<SdkDialogView>(SdkDialogView::kClass);
    components.RegisterBound<SdkChoiceView>(SdkChoiceView::kClass);
    for (const char* key : {SdkDialog::kLayoutKey, SdkDialog::kLineLayoutKey, SdkDialog::kChoiceLayoutKey, TapAdVideoOverlay::kLayoutKey})
        library.Require(key);
}

}  // namespace corvane::platform
