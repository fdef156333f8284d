/*
 * Keeps the console's point balance and builds one row for each entry of the Gms table. The rows
 * are made when the model load started in Start completes, not in Start itself. Points come in
 * through EVENT_AD_ADD, heard only while the panel is enabled, and go out through
 * EVENT_CLICK_GM_ITEM, heard from Start until destruction. Both paths end in ShowPoints.
 */
#include "ui/home/GMPanel.h"

#include <string>

#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "platform/Asset.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/TapSound.h"
#include "ui/home/GMItem.h"
#include "ui/home/PopupPanelClose.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void GMPanel::Start() {
    if (started_) return;
    started_ = true;
    platform::Ref<GMPanel> self(this);
    OnTap(closeBtn.Get(), [self] {
        if (self) self->Close();
    });
    gmPoints = 0;
    gmPointPerAdd = 1;
    OnTap(adBtn.Get(), [] {
        platform::Debug::Log(kAskLog);
        AppInterface::Instance()->ShowADbyName(kAdName);
    });
    rowModel_ = platform::Assets::Load<platform::ModelAsset>(kRowModel);
    rowModel_->Completed += [self](const platform::AssetHandle& h) {
        // The load can finish after the panel is gone, so the reference is tested before use. On
        // this early exit rowsMade_ stays false.
        if (!self || !h->Succeeded() || !self->content) return;
        auto model = h->Result<platform::ModelAsset>();
        for (const GM& row : ReadJson::Instance()->Gms) {
            platform::GameObject* go = model->Instantiate(self->content.Get());
            if (!go) continue;
            go->SetActive(true);
            if (auto* item = go->GetComponent<GMItem>()) item->SetData(row);
        }
        self->rowsMade_ = true;
    };
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_CLICK_GM_ITEM, EventHandlerFunction(this, &GMPanel::PointCost));
}

void GMPanel::OnEnable() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 DataEventHandlerFunction(this, &GMPanel::AdVideoWatchCompleted));
}

void GMPanel::OnDisable() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD,
                                                    DataEventHandlerFunction(this, &GMPanel::AdVideoWatchCompleted));
}

void GMPanel::OnDestroy() {
    MonoSingleton<GMPanel>::OnDestroy();
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_CLICK_GM_ITEM, EventHandlerFunction(this, &GMPanel::PointCost));
}

void GMPanel::AdVideoWatchCompleted(Corvane::EventArgs& e) {
    if (e.Data().ToString() != kAdName) return;
    // The present rate is paid before it is raised: the first video adds 1 and sets the rate to 2,
    // the second brings the total to 3. From the tenth video on each adds 10, so ten videos
    // without spending give 55.
    gmPoints += gmPointPerAdd;
    gmPointPerAdd = gmPointPerAdd < kMaxPerAdd ? gmPointPerAdd + 1 : kMaxPerAdd;
    ShowPoints();
}

void GMPanel::PointCost() {
    gmPoints = gmPoints - 1 < 0 ? 0 : gmPoints - 1;
    ShowPoints();
}

void GMPanel::ShowPoints() {
    // After a video this is already the raised rate, so the text tells what the next video will
    // add.
    if (gmPointNumAddvalue) gmPointNumAddvalue->SetComposedText(ScreenTexts::kGmPointsAdded, {std::to_string(gmPointPerAdd)});
    if (gmPointTotalvalue) gmPointTotalvalue->SetText(std::to_string(gmPoints));
}

void GMPanel::Close() {
    // The stage returns to Playing in the callback, once the panel is off, and only if a
    // StationManager exists.
    PopupPanelClose::Close(gameObject(), [] {
        if (StationManager* stage = StationManager::Existing()) {
            stage->isShowGMPanel = false;
            stage->GameState = EGameState::Playing;
        }
    });
}

}  // namespace corvane
