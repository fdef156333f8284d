// The ranking tab: the server's leaderboard as a list of InfoItem rows, the player's own row on top.
//
// Each time it becomes active the list scrolls back to its top, the first 50 rows are asked for
// (AppInterface::GetLeardBoard) and the own row is filled from the profile. The list is drawn when
// every head picture of the read has arrived (EVENT_RANKSPRITEOVER): rows are reused by position,
// missing ones are made from `infoItemPrefab`, and rows beyond a shorter read are hidden. Without a
// configured server no answer can come: `offlineTip` says so in one line instead of an endless wait;
// a read that failed (the server down or answering garbage) also ends in a one-line notice.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "ui/home/InfoItem.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class RankPanel : public platform::Component {
public:
    static constexpr const char* kName = "UIPanel/RankPanel";
    static constexpr int kRowsAsked = 50;
    static constexpr const char* kOfflineTip = "离线状态下暂无法查看排行榜";
    static constexpr const char* kLoadingTip = "排行榜加载中…";
    static constexpr const char* kUnavailableTip = "排行榜暂时无法加载，请稍后再试";

    platform::Ref<platform::GameObject> infoItemPrefab;  // the row template (inactive)
    platform::Ref<platform::Transform> content;          // the rows' container
    platform::Ref<InfoItem> myInfo;
    bool isMain = false;  // not read
    platform::Ref<platform::Text> offlineTip;

    void UpdateInfo();
    void SetData();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<RankPanel> {
    static constexpr const char* kClass = "RankPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(RankPanel, myInfo),
        CORVANE_BIND(RankPanel, content),
        CORVANE_BIND(RankPanel, offlineTip),
        CORVANE_BIND(RankPanel, infoItemPrefab)};
};

}  // namespace corvane
