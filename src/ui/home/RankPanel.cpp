/*
 * Shows the leaderboard and the player's own row. Each enable asks the server for the list and
 * shows a waiting or offline tip; EVENT_RANKSPRITEOVER then runs SetData, which reads the records
 * from AppInterface. The children of content serve as a pool of rows, where child i holds rank i +
 * 1.
 */
#include "ui/home/RankPanel.h"

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "online/AppInterface.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"
#include "ui/ScreenTexts.h"

namespace corvane {

void RankPanel::Start() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_RANKSPRITEOVER,
                                                 EventHandlerFunction(this, &RankPanel::SetData));
    listening_ = true;
}

void RankPanel::OnDestroy() {
    // Without Start there is no listener to remove.
    if (!listening_) return;
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_RANKSPRITEOVER,
                                                    EventHandlerFunction(this, &RankPanel::SetData));
}

void RankPanel::OnEnable() {
    if (content) content->SetLocalPosition(platform::Vector3::zero());
    AppInterface* server = AppInterface::Instance();
    const bool online = server->IsServerConfigured();
    if (offlineTip) {
        offlineTip->SetText(online ? kLoadingTip : kOfflineTip);
        offlineTip->gameObject()->SetActive(true);
    }
    server->GetLeardBoard(0, kRowsAsked);
    UpdateInfo();
}

void RankPanel::UpdateInfo() {
    if (!myInfo) return;
    PlayerData* profile = PlayerData::Instance();
    // The stage comes from the local profile, not the leaderboard, so this row is filled without
    // waiting for the server; the rank text stays empty.
    myInfo->SetPlayer(TextOf(profile->PlayerName()), {ScreenTexts::kStage, {std::to_string(profile->CurrentLevel())}},
                      profile->PlayerIcon, "");
}

void RankPanel::SetData() {
    AppInterface* server = AppInterface::Instance();
    const bool available = server->leardBoardAvailable();
    if (offlineTip) {
        // Replaces the loading tip from OnEnable. The text is set in either case but seen only
        // when no leaderboard is available.
        offlineTip->SetText(server->IsServerConfigured() ? kUnavailableTip : kOfflineTip);
        offlineTip->gameObject()->SetActive(!available);
    }
    if (!content) return;
    const std::vector<playRankData> rows = server->_playRankDatas;
    platform::Transform* list = content.Get();
    for (int i = 0; i < int(rows.size()); ++i) {
        InfoItem* row = nullptr;
        // Existing children are refilled before new ones are made: with 20 children and 30
        // records, 20 are reused and 10 created.
        if (i < list->childCount()) {
            row = list->GetChild(i)->gameObject()->GetComponent<InfoItem>();
        } else if (infoItemPrefab) {
            platform::GameObject* made = platform::GameObject::Instantiate(infoItemPrefab.Get(), list);
            row = made ? made->GetComponent<InfoItem>() : nullptr;
        }
        if (!row) {
            platform::Debug::LogError("RankPanel: no row for rank " + std::to_string(i + 1));
            break;
        }
        // A reused row may have been switched off by the loop below after a shorter list.
        row->gameObject()->SetActive(true);
        row->SetData(rows[size_t(i)], i);
    }
    // A shorter read than the last one: the rows past it would show stale players.
    for (int i = int(rows.size()); i < list->childCount(); ++i) list->GetChild(i)->gameObject()->SetActive(false);
}

}  // namespace corvane
