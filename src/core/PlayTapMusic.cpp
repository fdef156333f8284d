/*
 * Start listens to whichever of the two controls share this component's object, keeping a Ref and
 * a listener id for each; OnDestroy uses the pair to unsubscribe.
 */
#include "core/PlayTapMusic.h"

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace corvane {

using namespace platform;

void PlayTapMusic::Start() {
    if (auto* b = GetComponent<Button>()) {
        button_ = b;
        clickId_ = b->onClick.AddListener([] { EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed(kSoundName)); });
    }
    if (auto* t = GetComponent<Toggle>()) {
        toggle_ = t;
        toggleId_ = t->onValueChanged.AddListener([](bool on) {
            if (on) EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed(kSoundName));
        });
    }
}

void PlayTapMusic::OnDestroy() {
    // A Ref that was never set, or whose control is already gone, reads empty, so its id is not
    // used.
    if (Button* b = button_.Get()) b->onClick.RemoveListener(clickId_);
    if (Toggle* t = toggle_.Get()) t->onValueChanged.RemoveListener(toggleId_);
}

}  // namespace corvane
