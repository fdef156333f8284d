// The loading screen: a fill bar from 0 to 1 while the game gets ready, then the home scene.
//
// When it starts: fill 0, then a routine. With `waitForStartupData` (the first scene), it first waits
// for the data hub: the tables and the icon textures move the bar to kDataShare, then
// `onStartupDataReady` runs (the first scene reads the stored save there). Then it loads `sceneName`
// and follows the load's progress once per frame until it is done; the bar ends at 1. A scene that
// cannot be loaded leaves the player here with the reason and a retry button. A table that cannot be
// read stops the start-up for good (nothing loads it again): the screen then says so instead of
// filling no further without a word.
#pragma once
#include <functional>
#include <string>

#include "battle/SceneLoader.h"
#include "platform/AssetOperation.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class LoadPanel : public platform::Component {
public:
    // Shares of the bar: tables, icons, then the scene.
    static constexpr float kTablesShare = 0.3f;
    static constexpr float kIconsShare = 0.5f;
    static constexpr float kDataShare = kTablesShare + kIconsShare;
    static constexpr const char* kLoadingTip = "正在加载资源…";
    static constexpr const char* kEnteringTip = "正在进入游戏…";
    static constexpr const char* kFailedTip = "加载失败，请重试";
    static constexpr const char* kDataFailedTip = "游戏数据加载失败，请重新安装游戏";

    platform::Ref<platform::Image> process;  // the bar (a filled image)
    platform::Ref<platform::Text> tips;      // what is loading, or why it failed
    platform::Ref<platform::Button> retryBtn;
    std::string sceneName = SceneLoader::kHomeScene;
    bool waitForStartupData = false;
    std::function<void()> onStartupDataReady;

    // The share of the start-up data (tables, icons) that has arrived, 0..kDataShare.
    static float StartupDataProgress();
    static bool StartupDataReady();

    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine Load();
    void SetFill(float f);
    platform::AssetHandle request_;
    bool dataDone_ = false;
    int logHandler_ = 0;  // watches for a start-up routine that failed, while the data loads
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<LoadPanel> {
    static constexpr const char* kClass = "LoadPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(LoadPanel, process),
        CORVANE_BIND(LoadPanel, tips),
        CORVANE_BIND(LoadPanel, retryBtn)};
};

}  // namespace corvane
