/*
 * Builds the pop-up's cells from the sign-in table and shows a short tip after a claim. Start
 * creates the cells in table order, which SignInItem relies on, since it reads its day from its
 * sibling position. A claim reaches ShowTip through the event dispatcher, and OnDestroy ends that
 * subscription.
 */
#include "ui/home/SignInPanel.h"

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/TapSound.h"
#include "ui/home/PopupPanelClose.h"
#include "ui/home/SignInItem.h"

namespace corvane {

void SignInPanel::Start() {
    if (started_) return;
    started_ = true;
    if (tip) {
        platform::Color c = tip->color();
        c.a = 0;
        tip->SetColor(c);
    }
    // OnDestroy must name the same event, object and method to take this listener off again.
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_CLICK_SIGNIN, EventHandlerFunction(this, &SignInPanel::ShowTip));
    platform::Ref<SignInPanel> self(this);
    OnTap(closeBtn.Get(), [self] {
        if (self) self->Close();
    });
    if (!signInItemPrefab || !content) return;
    for (const SevenSignInItemData& row : ReadJson::Instance()->SevenSignInItemDatas) {
        platform::GameObject* go = platform::GameObject::Instantiate(signInItemPrefab.Get(), content.Get());
        go->SetActive(true);
        if (auto* item = go->GetComponent<SignInItem>()) item->SetData(row);
    }
}

void SignInPanel::OnDestroy() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_CLICK_SIGNIN, EventHandlerFunction(this, &SignInPanel::ShowTip));
}

void SignInPanel::ShowTip() {
    // The floating tip in the panel's own caption: in, a moment, out.
    if (!tip) return;
    platform::Text* t = tip.Get();
    t->SetText(kRewardTip);
    // A second claim may come while the last tip is still fading; its tween is stopped before the
    // new one starts.
    platform::Tween::KillOn(t);
    platform::Fade(t, 1.0f, 0.3f).OnComplete([t] { platform::Fade(t, 0.0f, 0.3f).SetDelay(1.0f); });
}

void SignInPanel::Close() { PopupPanelClose::Close(gameObject()); }

}  // namespace corvane
