/*
 * Fills the chest rows, hands a finished video to the row that asked for it, and plays the opening
 * sequence. Welfare rows are filled once, in Start, while level-chest rows are refilled on every
 * enable. A row registers through AskVideoFor, and the EVENT_AD_ADD event later opens it.
 * ShowRewardFrame puts up the overlay at once and leaves the reward frame to a routine that waits
 * kOpenSeconds.
 */
#include "ui/home/BoxPanel.h"

#include <algorithm>
#include <string>

#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BoxItem_GK.h"
#include "ui/home/RewardFrame.h"

namespace corvane {

void BoxPanel::Start() {
    if (started_) return;
    started_ = true;
    std::vector<BoxItemData> welfare;
    for (const BoxItemData& b : ReadJson::Instance()->BoxItemDatas)
        if (b.adNum == 1) welfare.push_back(b);
    // Chests are matched to rows by position, so this order decides which row shows which chest;
    // the stable sort keeps table order for equal ids.
    std::stable_sort(welfare.begin(), welfare.end(), [](const BoxItemData& a, const BoxItemData& b) { return a.id < b.id; });
    for (size_t i = 0; i < box_FL.size() && i < welfare.size(); ++i)
        if (box_FL[i]) {
            box_FL[i]->boxPanel = this;
            box_FL[i]->SetData(welfare[i]);
        }
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_COIN_NOT_ENOUGH,
                                                 EventHandlerFunction(this, &BoxPanel::ShowCoinTip));
    if (tipText) {
        platform::Color c = tipText->color();
        c.a = 0;
        tipText->SetColor(c);
    }
}

void BoxPanel::OnEnable() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 DataEventHandlerFunction(this, &BoxPanel::AdVideoWatchCompleted));
    // The position in the list is the slot index, so a missing row still uses up its number:
    // without row 1, row 2 still shows slot 2.
    for (size_t i = 0; i < box_GK.size(); ++i) {
        if (!box_GK[i]) continue;
        box_GK[i]->boxPanel = this;
        box_GK[i]->HideBox();
        box_GK[i]->SetData(int(i));
    }
}

void BoxPanel::OnDisable() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD,
                                                    DataEventHandlerFunction(this, &BoxPanel::AdVideoWatchCompleted));
}

void BoxPanel::OnDestroy() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_COIN_NOT_ENOUGH,
                                                    EventHandlerFunction(this, &BoxPanel::ShowCoinTip));
}

void BoxPanel::AskVideoFor(BoxItem_GK* row) { videoRow_ = row; }

void BoxPanel::AdVideoWatchCompleted(Corvane::EventArgs& e) {
    if (e.Data().ToString() != BoxItem_GK::kAdName) return;
    // The request is taken out before the row opens, so a second completion without a new request
    // opens nothing. Completions of other ads return above and leave the request waiting.
    platform::Ref<BoxItem_GK> row = videoRow_;
    videoRow_.Reset();
    if (row && row->isPlay) row->OpenBoxNow();
}

void BoxPanel::ShowCoinTip() {
    if (!tipText) return;
    platform::Text* tip = tipText.Get();
    // Ends a fade still running from an earlier event, so that two tweens don't drive the same
    // alpha. A full tip then takes about 3 s: 1 s in, 1 s held, 1 s out.
    platform::Tween::KillOn(tip);
    platform::Fade(tip, 1.0f, 1.0f).OnComplete([tip] { platform::Fade(tip, 0.0f, 1.0f).SetDelay(1.0f); });
}

void BoxPanel::ShowRewardFrame(const std::vector<EquipMentPtr>& data) {
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed(std::string("getReward")));
    if (_OpenPanel) _OpenPanel->SetActive(true);
    if (openBox) {
        // The opening clip "7_open": the open chest picture, shaken while the overlay shows.
        const std::string key = "chest/chest_7_open";
        auto& catalogue = platform::AssetCatalogue::Get();
        if (catalogue.Contains(key, platform::AssetKind::Texture))
            openBox->SetSprite(platform::Sprite::Create(catalogue.LoadNow<platform::Texture>(key)));
        platform::Tween::KillOn(openBox->transform(), true);
        platform::Tween::ShakeScale(openBox->transform(), kOpenSeconds, 0.2f, 8);
    }
    StartRoutine(ShowRewardLater(data));
}

// Takes the list by value because the routine goes on after ShowRewardFrame has returned, when the
// caller's vector may be gone.
platform::Routine BoxPanel::ShowRewardLater(std::vector<EquipMentPtr> data) {
    co_await platform::WaitForSeconds{kOpenSeconds};
    if (_OpenPanel) _OpenPanel->SetActive(false);
    if (_RewardFrame) {
        _RewardFrame->gameObject()->SetActive(true);
        _RewardFrame->SetData(data);
    }
}

}  // namespace corvane
