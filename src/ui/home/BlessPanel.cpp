/*
 * Runs the blessing pop-up: Start builds one row per table record and wires the buttons, and the
 * ad button asks AppInterface for a video under kAdName. While the panel is enabled it listens for
 * EVENT_AD_ADD and redraws the watched count; the rows follow the same event on their own.
 */
#include "ui/home/BlessPanel.h"

#include <string>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/home/BlessItem.h"
#include "ui/home/PopupPanelClose.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void BlessPanel::Start() {
    if (started_) return;
    // A second run would add every row again and bind the buttons twice.
    started_ = true;
    OnTap(blessBtn.Get(), [] {
        platform::Debug::Log(kAskLog);
        AppInterface::Instance()->ShowADbyName(kAdName);
    });
    platform::Ref<BlessPanel> self(this);
    OnTap(closeBtn.Get(), [self] {
        if (self) self->Close();
    });
    if (!blessItemPrefab || !content) return;
    for (const BlessItemData& row : ReadJson::Instance()->BlessItemDatas) {
        platform::GameObject* go = platform::GameObject::Instantiate(blessItemPrefab.Get(), content.Get());
        go->SetActive(true);
        if (auto* item = go->GetComponent<BlessItem>()) item->SetData(row);
    }
}

void BlessPanel::OnEnable() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 DataEventHandlerFunction(this, &BlessPanel::AdVideoWatchCompleted));
    // Videos counted while the panel was disabled were not heard here, so the number is read anew.
    RefreshCount();
}

// Mirrors OnEnable, so that repeated opening does not pile up listeners.
void BlessPanel::OnDisable() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD,
                                                    DataEventHandlerFunction(this, &BlessPanel::AdVideoWatchCompleted));
}

void BlessPanel::AdVideoWatchCompleted(Corvane::EventArgs& e) {
    // The event carries the ad's name; videos asked for under other names leave this text alone.
    if (e.Data().ToString() == kAdName) RefreshCount();
}

void BlessPanel::RefreshCount() {
    if (adWatched) adWatched->SetComposedText(ScreenTexts::kVideosWatched, {std::to_string(PlayerData::Instance()->ADNumWatched())});
}

void BlessPanel::Close() { PopupPanelClose::Close(gameObject()); }

}  // namespace corvane
